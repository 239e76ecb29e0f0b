// Feeds arbitrary bytes to the record readers. The first byte picks the reader, the rest is the
// input: JSON text for the JSON readers, plain text for the others. A reader may refuse its input
// with FormatException (or the JSON library's own error); anything else escaping, a crash or a
// sanitizer report is a finding. A record that was read must also write, and what it writes must
// read again.

#include "models/api_request/order.h"
#include "models/api_request/order_response.h"
#include "models/errors/error_response.h"
#include "models/errors/http_response.h"
#include "models/errors/model_state.h"
#include "models/invoice/advance_payment.h"
#include "models/invoice/invoice.h"
#include "models/invoice/invoice_result.h"
#include "models/invoice/item.h"
#include "models/invoice/nbs_ips_qr_code_data.h"
#include "models/invoice/options.h"
#include "models/invoice/payment.h"
#include "models/invoice/tax_item.h"
#include "models/invoice/transaction_response.h"
#include "models/auth/auth_data.h"
#include "models/auth/cashier.h"
#include "models/auth/device_data.h"
#include "models/catalogue/article.h"
#include "models/catalogue/category.h"
#include "models/catalogue/category_path_map.h"
#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"
#include "models/catalogue/position.h"
#include "models/catalogue/shortcut.h"
#include "models/e_invoice/attachments.h"
#include "models/e_invoice/e_invoice.h"
#include "models/e_invoice/import_result.h"
#include "models/e_invoice/unit_measures.h"
#include "models/e_invoice/vat_exemption_reason.h"
#include "models/gateway/lumo_result.h"
#include "models/internal/cloud_file_info.h"
#include "models/internal/internal_status.h"
#include "models/internal/summary_status.h"
#include "models/lpfr/status.h"
#include "models/lpfr/verify_pin_response.h"
#include "state/legacy_input_data.h"
#include "utils/json.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "fuzz_records: %s %s\n", what, detail.constData());
    std::abort();
}

// Reads a record, writes it, reads the written form again. With `stable`, writing that second
// record must give the same text (records that rename a key on writing are not stable).
template <class T, bool stable = true>
void readWriteRead(const QByteArray& input)
{
    const T record = T::fromJson(json::parse(input));
    const QByteArray written = json::dump(record.toJson());
    try {
        const T again = T::fromJson(json::parse(written));
        if (stable && json::dump(again.toJson()) != written)
            finding("the written form does not read back the same:", written);
    } catch (const FormatException& e) {
        finding("the written form does not read:", written + " (" + e.message().toUtf8() + ")");
    }
}

void itemFromMap(const QByteArray& input)
{
    const Item item = Item::fromMap(json::parse(input), std::nullopt, 1.5);
    (void)json::dump(item.toJson());
}

void errorFromHttpResponse(const QByteArray& input)
{
    const ErrorResponse e = ErrorResponse::fromHttpResponse(HttpResponse::fromText(500, QString::fromUtf8(input)));
    (void)json::dump(e.toJson());
}

void keypadTypedNumber(const QByteArray& input)
{
    const LegacyInputData d = LegacyInputData().setQuantity(QString::fromUtf8(input));
    if (d.quantity && !std::isfinite(*d.quantity))
        finding("the keypad took a number that is not finite:", input);
}

// An e-invoice is written with its attachments as objects but read with them as bare ids, as the
// middleware has it: its written form is not meant to read again.
void eInvoiceReadWrite(const QByteArray& input)
{
    (void)json::dump(EInvoice::fromJson(json::parse(input)).toJson());
}

void articleColourAndLine(const QByteArray& input)
{
    const Article article = Article::fromJson(json::parse(input));
    (void)article.colorValue();
    (void)json::dump(Item::fromArticle(article, std::nullopt, 12.5, 2).toJson());
}

// Parent links come from outside: any shape of them, cycles included, must end the walk.
void categoryPaths(const QByteArray& input)
{
    const QList<Category> list
        = json::readList<Category>(json::parse(input), [](const Json& v) { return Category::fromJson(v); });
    for (const Category& c : Category::getMapWithPath(list)) {
        (void)c.depth();
        (void)c.colorValue();
    }
    (void)Category::getNextPosition(list, std::nullopt);
}

void cashierRights(const QByteArray& input)
{
    const Cashier cashier = Cashier::fromJson(json::parse(input));
    for (const char* section : {"invoice", "reports", "settings"}) {
        (void)cashier.hasRights(QString::fromLatin1(section));
        (void)cashier.hasRights(QString::fromLatin1(section), QStringLiteral("discount"));
    }
    (void)cashier.toString();
}

void importRow(const QByteArray& input)
{
    if (const auto row = ImportResult::fromJson(json::parse(input))) {
        (void)row->color();
        (void)row->addOrUpdate();
    }
}

void codeLists(const QByteArray& input)
{
    (void)json::dump(json::list(unitMeasuresFromJson(input)));
    (void)json::dump(json::list(vatListExemptionReasonFromJson(input)));
    (void)json::dump(json::list(cloudFilesInfoListFromJson(input)));
}

void attachmentId(const QByteArray& input)
{
    (void)json::dump(Attachments::fromJson(json::parse(input)).toJson());
}

void companyToClient(const QByteArray& input)
{
    const CompanySearch hit = CompanySearch::fromJson(json::parse(input));
    (void)json::dump(hit.client().toJson());
    (void)json::dump(Client::fromCompany(hit).toJson());
}

struct Reader {
    const char* name;
    void (*read)(const QByteArray& input);
};

// Append new readers at the end; the first input byte picks one (modulo the count), so a corpus
// stays meaningful as long as existing entries keep their place.
constexpr std::array readers = {
    Reader { "Invoice", readWriteRead<Invoice> },
    Reader { "Item", readWriteRead<Item> },
    Reader { "Payment", readWriteRead<Payment> },
    Reader { "Options", readWriteRead<Options> },
    Reader { "NbsIpsQrCodeData", readWriteRead<NbsIpsQrCodeData> },
    Reader { "InvoiceResult", readWriteRead<InvoiceResult> },
    Reader { "TaxItem", readWriteRead<TaxItem> },
    Reader { "TransactionResponse", readWriteRead<TransactionResponse, false> },
    Reader { "AdvancePayment", readWriteRead<AdvancePayment> },
    Reader { "ErrorResponse", readWriteRead<ErrorResponse, false> },
    Reader { "ModelState", readWriteRead<ModelState> },
    Reader { "Order", readWriteRead<Order> },
    Reader { "OrderResponse", readWriteRead<OrderResponse> },
    Reader { "Item.fromMap", itemFromMap },
    Reader { "ErrorResponse.fromHttpResponse", errorFromHttpResponse },
    Reader { "LegacyInputData.setQuantity", keypadTypedNumber },
    Reader { "LumoResult", readWriteRead<LumoResult> },
    Reader { "CloudFileInfo", readWriteRead<CloudFileInfo> },
    Reader { "SummaryStatus", readWriteRead<SummaryStatus> },
    Reader { "Article", readWriteRead<Article> },
    Reader { "Category", readWriteRead<Category> },
    Reader { "Shortcut", readWriteRead<Shortcut> },
    Reader { "Client", readWriteRead<Client> },
    Reader { "CompanySearch", readWriteRead<CompanySearch> },
    Reader { "Position", readWriteRead<Position> },
    Reader { "DeviceData", readWriteRead<DeviceData> },
    Reader { "AuthData", readWriteRead<AuthData> },
    Reader { "Cashier", readWriteRead<Cashier> },
    Reader { "Status", readWriteRead<Status> },
    Reader { "VerifyPinResponse", readWriteRead<VerifyPinResponse> },
    Reader { "InternalStatus", readWriteRead<InternalStatus> },
    Reader { "EInvoice", eInvoiceReadWrite },
    Reader { "Stakeholder", readWriteRead<Stakeholder> },
    Reader { "EItem", readWriteRead<EItem> },
    Reader { "UnitMeasures", readWriteRead<UnitMeasures> },
    Reader { "VatExemptionReason", readWriteRead<VatExemptionReason> },
    Reader { "Article.colorValue, Item.fromArticle", articleColourAndLine },
    Reader { "Category.getMapWithPath", categoryPaths },
    Reader { "Cashier.hasRights", cashierRights },
    Reader { "ImportResult", importRow },
    Reader { "unit, exemption and cloud-file lists", codeLists },
    Reader { "Attachments", attachmentId },
    Reader { "CompanySearch.client, Client.fromCompany", companyToClient },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Reader& reader = readers[data[0] % readers.size()];
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        reader.read(input);
    } catch (const FormatException&) {
    } catch (const Json::exception&) {
    }
    return 0;
}
