/*
 * Checks an invoice, works out its tax, numbers it and writes its receipt text. validate must pass
 * before sign is called, because sign and taxItems read types and labels without checking them
 * again. sign takes the total and tax from taxItems, advances the counters kept in the context's
 * store, and hands the filled result to journalLines for the text. The tax rates are fetched from
 * the context on each call, not kept here.
 */
#include "fiscal_signer.h"

#include "fiscal_codes.h"
#include "fiscal_state.h"
#include "sim_context.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>

#include <cmath>

namespace mwsim {

namespace {
constexpr int receiptWidth = 40;

// Goes through decimal text, so the result is the double nearest to a number with four decimals.
double round4(double value)
{
    return QString::number(value, 'f', 4).toDouble();
}

QString money(double value)
{
    return QLocale(QLocale::C).toString(value, 'f', 2);
}

// Pads so that the right text ends at column 40: 13 characters on the left and 6 on the right
// leave a gap of 21. Texts too long for the width still get one space between them, and the line
// runs over.
QString twoColumns(const QString& left, const QString& right)
{
    const int gap = std::max(1, receiptWidth - int(left.size()) - int(right.size()));
    return left + QString(gap, QLatin1Char(' ')) + right;
}

// An odd remainder puts the extra fill character on the right: a text of 15 leaves 25, split into
// 12 and 13. A text wider than the receipt comes back uncut.
QString centred(const QString& text, QChar fill)
{
    const int pad = std::max(0, receiptWidth - int(text.size()));
    return QString(pad / 2, fill) + text + QString(pad - pad / 2, fill);
}

// The two letters of the counter extension: the invoice type, then the transaction type.
QString counterExtension(int invoiceType, int transactionType)
{
    static const QString types[] = {QStringLiteral("П"), QStringLiteral("Р"), QStringLiteral("К"),
                                    QStringLiteral("О"), QStringLiteral("А")};
    // Clamping keeps the index inside the five entries, so the -1 of an unknown type reads as
    // Normal. A Normal refund gives ПР, a Copy refund КР.
    return types[std::clamp(invoiceType, 0, 4)] + (transactionType == 1 ? QStringLiteral("Р") : QStringLiteral("П"));
}

// The payment's name as the receipt prints it.
QString paymentName(const QString& type)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("Other"), QStringLiteral("Друго безготовинско")}, {QStringLiteral("Cash"), QStringLiteral("Готовина")},
        {QStringLiteral("Card"), QStringLiteral("Платна картица")},      {QStringLiteral("Check"), QStringLiteral("Чек")},
        {QStringLiteral("WireTransfer"), QStringLiteral("Пренос на рачун")}, {QStringLiteral("Voucher"), QStringLiteral("Ваучер")},
        {QStringLiteral("MobileMoney"), QStringLiteral("Инстант плаћање")}};
    return names.value(type, type);
}

QString invoiceTitle(int invoiceType, int transactionType)
{
    static const QString names[] = {QStringLiteral("ПРОМЕТ"), QStringLiteral("ПРЕДРАЧУН"), QStringLiteral("КОПИЈА"),
                                    QStringLiteral("ОБУКА"), QStringLiteral("АВАНС")};
    return names[std::clamp(invoiceType, 0, 4)] + QLatin1Char(' ')
           + (transactionType == 1 ? QStringLiteral("РЕФУНДАЦИЈА") : QStringLiteral("ПРОДАЈА"));
}
} // namespace

double FiscalSigner::round2(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

// Collects the errors of all fields before answering, so the caller sees them together. Only a
// value that is not an object is refused at once, as it has no fields to look up.
std::optional<FiscalSigner::Refusal> FiscalSigner::validate(const Json& invoice)
{
    Json modelState = Json::array();
    auto refuse = [&modelState](const std::string& property, const char* code) {
        modelState.push_back(Json{{"property", property}, {"errors", Json::array({code})}});
    };
    if (!invoice.is_object()) {
        refuse("invoiceRequest", "2800");
        return Refusal{QStringLiteral("Invalid request"), modelState};
    }
    // A missing type counts as Normal and a missing transaction as Sale. sign and journalLines use
    // the same defaults, and they must stay alike, or an invoice would be checked as one kind and
    // signed as another.
    const QString invoiceType = js::str(invoice, "invoiceType", QStringLiteral("Normal"));
    if (fiscal_codes::invoiceType(invoiceType) < 0) refuse("invoiceType", "2801");
    const QString transactionType = js::str(invoice, "transactionType", QStringLiteral("Sale"));
    if (fiscal_codes::transactionType(transactionType) < 0) refuse("transactionType", "2801");

    const auto items = invoice.find("items");
    if (items == invoice.end() || !items->is_array() || items->empty()) {
        refuse("items", "2800");
    } else {
        const Json rates = m_ctx.taxRates();
        QStringList known;
        for (const Json& category : rates.value("taxCategories", Json::array())) {
            for (const Json& rate : category.value("taxRates", Json::array())) known << js::str(rate, "label");
        }
        for (size_t i = 0; i < items->size(); ++i) {
            const Json& item = (*items)[i];
            const std::string at = "items[" + std::to_string(i) + "]";
            if (js::str(item, "name").isEmpty()) refuse(at + ".name", "2800");
            if (!item.contains("quantity") || !item["quantity"].is_number()) refuse(at + ".quantity", "2800");
            if (!item.contains("unitPrice") || !item["unitPrice"].is_number()) refuse(at + ".unitPrice", "2800");
            const auto labels = item.find("labels");
            if (labels == item.end() || !labels->is_array() || labels->empty()) {
                refuse(at + ".labels", "2800");
                continue;
            }
            for (const Json& label : *labels) {
                if (!label.is_string() || !known.contains(QString::fromStdString(label.get<std::string>()))) {
                    refuse(at + ".labels", "2310");
                    // One error per item is enough, however many of its labels are unknown.
                    break;
                }
            }
        }
    }
    const auto payments = invoice.find("payment");
    if (payments == invoice.end() || !payments->is_array() || payments->empty()) {
        refuse("payment", "2800");
    } else {
        for (size_t i = 0; i < payments->size(); ++i) {
            const Json& payment = (*payments)[i];
            const QString type = js::str(payment, "paymentType", QStringLiteral("Cash"));
            // The three checks share one error per payment. A missing paymentType counts as Cash,
            // but "cash" is refused because that lookup is exact.
            if (!payment.contains("amount") || !payment["amount"].is_number() || fiscal_codes::paymentType(type) < 0) {
                refuse("payment[" + std::to_string(i) + "]", "2800");
            }
        }
    }
    const int transaction = fiscal_codes::transactionType(transactionType);
    const int type = fiscal_codes::invoiceType(invoiceType);
    // A refund (1) or a copy (2) refers to another document, so that document's number is
    // required. A Normal sale passes without one.
    if ((transaction == 1 || type == 2) && js::str(invoice, "referentDocumentNumber").isEmpty()) {
        refuse("referentDocumentNumber", "2800");
    }
    if (modelState.empty()) return std::nullopt;
    return Refusal{QStringLiteral("Invalid request"), modelState};
}

// Adds up the gross amount per label, then takes out the tax contained in each sum. The total is
// summed from the items, not the labels, and rounded once at the end: two items of 0.004 give
// 0.01, where rounding each first would give 0. A label that is not a string makes get throw.
Json FiscalSigner::taxItems(const Json& invoice, double* total)
{
    struct Rate
    {
        QString categoryName;
        int categoryType = 0;
        double rate = 0;
    };
    QMap<QString, Rate> rates;
    const Json group = m_ctx.taxRates();
    for (const Json& category : group.value("taxCategories", Json::array())) {
        for (const Json& rate : category.value("taxRates", Json::array())) {
            const Json type = category.value("categoryType", Json(0));
            // Keyed by label alone, so a label repeated in a later category replaces the earlier
            // rate.
            rates.insert(js::str(rate, "label"),
                         {js::str(category, "name"), type.is_number_integer() ? type.get<int>() : 0, js::num(rate, "rate")});
        }
    }

    // QMap sorts by key, so this list keeps the labels in the order the items first use them.
    QList<QString> order;
    QMap<QString, double> gross;
    *total = 0;
    for (const Json& item : invoice.value("items", Json::array())) {
        // A numeric totalAmount wins over quantity times price. journalLines applies the same
        // rule, which keeps the printed lines in step with the total.
        const double amount = item.contains("totalAmount") && item["totalAmount"].is_number()
                                  ? item["totalAmount"].get<double>()
                                  : js::num(item, "quantity") * js::num(item, "unitPrice");
        *total += amount;
        const Json labels = item.value("labels", Json::array());
        for (const Json& label : labels) {
            const QString name = QString::fromStdString(label.get<std::string>());
            if (!gross.contains(name)) order.append(name);
            // An item with several labels is split evenly among them: 120 under Ђ and Е adds 60 to
            // each, which at 20 and 10 percent gives 10 and 5.4545 of tax.
            gross[name] += amount / double(labels.size());
        }
    }
    *total = round2(*total);

    Json items = Json::array();
    for (const QString& label : std::as_const(order)) {
        const Rate rate = rates.value(label);
        Json entry = Json::object();
        entry["label"] = js::s(label);
        entry["categoryName"] = js::s(rate.categoryName);
        entry["categoryType"] = rate.categoryType;
        entry["rate"] = rate.rate;
        // The amounts already include tax, so it is taken out of the gross: 120 at 20 percent
        // holds 120 * 20 / 120 = 20, not 24. A zero rate gives 0 but still gets its entry.
        entry["amount"] = round4(gross.value(label) * rate.rate / (100.0 + rate.rate));
        items.push_back(entry);
    }
    return items;
}

Json FiscalSigner::sign(const Json& invoice)
{
    const int invoiceType = fiscal_codes::invoiceType(js::str(invoice, "invoiceType", QStringLiteral("Normal")));
    const int transactionType = fiscal_codes::transactionType(js::str(invoice, "transactionType", QStringLiteral("Sale")));
    double total = 0;
    // Worked out before the counters move, so an exception on a malformed label uses up no number.
    const Json taxes = taxItems(invoice, &total);

    Json counters = m_ctx.store.value(QStringLiteral("fiscal.counters"), Json{{"total", 0}, {"byType", Json::object()}});
    const int totalCounter = counters.value("total", 0) + 1;
    // Counts per pair of codes, so "0/1" is the Normal refund. If 7 invoices were signed and 2 of
    // them were Normal refunds, the next one is the third of its kind and the eighth overall: its
    // counter reads 3/8ПР and its number ends in -8.
    const std::string typeKey = std::to_string(invoiceType) + "/" + std::to_string(transactionType);
    const int typeCounter = counters["byType"].value(typeKey, 0) + 1;
    counters["total"] = totalCounter;
    counters["byType"][typeKey] = typeCounter;
    m_ctx.store.setValue(QStringLiteral("fiscal.counters"), counters);

    const QString number = FiscalIdentity::requestedBy() + QLatin1Char('-') + FiscalIdentity::signedBy()
                           + QLatin1Char('-') + QString::number(totalCounter);
    // The number is hashed along with the invoice, so signing the same invoice twice gives
    // different digests. The signature, verification link, QR text and internal data (the first 16
    // of the 32 bytes) all come from this one hash.
    const QByteArray digest = QCryptographicHash::hash(js::dump(invoice) + number.toUtf8(), QCryptographicHash::Sha256);
    const Json options = invoice.value("options", Json::object());
    const Json omit = options.is_object() ? options.value("omitQRCodeGen", Json(0)) : Json(0);
    // Only the integer 1 leaves out the QR code. Missing options, options that are not an object,
    // or a value of true count as 0.
    const int omitQr = omit.is_number_integer() ? omit.get<int>() : 0;

    Json result = Json::object();
    result["requestedBy"] = js::s(FiscalIdentity::requestedBy());
    result["signedBy"] = js::s(FiscalIdentity::signedBy());
    result["sdcDateTime"] = js::s(SimContext::nowIso());
    result["invoiceCounter"] = js::s(QStringLiteral("%1/%2%3").arg(typeCounter).arg(totalCounter)
                                         .arg(counterExtension(invoiceType, transactionType)));
    result["invoiceCounterExtension"] = js::s(counterExtension(invoiceType, transactionType));
    result["invoiceNumber"] = js::s(number);
    result["verificationUrl"] = js::s(QStringLiteral("https://suf.purs.gov.rs/v/?vl=") + QString::fromLatin1(digest.toBase64()));
    result["verificationQRCode"] = omitQr == 1 ? Json(nullptr) : Json(digest.toBase64().toStdString());
    result["journal"] = nullptr;
    result["totalCounter"] = totalCounter;
    result["transactionTypeCounter"] = typeCounter;
    result["totalAmount"] = total;
    result["encryptedInternalData"] = digest.left(16).toBase64().toStdString();
    result["signature"] = digest.toBase64().toStdString();
    result["taxItems"] = taxes;
    result["businessName"] = js::s(FiscalIdentity::businessName());
    result["locationName"] = js::s(FiscalIdentity::locationName());
    result["address"] = js::s(FiscalIdentity::address());
    result["tin"] = js::s(FiscalIdentity::tin());
    result["district"] = js::s(FiscalIdentity::district());
    result["taxGroupRevision"] = 2;
    result["mrc"] = js::s(FiscalIdentity::mrc());
    result["messages"] = "Успешно";
    // Made last, because the journal reads the identity, counters, taxes, total and time from the
    // result filled in above.
    result["journal"] = js::s(journalLines(invoice, result).join(QLatin1Char('\n')));
    return result;
}

QStringList FiscalSigner::journalLines(const Json& invoice, const Json& result)
{
    const int invoiceType = fiscal_codes::invoiceType(js::str(invoice, "invoiceType", QStringLiteral("Normal")));
    const int transactionType = fiscal_codes::transactionType(js::str(invoice, "transactionType", QStringLiteral("Sale")));
    // Only Normal (0) and Advance (4) are fiscal receipts. The others say at the top and the
    // bottom that they are not.
    const bool fiscal = invoiceType == 0 || invoiceType == 4;
    QStringList lines;
    lines << centred(fiscal ? QStringLiteral(" ФИСКАЛНИ РАЧУН ") : QStringLiteral(" ОВО НИЈЕ ФИСКАЛНИ РАЧУН "), QLatin1Char('='));
    lines << js::str(result, "tin") << js::str(result, "businessName") << js::str(result, "locationName")
          << js::str(result, "address") << js::str(result, "district");
    lines << QStringLiteral("Касир: ") + js::str(invoice, "cashier");
    if (!js::str(invoice, "buyerId").isEmpty()) lines << QStringLiteral("ИД купца: ") + js::str(invoice, "buyerId");
    if (!js::str(invoice, "referentDocumentNumber").isEmpty()) {
        lines << QStringLiteral("Реф. број: ") + js::str(invoice, "referentDocumentNumber");
    }
    lines << centred(QLatin1Char(' ') + invoiceTitle(invoiceType, transactionType) + QLatin1Char(' '), QLatin1Char('-'));
    lines << QStringLiteral("Артикли");
    lines << QString(receiptWidth, QLatin1Char('='));
    for (const Json& item : invoice.value("items", Json::array())) {
        QStringList labels;
        for (const Json& label : item.value("labels", Json::array())) {
            if (label.is_string()) labels << QString::fromStdString(label.get<std::string>());
        }
        lines << js::str(item, "name") + QStringLiteral(" (") + labels.join(QLatin1Char(',')) + QLatin1Char(')');
        const double total = item.contains("totalAmount") && item["totalAmount"].is_number()
                                 ? item["totalAmount"].get<double>()
                                 : js::num(item, "quantity") * js::num(item, "unitPrice");
        // A refund prints its item amounts negated, while the total and the payments below keep
        // the sign they came with. The quantity has up to six significant digits, so 1.5 prints as
        // 1.5 and 2 as 2.
        lines << twoColumns(QStringLiteral("  %1 x %2").arg(money(js::num(item, "unitPrice")))
                                .arg(QString::number(js::num(item, "quantity"), 'g', 6)),
                            money(transactionType == 1 ? -total : total));
    }
    lines << QString(receiptWidth, QLatin1Char('-'));
    lines << twoColumns(transactionType == 1 ? QStringLiteral("Укупан износ рефундације:") : QStringLiteral("Укупан износ:"),
                        money(js::num(result, "totalAmount")));
    for (const Json& payment : invoice.value("payment", Json::array())) {
        lines << twoColumns(paymentName(js::str(payment, "paymentType", QStringLiteral("Cash"))) + QLatin1Char(':'),
                            money(js::num(payment, "amount")));
    }
    lines << QString(receiptWidth, QLatin1Char('='));
    lines << twoColumns(QStringLiteral("Ознака  Име  Стопа"), QStringLiteral("Порез"));
    for (const Json& tax : result.value("taxItems", Json::array())) {
        // The three texts go in with one arg call, so a percent sign inside a category name is not
        // taken for a placeholder. The last % is literal, as in "Ђ  ПДВ  20%".
        lines << twoColumns(QStringLiteral("%1  %2  %3%").arg(js::str(tax, "label"), js::str(tax, "categoryName"),
                                                            QString::number(js::num(tax, "rate"))),
                            money(js::num(tax, "amount")));
    }
    lines << QString(receiptWidth, QLatin1Char('='));
    // The first 19 characters are the length of 2024-01-01T10:00:00, so fractions of a second and
    // a zone are cut off.
    lines << twoColumns(QStringLiteral("ПФР време:"), js::str(result, "sdcDateTime").left(19).replace(QLatin1Char('T'), QLatin1Char(' ')));
    lines << QStringLiteral("ПФР број рачуна:") << js::str(result, "invoiceNumber");
    lines << twoColumns(QStringLiteral("Бројач рачуна:"), js::str(result, "invoiceCounter"));
    lines << centred(fiscal ? QStringLiteral(" КРАЈ ФИСКАЛНОГ РАЧУНА ") : QStringLiteral(" ОВО НИЈЕ ФИСКАЛНИ РАЧУН "), QLatin1Char('='));
    return lines;
}

} // namespace mwsim
