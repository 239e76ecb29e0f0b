/*
 * Fiscalises receipts, settles advance series with a final receipt, loads and searches stored
 * receipts, and renders delivery notes and order slips. postInvoice() and postFinal() first run
 * the checks, then signAndStore(), then deliver(), so a refusal comes before anything is signed.
 * Once a receipt is signed, a failed mail or print is reported together with the signed answer,
 * because the receipt already exists. TransactionLedger reads and writes the receipts, and
 * AdvanceChain works on top of it for advances that belong together. The modes in the shared
 * context decide when the processor or the printer fails.
 */
#include "routes_invoices.h"

#include "advance_chain.h"
#include "fiscal_codes.h"
#include "fiscal_signer.h"
#include "receipt_renderer.h"
#include "routes_payments.h"
#include "transaction_ledger.h"

#include <QHash>

namespace mwsim {

namespace {
// The names are matched exactly. Formats other than PNG and PDF are sent as plain bytes;
// deliveryNote() has already refused unknown ones.
QByteArray contentTypeOf(const QString& format)
{
    if (format == QLatin1String("Png")) return "image/png";
    if (format == QLatin1String("Pdf")) return "application/pdf";
    return "application/octet-stream";
}

// Adds the unrounded tax amounts and rounds only the sum, as the financial totals do.
double taxTotal(const Json& result)
{
    double total = 0;
    for (const Json& tax : result.value("taxItems", Json::array())) total += js::num(tax, "amount");
    return FiscalSigner::round2(total);
}

// Prefers the journal text in the fiscal answer, so a later rendering shows the lines as they were
// signed. When the answer has none, the lines are built again from the request and the result.
QStringList journalOf(const Json& invoice, const Json& result)
{
    const QString journal = js::str(result, "journal");
    if (!journal.isEmpty()) return journal.split(QLatin1Char('\n'));
    return FiscalSigner::journalLines(invoice, result);
}

SimResponse fieldRefusal(const QString& message, const Json& modelState)
{
    // No "statusCode": the client reads this as a refusal of the processor with field codes.
    return SimResponse::json(Json{{"message", js::s(message)}, {"modelState", modelState}}, 400);
}
} // namespace

void InvoiceRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.post(QStringLiteral("invoices"), [this](const SimRequest& r, const Args&) { return postInvoice(r); });
    router.post(QStringLiteral("invoices/final"), [this](const SimRequest& r, const Args&) { return postFinal(r); });
    router.get(QStringLiteral("invoices/last"), [this](const SimRequest&, const Args&) { return lastTransaction(); });
    router.get(QStringLiteral("invoices/{number}"), [this](const SimRequest& r, const Args& a) {
        return getTransaction(r, a.at(0), false);
    });
    // Both lookups share one method; the flag makes this one accept advance receipts only.
    router.get(QStringLiteral("invoices/advance/{number}"), [this](const SimRequest& r, const Args& a) {
        return getTransaction(r, a.at(0), true);
    });
    router.get(QStringLiteral("invoices/{number}/delivery-note"), [this](const SimRequest& r, const Args& a) {
        return deliveryNote(r, a.at(0));
    });
    router.post(QStringLiteral("invoices/search"), [this](const SimRequest& r, const Args&) { return search(r); });
    router.post(QStringLiteral("orders"), [this](const SimRequest& r, const Args&) { return postOrder(r); });
}

// Returns nothing when the payment allows the receipt. It must run before signAndStore(), since a
// signed receipt is not taken back here.
std::optional<SimResponse> InvoiceRoutes::paymentRefusal(const SimRequest& request, const Json& body, const Json& payments)
{
    // A payment that failed outside is reported in the answer to the fiscalisation, which then
    // signs nothing.
    const QString lumoId = js::str(body, "lumoTransactionId");
    if (!lumoId.isEmpty()) {
        const QString refusal = PaymentRoutes::refusalOf(m_ctx, lumoId);
        if (!refusal.isEmpty()) return SimResponse::error(402, refusal);
    }
    bool card = false;
    // One card payment among several is enough to make a terminal cancellation count.
    for (const Json& payment : payments) card = card || js::str(payment, "paymentType") == QLatin1String("Card");
    // Only a cancellation with a higher serial than this request applies: request 7 is refused by
    // cancellation 9, but not by cancellation 5.
    if (card && m_ctx.eftPosCancelSerial > request.serial) {
        return SimResponse::error(402, QStringLiteral("The card payment was cancelled on the terminal"));
    }
    return std::nullopt;
}

// Tells whether the processor would refuse any invoice in its current mode. The first match
// decides: the PIN, then the PAC, then a preset validation error. The PAC refusal goes through the
// general error form, the other two carry field codes.
std::optional<SimResponse> InvoiceRoutes::fiscalRefusal()
{
    const FiscalModes& modes = m_ctx.modes;
    if (modes.pinRequired) {
        return fieldRefusal(QStringLiteral("PIN code is required"),
                            Json::array({Json{{"property", "pin"}, {"errors", Json::array({"1500"})}}}));
    }
    if (modes.pacMissing) return SimResponse::error(400, QStringLiteral("Missing VPFR PAC"));
    if (!modes.validationModelState.is_null()) {
        return fieldRefusal(QStringLiteral("Invalid request"), modes.validationModelState);
    }
    return std::nullopt;
}

// Signs the invoice, stores it with its advance data and returns only the fiscal answer. It does
// no checks of its own, so callers must have validated the invoice and the payment. The body
// supplies what is stored beside the invoice, such as the note and the advance figures.
Json InvoiceRoutes::signAndStore(const Json& received, const Json& body)
{
    TransactionLedger ledger(m_ctx.store);
    // A missing type means Normal and a missing transaction type means Sale.
    const int invoiceType = fiscal_codes::invoiceType(js::str(received, "invoiceType", QStringLiteral("Normal")));
    const bool sale = js::str(received, "transactionType", QStringLiteral("Sale")) == QLatin1String("Sale");
    const bool advance = invoiceType == 4;

    Json invoice = received;
    Json split;
    if (advance) {
        // An advance receipt states what was paid per tax label; the bill's lines are kept aside
        // and come back when the receipt is loaded again.
        split = AdvanceChain::ownSplit(received, body);
        invoice["items"] = AdvanceChain::advanceLines(split);
    }
    // Signing comes after the lines are replaced, so an advance is signed for its paid amounts and
    // not for the whole bill.
    const Json result = FiscalSigner(m_ctx).sign(invoice);

    Json transaction = Json::object();
    transaction["invoiceRequest"] = invoice;
    transaction["invoiceResponse"] = result;
    if (advance) {
        // The series totals of an advance sale are filled in below, once it is stored.
        transaction["advancePaid"] = js::num(result, "totalAmount");
        transaction["advanceTax"] = taxTotal(result);
        // Advance refunds do not get the series keys at all, while a sale holds null in them until
        // recompute() has run.
        if (sale) transaction["advancePaidTotalAmount"] = nullptr;
        if (sale) transaction["advanceTaxTotalAmount"] = nullptr;
        transaction["advancePayment"] = split;
        transaction["originalItems"] = received.value("items", Json::array());
        if (sale) transaction["advancePaidByTax"] = nullptr;
        transaction["autoGenerated"] = false;
        if (sale) transaction["advanceRemainingAmount"] = nullptr;
        if (sale) transaction["advanceRemainingByTax"] = nullptr;
    } else if (!js::str(body, "advanceLastInvoiceNumber").isEmpty()) {
        // A receipt that names an advance settles it. The advance figures are copied from the body
        // and not computed here: postFinal() fills them in beforehand, whereas with postInvoice()
        // they come from the client.
        const QString advanceNumber = js::str(body, "advanceLastInvoiceNumber");
        transaction["advancePaid"] = body.value("advancePaid", Json(nullptr));
        transaction["advanceTax"] = body.value("advanceTax", Json(nullptr));
        transaction["advanceLastInvoiceNumber"] = js::s(advanceNumber);
        transaction["advanceLastInvoiceDateTime"] = body.value("advanceLastInvoiceDateTime", Json(nullptr));
        transaction["advancePayment"] = body.value("advancePayment", Json(nullptr));
        // The series is settled by this receipt: nothing of it remains open.
        AdvanceChain chain(ledger);
        // Closes every member of the series, not just the one named. postFinal() asks for this
        // state before it begins.
        chain.close(chain.members(advanceNumber));
    }
    transaction["note"] = body.value("note", Json(nullptr));
    // The store must come before recompute(), which works on the series through the ledger and has
    // to find the new receipt there.
    ledger.store(transaction);
    if (advance && sale) {
        // A next advance names an earlier advance of its series as reference document.
        AdvanceChain chain(ledger);
        // The original bill lines are passed, not the signed ones, which state only what was paid.
        chain.recompute(chain.members(js::str(result, "invoiceNumber")), received.value("items", Json::array()));
    }
    return result;
}

// Renders, mails and checks the printer for a receipt that is already signed. The result is taken
// by value, so the image added below goes into the answer and not into the stored receipt.
SimResponse InvoiceRoutes::deliver(const Json& body, Json result)
{
    const QString format = js::str(body, "receiptImageFormat");
    // An unknown or missing format just leaves the image out, since an error would come too late
    // to stop the receipt.
    if (js::flag(body, "renderReceiptImage") && ReceiptRenderer::isKnownFormat(format)) {
        const QStringList lines = journalOf(body.value("invoiceRequest", Json::object()), result);
        result[js::s(ReceiptRenderer::invoiceImageKey(format))] =
            ReceiptRenderer::render(lines, format).toBase64().toStdString();
    }
    const FiscalModes& modes = m_ctx.modes;
    const QString email = js::str(body, "email");
    if (!email.isEmpty()) {
        // The receipt goes by mail instead of paper; an address the mail server refuses fails the
        // delivery, not the fiscalisation.
        if (!email.contains(QLatin1Char('@'))) {
            Json error = Json{{"message", "The e-mail could not be sent"}, {"statusCode", 500}, {"invoiceResponse", result}};
            // The status is 500, but "carriedOut" records that the request took effect, and the
            // fiscal answer goes along so that the client still receives it.
            SimResponse response = SimResponse::json(error, 500);
            response.carriedOut = true;
            return response;
        }
        m_ctx.sendMail(QStringLiteral("receipt"), email, js::str(result, "invoiceNumber"), format);
    }
    // Either a set print failure or a non-zero printer status fails the print, and the text of the
    // print failure is preferred. A mail asked for in the same request has been sent by then.
    if (js::flag(body, "print") && (!modes.printFailure.isEmpty() || modes.printerStatus != 0)) {
        const QString message = modes.printFailure.isEmpty() ? modes.printerDescription : modes.printFailure;
        Json error = Json::object();
        error["message"] = js::s(message);
        error["statusCode"] = 500;
        error["invoiceResponse"] = result;
        SimResponse response = SimResponse::json(error, 500);
        response.carriedOut = true;
        return response;
    }
    return SimResponse::json(result);
}

// Fiscalises one invoice. The processor state is checked first, then the invoice itself, then the
// payment, and the first refusal ends the request with nothing signed.
SimResponse InvoiceRoutes::postInvoice(const SimRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("invoiceRequest")) {
        return fieldRefusal(QStringLiteral("Invalid request"),
                            Json::array({Json{{"property", "invoiceRequest"}, {"errors", Json::array({"2800"})}}}));
    }
    // An invoice that already carries its fiscal answer is only rendered and printed again.
    const Json earlier = body.value("invoiceResponse", Json(nullptr));
    // This returns before the refusals, so a reprint works even while a PIN is required, and it
    // neither signs nor stores anything.
    if (earlier.is_object()) return deliver(body, earlier);

    if (auto refusal = fiscalRefusal()) return *refusal;
    const Json invoice = body["invoiceRequest"];
    if (auto refusal = FiscalSigner(m_ctx).validate(invoice)) return fieldRefusal(refusal->message, refusal->modelState);
    if (auto refusal = paymentRefusal(request, body, invoice.value("payment", Json::array()))) return *refusal;
    const Json result = signAndStore(invoice, body);
    // The payment is completed only once the receipt is signed, so a refused invoice leaves it
    // uncompleted. It comes before deliver(), so a failed print or mail does not prevent it.
    if (!js::str(body, "lumoTransactionId").isEmpty()) PaymentRoutes::complete(m_ctx, js::str(body, "lumoTransactionId"));
    return deliver(body, result);
}

// Settles an advance series with two receipts: an automatic refund of what was paid, and the final
// sale for the bill. The answer is that of the final sale, with the refund nested in it.
SimResponse InvoiceRoutes::postFinal(const SimRequest& request)
{
    const Json body = request.json();
    if (!body.is_object()) return fieldRefusal(QStringLiteral("Invalid request"), Json::array());
    const QString advanceNumber = js::str(body, "advanceLastInvoiceNumber");
    TransactionLedger ledger(m_ctx.store);
    auto advance = ledger.find(advanceNumber);
    if (!advance) return SimResponse::notFound(QStringLiteral("Advance receipt"));
    const Json advanceRequest = advance->value("invoiceRequest", Json::object());
    const Json advanceResult = advance->value("invoiceResponse", Json::object());
    AdvanceChain chain(ledger);
    const QStringList members = chain.members(advanceNumber);
    // Having no members means the number belongs to something other than an advance sale. This is
    // tested before the closed state, which makes sense only for a real series.
    if (members.isEmpty()) return SimResponse::badRequest(QStringLiteral("The receipt is not an advance sale"));
    if (chain.isClosed(members)) return SimResponse::error(409, QStringLiteral("The advance is already closed"));
    if (auto refusal = fiscalRefusal()) return *refusal;

    const Json options = Json{{"omitQRCodeGen", 1}, {"omitTextualRepresentation", 0}};
    // The buyer comes from the advance; cashier, payment and items come from this request. The
    // reference number and time point to the named advance.
    Json final = Json::object();
    final["dateAndTimeOfIssue"] = nullptr;
    final["cashier"] = body.value("cashier", Json(nullptr));
    final["buyerId"] = advanceRequest.value("buyerId", Json(nullptr));
    final["email"] = body.value("email", Json(nullptr));
    final["buyerCostCenterId"] = advanceRequest.value("buyerCostCenterId", Json(nullptr));
    final["invoiceType"] = "Normal";
    final["transactionType"] = "Sale";
    final["payment"] = body.value("payment", Json::array());
    final["invoiceNumber"] = nullptr;
    final["referentDocumentNumber"] = js::s(advanceNumber);
    final["referentDocumentDT"] = advanceResult.value("sdcDateTime", Json(nullptr));
    final["options"] = options;
    final["items"] = body.value("items", Json::array());
    // Both checks on the final sale must pass before the refund is signed. A refusal after that
    // point would leave the series refunded without a final receipt.
    if (auto refusal = FiscalSigner(m_ctx).validate(final)) return fieldRefusal(refusal->message, refusal->modelState);
    if (auto refusal = paymentRefusal(request, body, final["payment"])) return *refusal;

    // What the series paid is refunded first, in one advance refund of the last advance, then
    // the final sale is signed with the advance credited.
    QStringList paymentOrder;
    QHash<QString, double> paidByType;
    // Adds up the payments of the whole series by type. QHash keeps no order, so paymentOrder
    // remembers which type came first. Advances with Cash 100, then Card 50 and Cash 30, give a
    // refund of Cash 130 and Card 50.
    for (const QString& number : members) {
        const auto member = ledger.find(number);
        // A number that the ledger does not find is skipped and adds nothing to the refund.
        if (!member) continue;
        for (const Json& payment : member->value("invoiceRequest", Json::object()).value("payment", Json::array())) {
            const QString type = js::str(payment, "paymentType", QStringLiteral("Cash"));
            if (!paidByType.contains(type)) paymentOrder << type;
            paidByType[type] += js::num(payment, "amount");
        }
    }
    Json refundPayments = Json::array();
    for (const QString& type : std::as_const(paymentOrder)) {
        refundPayments.push_back(Json{{"amount", FiscalSigner::round2(paidByType.value(type))}, {"paymentType", js::s(type)}});
    }
    // The refund starts as a copy of the advance request, so it keeps the advance type and the
    // buyer. Only the fields that differ are replaced.
    Json refund = advanceRequest;
    refund["dateAndTimeOfIssue"] = nullptr;
    refund["cashier"] = body.value("cashier", Json(nullptr));
    refund["transactionType"] = "Refund";
    refund["referentDocumentNumber"] = js::s(advanceNumber);
    refund["referentDocumentDT"] = advanceResult.value("sdcDateTime", Json(nullptr));
    refund["options"] = options;
    refund["payment"] = refundPayments;
    // The refund covers the whole series, so the per-tax split comes from the series figures of
    // the named advance. signAndStore() hands this body to AdvanceChain::ownSplit().
    Json refundBody = Json{{"note", nullptr}, {"advancePayment", advance->value("advancePaidByTax", Json::array())}};
    Json refundResult = signAndStore(refund, refundBody);
    // signAndStore() marks every advance receipt as not automatic, so the stored refund is loaded
    // again, flagged and written back.
    if (auto stored = ledger.find(js::str(refundResult, "invoiceNumber"))) {
        (*stored)["autoGenerated"] = true;
        ledger.update(js::str(refundResult, "invoiceNumber"), *stored);
    }

    Json finalBody = body;
    // These figures come from the copy of the advance read at the start, before the refund and the
    // closing could change the stored one.
    finalBody["advancePaid"] = advance->value("advancePaidTotalAmount", Json(0.0));
    finalBody["advanceTax"] = advance->value("advanceTaxTotalAmount", Json(0.0));
    finalBody["advanceLastInvoiceDateTime"] = advanceResult.value("sdcDateTime", Json(nullptr));
    finalBody["advancePayment"] = advance->value("advancePaidByTax", Json(nullptr));
    // The body still carries "advanceLastInvoiceNumber", which leads signAndStore() into the
    // branch that closes the series.
    Json result = signAndStore(final, finalBody);
    if (!js::str(body, "lumoTransactionId").isEmpty()) PaymentRoutes::complete(m_ctx, js::str(body, "lumoTransactionId"));

    const QString format = js::str(body, "receiptImageFormat");
    if (js::flag(body, "renderReceiptImage") && ReceiptRenderer::isKnownFormat(format)) {
        // deliver() renders only the receipt it is given, so the image of the refund has to be
        // added here.
        refundResult[js::s(ReceiptRenderer::invoiceImageKey(format))] =
            ReceiptRenderer::render(journalOf(refund, refundResult), format).toBase64().toStdString();
    }
    result["refInvoiceResponse"] = refundResult;
    Json deliverBody = body;
    // deliver() takes the invoice from "invoiceRequest" when it has to rebuild the journal, so the
    // final sale built above is put there.
    deliverBody["invoiceRequest"] = final;
    return deliver(deliverBody, result);
}

// Loads a stored receipt with a fresh image. With the advance flag set, a receipt of another type
// is answered as not found.
SimResponse InvoiceRoutes::getTransaction(const SimRequest& request, const QString& number, bool advance)
{
    TransactionLedger ledger(m_ctx.store);
    const auto stored = ledger.find(number);
    if (!stored || (advance && js::str(stored->value("invoiceRequest", Json::object()), "invoiceType") != QLatin1String("Advance"))) {
        return SimResponse::notFound(advance ? QStringLiteral("Advance receipt") : QStringLiteral("Receipt"));
    }
    const QString format = request.queryValue(QStringLiteral("imageFormat"), QStringLiteral("Png"));
    // The image is part of every answer here, so an unknown format is refused instead of ignored
    // as in deliver().
    if (!ReceiptRenderer::isKnownFormat(format)) return SimResponse::badRequest(QStringLiteral("Unknown image format"));

    const Json invoice = stored->value("invoiceRequest", Json::object());
    const Json result = stored->value("invoiceResponse", Json::object());
    QStringList lines = journalOf(invoice, result);
    if (request.queryFlag(QStringLiteral("includeHeaderAndFooter"))) {
        const Json settings = m_ctx.settings();
        QStringList header;
        QStringList footer;
        for (const Json& line : settings.value("receiptHeaderTextLines", Json::array())) {
            // Entries that are not text are skipped, because reading them as strings would throw.
            if (line.is_string()) header << QString::fromStdString(line.get<std::string>());
        }
        for (const Json& line : settings.value("receiptFooterTextLines", Json::array())) {
            if (line.is_string()) footer << QString::fromStdString(line.get<std::string>());
        }
        lines = header + lines + footer;
    }

    Json out = Json::object();
    out["invoiceRequest"] = invoice;
    out["invoiceResponse"] = result;
    out["receiptImageFormat"] = js::s(format);
    out["receiptImageBase64"] = ReceiptRenderer::render(lines, format).toBase64().toStdString();
    // Copies everything else that was stored, such as the note and the advance figures. The
    // request and the answer are already set.
    for (const auto& [key, value] : stored->items()) {
        if (key != "invoiceRequest" && key != "invoiceResponse") out[key] = value;
    }
    return SimResponse::json(out);
}

SimResponse InvoiceRoutes::lastTransaction()
{
    const auto last = TransactionLedger(m_ctx.store).last();
    if (!last) return SimResponse::notFound(QStringLiteral("Receipt"));
    const QString number = js::str(last->value("invoiceResponse", Json::object()), "invoiceNumber");
    // A default request carries no query, so the last receipt comes back as PNG without header and
    // footer lines.
    SimRequest defaults;
    return getTransaction(defaults, number, false);
}

// Builds a note of goods from a stored receipt, without prices. Nothing is signed or stored.
SimResponse InvoiceRoutes::deliveryNote(const SimRequest& request, const QString& number)
{
    const auto stored = TransactionLedger(m_ctx.store).find(number);
    if (!stored) return SimResponse::notFound(QStringLiteral("Receipt"));
    const QString format = request.queryValue(QStringLiteral("imageFormat"), QStringLiteral("Pdf"));
    if (!ReceiptRenderer::isKnownFormat(format)) return SimResponse::badRequest(QStringLiteral("Unknown image format"));
    const Json invoice = stored->value("invoiceRequest", Json::object());
    const Json result = stored->value("invoiceResponse", Json::object());
    QStringList lines;
    lines << QStringLiteral("ОТПРЕМНИЦА") << FiscalIdentity::businessName() << FiscalIdentity::address()
          << QStringLiteral("Уз рачун: ") + number
          << QStringLiteral("Датум: ") + js::str(result, "sdcDateTime").left(10);
    if (!js::str(invoice, "buyerId").isEmpty()) lines << QStringLiteral("Купац: ") + js::str(invoice, "buyerId");
    lines << QString(40, QLatin1Char('-'));
    for (const Json& item : invoice.value("items", Json::array())) {
        // Six significant digits without trailing zeros: 2.0 prints as "2" and 1.5 as "1.5".
        lines << QStringLiteral("%1  x %2").arg(js::str(item, "name"), QString::number(js::num(item, "quantity"), 'g', 6));
    }
    lines << QString(40, QLatin1Char('-')) << QStringLiteral("Издао: ____________  Примио: ____________");
    // A printer failure is answered as plain text and returns before the mail is sent.
    if (request.queryFlag(QStringLiteral("print")) && m_ctx.modes.printerStatus != 0) {
        return SimResponse::text(m_ctx.modes.printerDescription, 500);
    }
    const QString email = request.queryValue(QStringLiteral("email"));
    if (!email.isEmpty()) m_ctx.sendMail(QStringLiteral("deliveryNote"), email, number, format);
    return SimResponse::bytes(ReceiptRenderer::render(lines, format), contentTypeOf(format));
}

SimResponse InvoiceRoutes::search(const SimRequest& request)
{
    Json filter = request.json();
    // An empty or unreadable body counts as an empty filter. Valid JSON of another kind, such as
    // an array, is refused below.
    if (filter.is_discarded() || filter.is_null()) filter = Json::object();
    if (!filter.is_object()) return SimResponse::badRequest(QStringLiteral("The search must be a JSON object"));
    // Only the exact value "asc" reverses the order; anything else lists in descending order.
    const bool descending = request.queryValue(QStringLiteral("order"), QStringLiteral("desc")) != QLatin1String("asc");
    const QStringList lines = TransactionLedger(m_ctx.store).search(filter, descending);
    // Each line ends with a newline, the last one too. No matches give an empty text and not a
    // single blank line.
    return SimResponse::text(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Renders one slip for the kitchen and one for the bar. An order is neither signed nor stored
// here.
SimResponse InvoiceRoutes::postOrder(const SimRequest& request)
{
    const Json order = request.json();
    if (!order.is_object()) return SimResponse::badRequest(QStringLiteral("The order must be a JSON object"));
    if (js::flag(order, "print") && m_ctx.modes.printerStatus != 0) {
        return SimResponse::error(500, m_ctx.modes.printerDescription);
    }
    const QString format = js::str(order, "receiptImageFormat");
    Json images = Json::array();
    const std::pair<const char*, QString> stations[] = {{"articlesForKitchen", QStringLiteral("КУХИЊА")},
                                                       {"articlesForBar", QStringLiteral("ШАНК")}};
    for (const auto& [key, title] : stations) {
        const Json articles = order.value(key, Json(nullptr));
        // A station without articles gets no slip, so the list holds at most two images, with the
        // kitchen first.
        if (!articles.is_array() || articles.empty()) continue;
        QStringList lines;
        lines << QStringLiteral("ПОРУЏБИНА — ") + title << QStringLiteral("Сто: ") + js::str(order, "position")
              << QStringLiteral("Конобар: ") + js::str(order, "cashier") << QString(40, QLatin1Char('-'));
        for (const Json& article : articles) {
            lines << QStringLiteral("%1 x %2").arg(QString::number(js::num(article, "quantity"), 'g', 6), js::str(article, "name"));
        }
        if (ReceiptRenderer::isKnownFormat(format)) {
            images.push_back(ReceiptRenderer::render(lines, format).toBase64().toStdString());
        }
    }
    Json out = Json::object();
    // All four keys are always present, and only the requested format holds the list. "Pdf" fills
    // "imagesPdfBase64" and leaves the other three null; an unknown format leaves all four null.
    for (const char* name : {"Png", "Pdf", "EscPos", "Cpcl"}) {
        const std::string key = std::string("images") + name + "Base64";
        out[key] = format == QLatin1String(name) ? images : Json(nullptr);
    }
    return SimResponse::json(out);
}

} // namespace mwsim
