/*
 * Computes turnover totals, the cash in the drawer and the reports from the stored transactions,
 * querying them on request instead of keeping running sums. Two small records in the store steer
 * this: "period" holds the sequence number after which the current period starts, and "cash" holds
 * a base amount and the sequence number up to which receipts are already part of that base. A
 * report request goes from report(), which checks the options and encodes the outcome, to
 * buildReport(), which turns the options into an SQL condition and fills text lines and
 * spreadsheet rows side by side. The summary and the reports both take their sums from totals(),
 * so they share signs and rounding.
 */
#include "routes_financial.h"

#include "fiscal_signer.h"
#include "fiscal_codes.h"
#include "receipt_renderer.h"
#include "spreadsheet_file.h"

#include <QDate>
#include <QHash>
#include <QMap>

namespace mwsim {

namespace {
// Normal and Advance receipts are turnover; refunds count negative.
const QString turnover = QStringLiteral("invoice_type IN (0, 4)");

QString financialMoney(double value)
{
    return QString::number(value, 'f', 2);
}

// Turns a map of sums into a JSON array and rounds each sum only here, after all additions. QMap
// iterates in key order, so the list comes out sorted by name.
template<typename Map>
Json entries(const Map& map, const char* amountKey, const char* nameKey)
{
    Json out = Json::array();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out.push_back(Json{{amountKey, FiscalSigner::round2(it.value())}, {nameKey, js::s(it.key())}});
    }
    return out;
}

// Lays each entry out for a 40-column receipt, with the name on the left and the amount on the
// right. The amount is read from the key "amount", so the entries must use that key.
QStringList linesOf(const Json& entries, const char* nameKey)
{
    QStringList lines;
    for (const Json& entry : entries) {
        const QString name = js::str(entry, nameKey);
        const QString amount = financialMoney(js::num(entry, "amount"));
        // "Cash" (4) and "1250.00" (7) get 29 spaces and fill 40 columns. A name too long for that
        // still gets one space, and its line runs past the width. The cast gives std::max two
        // arguments of the same type.
        lines << name + QString(std::max(1, 40 - int(name.size() + amount.size())), QLatin1Char(' ')) + amount;
    }
    return lines;
}
} // namespace

// The handlers capture this object, so it must live as long as the router can still call them.
void FinancialRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.get(QStringLiteral("financial/summary"), [this](const SimRequest&, const Args&) { return summary(); });
    router.del(QStringLiteral("financial/summary"), [this](const SimRequest& r, const Args&) { return resetSummary(r); });
    // Deposit and withdrawal share one handler; the sign decides whether the amount is added to or
    // taken from the drawer.
    router.post(QStringLiteral("financial/deposit"), [this](const SimRequest& r, const Args&) { return cashMovement(r, 1); });
    router.post(QStringLiteral("financial/withdraw"), [this](const SimRequest& r, const Args&) { return cashMovement(r, -1); });
    router.post(QStringLiteral("financial/report/{name}"), [this](const SimRequest& r, const Args& a) { return report(r, a.at(0)); });
}

// Creates the record on first use and stores it at once, so that the start time stays fixed
// instead of moving with each call. The first period starts at sequence 0 and so covers every
// receipt stored until the first reset.
Json FinancialRoutes::period()
{
    Json period = m_ctx.store.value(QStringLiteral("period"));
    if (!period.is_object()) {
        period = Json{{"startOfPeriod", js::s(SimContext::nowIso())}, {"startSeq", 0}};
        m_ctx.store.setValue(QStringLiteral("period"), period);
    }
    return period;
}

// Drawer cash is the stored base plus the cash payments of turnover receipts after "sinceSeq".
// With a base of 1000, a later cash sale of 500 and a cash refund of 200, the result is 1300.
double FinancialRoutes::cash()
{
    const Json cash = m_ctx.store.value(QStringLiteral("cash"), Json{{"base", 0.0}, {"sinceSeq", 0}});
    // json_each yields one row per payment, so a receipt paid partly by card adds only its cash
    // part. A payment without a type counts as cash, as it does in totals(). COALESCE turns the
    // null sum of an empty selection into 0.
    const double payments = m_ctx.store.scalar(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN transaction_type = 1 THEN -1 ELSE 1 END * "
                       "json_extract(p.value, '$.amount')), 0) FROM transactions, "
                       "json_each(json_extract(data, '$.invoiceRequest.payment')) AS p WHERE ")
            + turnover + QStringLiteral(" AND seq > ? AND COALESCE(json_extract(p.value, '$.paymentType'), 'Cash') = 'Cash'"),
        {qlonglong(js::num(cash, "sinceSeq"))}).toDouble();
    return FiscalSigner::round2(js::num(cash, "base") + payments);
}

// Reads the matching receipts once and builds all breakdowns in the same pass. The condition is
// spliced into the SQL as text, so it may hold only fixed fragments; values from a request belong
// in the bindings, in the order of their question marks.
Json FinancialRoutes::totals(const QString& where, const QVariantList& bindings)
{
    QSqlQuery query = m_ctx.store.exec(
        QStringLiteral("SELECT transaction_type, data FROM transactions WHERE ") + turnover + QStringLiteral(" AND ") + where
            + QStringLiteral(" ORDER BY seq"),
        bindings);
    double total = 0;
    QMap<QString, Json> byArticle;
    QMap<QString, double> byCashier;
    QMap<QString, double> byPayment;
    QMap<QString, Json> byTax;
    QMap<QString, double> taxSums;
    while (query.next()) {
        // Transaction type 1 is a refund. The sign is applied to each sum below, so a sale of 300
        // and a refund of 100 leave 200 in the total as well as in the breakdowns.
        const double sign = query.value(0).toInt() == 1 ? -1 : 1;
        const Json transaction = js::parse(query.value(1).toByteArray());
        const Json invoice = transaction.value("invoiceRequest", Json::object());
        const Json result = transaction.value("invoiceResponse", Json::object());
        total += sign * js::num(result, "totalAmount");
        // Receipts that name no cashier are collected under "-".
        byCashier[js::str(invoice, "cashier", QStringLiteral("-"))] += sign * js::num(result, "totalAmount");
        for (const Json& payment : invoice.value("payment", Json::array())) {
            byPayment[js::str(payment, "paymentType", QStringLiteral("Cash"))] += sign * js::num(payment, "amount");
        }
        for (const Json& item : invoice.value("items", Json::array())) {
            const QString name = js::str(item, "name");
            Json& entry = byArticle[name];
            // QMap's operator[] inserts a null value for a new key, which marks the first sight of
            // an article. Articles are told apart by name alone, so the GTIN and tax label come
            // from the first line with that name.
            if (entry.is_null()) {
                entry = Json{{"amount", 0.0}, {"articleName", js::s(name)}, {"gtin", item.value("gtin", Json(nullptr))},
                             {"quantity", 0.0}, {"taxLabel", ""}};
                const Json labels = item.value("labels", Json::array());
                // Only the first label is shown. The tests in front of it cover a missing list, a
                // list of another type, an empty one and an entry that is not text.
                entry["taxLabel"] = labels.is_array() && !labels.empty() && labels[0].is_string() ? labels[0] : Json("");
            }
            // The amount is rounded after every line to stop binary fractions from drifting. The
            // quantity is left unrounded, because it may need more than two decimals.
            entry["amount"] = FiscalSigner::round2(js::num(entry, "amount") + sign * js::num(item, "totalAmount"));
            entry["quantity"] = js::num(entry, "quantity") + sign * js::num(item, "quantity");
        }
        for (const Json& tax : result.value("taxItems", Json::array())) {
            const QString label = js::str(tax, "label");
            Json& entry = byTax[label];
            // The entry takes its category and rate from the first tax item with this label. Its
            // amount stays 0 until the collected sums are written in after the loop.
            if (entry.is_null()) {
                entry = Json{{"amount", 0.0}, {"category", js::s(js::str(tax, "categoryName"))}, {"label", js::s(label)},
                             {"rate", js::num(tax, "rate")}};
            }
            // Tax amounts are signed with four decimals: sum them as signed, round the sum once.
            taxSums[label] += sign * js::num(tax, "amount");
        }
    }
    Json articles = Json::array();
    for (const Json& entry : std::as_const(byArticle)) articles.push_back(entry);
    Json taxes = Json::array();
    for (auto it = byTax.begin(); it != byTax.end(); ++it) {
        // Three amounts of 0.3333 add up to 0.9999 and give 1.00; rounding each one first would
        // give 0.99.
        it.value()["amount"] = FiscalSigner::round2(taxSums.value(it.key()));
        taxes.push_back(it.value());
    }
    Json out = Json::object();
    out["total"] = FiscalSigner::round2(total);
    out["totalByArticle"] = articles;
    out["totalByCashier"] = entries(byCashier, "amount", "name");
    out["totalByPaymentType"] = entries(byPayment, "amount", "paymentType");
    out["totalByTax"] = taxes;
    return out;
}

// The comparison is strict, so the receipt at "startSeq" itself belongs to the previous period.
// The cash figure does not follow the period: it comes from cash(), which has its own base and
// mark.
SimResponse FinancialRoutes::summary()
{
    const Json current = period();
    const Json sums = totals(QStringLiteral("seq > ?"), {qlonglong(js::num(current, "startSeq"))});
    Json out = Json::object();
    out["startOfPeriod"] = current["startOfPeriod"];
    for (const auto& [key, value] : sums.items()) out[key] = value;
    out["totalCash"] = cash();
    return SimResponse::json(out);
}

// Starts a new period by moving the marks; no receipt is changed or deleted.
SimResponse FinancialRoutes::resetSummary(const SimRequest& request)
{
    // One sequence number serves both marks. If the newest receipt is 42, the new period begins
    // with 43. An empty table gives 0.
    const qlonglong lastSeq = m_ctx.store.scalar(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM transactions")).toLongLong();
    // This must be read before the "cash" record is replaced, because it depends on the old base
    // and the old mark.
    const double currentCash = cash();
    m_ctx.store.setValue(QStringLiteral("period"), Json{{"startOfPeriod", js::s(SimContext::nowIso())}, {"startSeq", lastSeq}});
    const bool resetCash = request.queryFlag(QStringLiteral("resetCash"));
    // Moving "sinceSeq" forward drops the earlier payments from the query in cash(), so they have
    // to go into the base. A base of 1000 with 300 of payments becomes a base of 1300, and cash()
    // still answers 1300. With resetCash the drawer starts again from 0.
    m_ctx.store.setValue(QStringLiteral("cash"), Json{{"base", resetCash ? 0.0 : currentCash}, {"sinceSeq", lastSeq}});
    return SimResponse::json(Json{{"reset", true}, {"resetCash", resetCash}});
}

// Books a deposit (sign 1) or a withdrawal (sign -1) by changing only the base of the cash record.
SimResponse FinancialRoutes::cashMovement(const SimRequest& request, double sign)
{
    const Json body = request.json();
    // The order of the tests matters: looking up a missing key in a const Json is undefined, and
    // reading a value that is not a number as a double throws. Zero and negative amounts are
    // refused, so the direction comes from the sign alone.
    if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0) {
        return SimResponse::badRequest(QStringLiteral("\"amount\" must be a positive number"));
    }
    Json cashState = m_ctx.store.value(QStringLiteral("cash"), Json{{"base", 0.0}, {"sinceSeq", 0}});
    const double amount = body["amount"].get<double>();
    // The check uses the computed drawer cash, not the base, since cash sales after the mark can
    // be withdrawn too.
    if (sign < 0 && cash() < amount) return SimResponse::badRequest(QStringLiteral("Not enough cash in the drawer"));
    // The base may become negative: with a base of 0 and cash sales of 500, withdrawing 300 stores
    // -300 and cash() gives 200. "sinceSeq" stays as it is, or payments would be lost or counted
    // twice.
    cashState["base"] = FiscalSigner::round2(js::num(cashState, "base") + sign * amount);
    m_ctx.store.setValue(QStringLiteral("cash"), cashState);
    return SimResponse::json(Json{{"totalCash", cash()}});
}

// Validates name, format, e-mail and printer before anything is built, so a refused request
// neither renders nor mails. Afterwards it encodes the document in the one format asked for.
SimResponse FinancialRoutes::report(const SimRequest& request, const QString& name)
{
    // The table gives the headings and is also the list of accepted names. The name later becomes
    // part of the file name, so it must have passed this lookup.
    static const QHash<QString, QString> titles = {
        {QStringLiteral("summary"), QStringLiteral("Пресек стања")},
        {QStringLiteral("summaryByTax"), QStringLiteral("Порески извештај")},
        {QStringLiteral("summaryByCashiers"), QStringLiteral("Продаја по касирима")},
        {QStringLiteral("summaryByPaymentTypes"), QStringLiteral("Продаја по начинима плаћања")},
        {QStringLiteral("summaryByArticles"), QStringLiteral("Продаја по артиклима")},
        {QStringLiteral("summaryByCategories"), QStringLiteral("Продаја по категоријама")},
        {QStringLiteral("transactions"), QStringLiteral("Рачуни")},
        {QStringLiteral("advance-receipts"), QStringLiteral("Авансни рачуни")},
        {QStringLiteral("inventory"), QStringLiteral("Стање залиха")}};
    if (!titles.contains(name)) return SimResponse::notFound(QStringLiteral("Report"));
    Json options = request.json();
    // A missing body, or one that is not an object, counts as a request without options.
    if (!options.is_object()) options = Json::object();

    const bool print = js::flag(options, "print");
    QString format = js::str(options, "format").toLower();
    // PNG is the default only when nothing is to be printed. A print request without a format gets
    // an answer with no encoded document and a file name without an extension.
    if (format.isEmpty() && !print) format = QStringLiteral("png");
    static const QStringList formats = {QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("xlsx"),
                                        QStringLiteral("escpos"), QStringLiteral("cpcl")};
    if (!format.isEmpty() && !formats.contains(format)) return SimResponse::badRequest(QStringLiteral("Unknown report format: ") + format);
    const Json email = options.value("email", Json(nullptr));
    // Null or absent means that no mail is wanted. An empty string is not null and is refused,
    // since it holds no "@".
    if (!email.is_null() && !js::str(options, "email").contains(QLatin1Char('@'))) {
        return SimResponse::badRequest(QStringLiteral("A valid e-mail address is required"));
    }
    if (print && m_ctx.modes.printerStatus != 0) return SimResponse::error(500, m_ctx.modes.printerDescription);

    const QString from = js::str(options, "fromDate");
    const QString to = js::str(options, "toDate");
    const ReportDocument document = buildReport(name, titles.value(name), options);

    Json out = Json::object();
    // The file name carries only dates read as dates: nothing of the request reaches it as text.
    const QDate fromDay = QDate::fromString(from.left(10), Qt::ISODate);
    // The first ten characters are the date part, so a full ISO timestamp works as well as a plain
    // date.
    const QDate toDay = QDate::fromString(to.left(10), Qt::ISODate);
    // Each valid day is appended to the report name, and an unreadable one is left out. Today's
    // date is used only when neither day is valid, so the name always carries a date.
    QString stem = name;
    if (fromDay.isValid()) stem += QLatin1Char('_') + fromDay.toString(Qt::ISODate);
    if (toDay.isValid()) stem += QLatin1Char('_') + toDay.toString(Qt::ISODate);
    if (!fromDay.isValid() && !toDay.isValid()) stem += QLatin1Char('_') + QDate::currentDate().toString(Qt::ISODate);
    static const QHash<QString, QString> extensions = {{QStringLiteral("png"), QStringLiteral(".png")},
                                                       {QStringLiteral("pdf"), QStringLiteral(".pdf")},
                                                       {QStringLiteral("xlsx"), QStringLiteral(".xlsx")},
                                                       {QStringLiteral("escpos"), QStringLiteral(".bin")},
                                                       {QStringLiteral("cpcl"), QStringLiteral(".bin")}};
    auto base64 = [](const QByteArray& bytes) { return bytes.toBase64().toStdString(); };
    if (format == QLatin1String("png")) {
        out["reportImagePngBase64"] = base64(ReceiptRenderer::renderPng(document.lines));
    } else if (format == QLatin1String("pdf")) {
        // The same document serves the preview and a cloud terminal's PDF printer.
        const std::string pdf = base64(ReceiptRenderer::renderPdf(document.lines));
        out["reportPdfBase64"] = pdf;
        out["reportImagePdfBase64"] = pdf;
    } else if (format == QLatin1String("xlsx")) {
        const QByteArray workbook = SpreadsheetFile::workbook(document.title, document.rows);
        // Empty bytes are taken as a failed write. Returning here also keeps the mail below from
        // being sent.
        if (workbook.isEmpty()) return SimResponse::error(500, QStringLiteral("The spreadsheet could not be written"));
        out["reportXlsxBase64"] = base64(workbook);
    } else if (format == QLatin1String("escpos")) {
        out["reportImageEscPosBase64"] = base64(ReceiptRenderer::renderEscPos(document.lines));
    } else if (format == QLatin1String("cpcl")) {
        // A USB printer's commands travel under one key whatever the printer speaks.
        out["reportImageEscPosBase64"] = base64(ReceiptRenderer::renderCpcl(document.lines));
    }
    out["filename"] = js::s(stem + extensions.value(format));
    out["reportName"] = js::s(document.title);
    out["email"] = email;
    // The mail comes last, after the document has been produced.
    if (!email.is_null()) m_ctx.sendMail(QStringLiteral("report"), js::str(options, "email"), name, format);
    return SimResponse::json(out);
}

// Translates the options into one condition with its bindings, writes the heading, then fills the
// body for the report name and closes with the total. Text lines and spreadsheet rows are filled
// together so that both forms show the same figures.
FinancialRoutes::ReportDocument FinancialRoutes::buildReport(const QString& name, const QString& title, const Json& options)
{
    // This always-true start lets the filters below append " AND ..." without knowing whether they
    // are the first.
    QString where = QStringLiteral("1 = 1");
    QVariantList bindings;
    const QString from = js::str(options, "fromDate");
    const QString to = js::str(options, "toDate");
    // Without dates the report covers the current period. As soon as one date is given the period
    // mark is ignored, and a missing other date leaves that side open.
    if (from.isEmpty() && to.isEmpty()) {
        where = QStringLiteral("seq > ?");
        bindings << qlonglong(js::num(period(), "startSeq"));
    }
    // Year-first dates sort as text in calendar order, so comparing the first ten characters is
    // enough. Both limits are inclusive, and each condition is added together with its value to
    // keep marks and bindings in step.
    if (!from.isEmpty()) {
        where += QStringLiteral(" AND substr(sdc_time, 1, 10) >= ?");
        bindings << from.left(10);
    }
    if (!to.isEmpty()) {
        where += QStringLiteral(" AND substr(sdc_time, 1, 10) <= ?");
        bindings << to.left(10);
    }
    const QString cashier = js::str(options, "cashier");
    if (!cashier.isEmpty()) {
        where += QStringLiteral(" AND json_extract(data, '$.invoiceRequest.cashier') = ?");
        bindings << cashier;
    }

    ReportDocument document;
    document.title = title;
    // The references let the code below and the tableOf lambda write straight into the document
    // that is returned.
    QStringList& lines = document.lines;
    QList<SpreadsheetFile::Row>& rows = document.rows;
    lines << FiscalIdentity::businessName() << js::str(options, "posName") << title;
    if (!from.isEmpty() || !to.isEmpty()) lines << from + QStringLiteral(" — ") + to;
    lines << QString(40, QLatin1Char('='));
    // Writes one breakdown to both outputs: padded text for the receipt, and name with numeric
    // amount for the spreadsheet.
    auto tableOf = [&rows, &lines](const Json& entries, const char* nameKey, const QString& heading) {
        rows << SpreadsheetFile::Row{heading, QStringLiteral("Износ")};
        lines << linesOf(entries, nameKey);
        for (const Json& entry : entries) rows << SpreadsheetFile::Row{js::str(entry, nameKey), js::num(entry, "amount")};
    };
    // Computed for every report name, because the closing line needs the total even when no
    // breakdown is shown.
    const Json sums = totals(where, bindings);
    if (name == QLatin1String("inventory")) {
        const bool onlyWithQuantity = js::flag(options, "onlyWithQuantity");
        rows << SpreadsheetFile::Row{QStringLiteral("Артикал"), QStringLiteral("Количина")};
        // The stock list shows current quantities; the date and cashier conditions do not apply to
        // it. It stops at 5000 articles.
        QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT name, json_extract(data, '$.qty') FROM articles ORDER BY name LIMIT 5000"));
        while (query.next()) {
            const double qty = query.value(1).toDouble();
            // A null quantity reads as 0, so such articles are also skipped when only stocked ones
            // are wanted.
            if (onlyWithQuantity && qty == 0) continue;
            lines << query.value(0).toString() + QStringLiteral("  ") + QString::number(qty, 'g', 8);
            rows << SpreadsheetFile::Row{query.value(0).toString(), qty};
        }
    } else if (name == QLatin1String("advance-receipts")) {
        const QString status = js::str(options, "status");
        rows << SpreadsheetFile::Row{QStringLiteral("Број рачуна"), QStringLiteral("Статус"), QStringLiteral("Уплаћено"),
                                QStringLiteral("Преостало")};
        // Only advance sales are listed, not their refunds. The condition built above is appended
        // to this query with the same bindings.
        QSqlQuery query = m_ctx.store.exec(QStringLiteral("SELECT number, json_extract(data, '$.advanceRemainingAmount'), "
                                                          "json_extract(data, '$.advancePaid') "
                                                          "FROM transactions WHERE invoice_type = 4 AND transaction_type = 0 AND ")
                                               + where,
                                           bindings);
        while (query.next()) {
            // A remaining amount of 800 makes the advance open; 0 or null makes it closed.
            const bool open = query.value(1).toDouble() > 0;
            // The status is compared exactly. An empty or different value lists open and closed
            // advances alike.
            if ((status == QLatin1String("Open") && !open) || (status == QLatin1String("Closed") && open)) continue;
            const QString state = open ? QStringLiteral("отворен") : QStringLiteral("затворен");
            lines << query.value(0).toString() + QStringLiteral("  ") + state;
            rows << SpreadsheetFile::Row{query.value(0).toString(), state, query.value(2).toDouble(), query.value(1).toDouble()};
        }
    } else if (name == QLatin1String("transactions")) {
        transactionRows(options, where, bindings, &document);
    } else if (name == QLatin1String("summaryByTax")) {
        tableOf(sums["totalByTax"], "label", QStringLiteral("Ознака"));
    } else if (name == QLatin1String("summaryByCashiers")) {
        tableOf(sums["totalByCashier"], "name", QStringLiteral("Касир"));
    } else if (name == QLatin1String("summaryByPaymentTypes")) {
        tableOf(sums["totalByPaymentType"], "paymentType", QStringLiteral("Начин плаћања"));
    } else if (name == QLatin1String("summaryByArticles") || name == QLatin1String("summaryByCategories")) {
        tableOf(sums["totalByArticle"], "articleName", QStringLiteral("Артикал"));
    } else {
        // Of the names that report() accepts, only "summary" gets here; it shows two breakdowns
        // one after the other.
        tableOf(sums["totalByPaymentType"], "paymentType", QStringLiteral("Начин плаћања"));
        tableOf(sums["totalByTax"], "label", QStringLiteral("Ознака"));
    }
    // The closing figure is the net turnover from totals(), not a sum of the rows listed above it.
    lines << QString(40, QLatin1Char('=')) << QStringLiteral("Укупно: ") + financialMoney(js::num(sums, "total"));
    rows << SpreadsheetFile::Row{QStringLiteral("Укупно"), js::num(sums, "total")};
    return document;
}

// Lists single receipts, with two text lines and one spreadsheet row for each.
void FinancialRoutes::transactionRows(const Json& options, const QString& where, const QVariantList& bindings,
                                      ReportDocument* document)
{
    // The receipts of the period, of the invoice types asked for (all when the list is absent).
    QString sql = QStringLiteral("SELECT number, invoice_type, transaction_type, sdc_time, amount, "
                                 "json_extract(data, '$.invoiceRequest.cashier') FROM transactions WHERE ") + where;
    QVariantList values = bindings;
    const Json types = options.value("invoiceTypes", Json(nullptr));
    if (types.is_array()) {
        QStringList marks;
        for (const Json& type : types) {
            marks << QStringLiteral("?");
            // Every entry adds exactly one mark and one value, even when it is not text, so the
            // counts always match. The values follow those of the condition, just as their marks
            // come later in the SQL.
            values << fiscal_codes::invoiceType(type.is_string() ? QString::fromStdString(type.get<std::string>()) : QString());
        }
        // Two types give "AND invoice_type IN (?,?)". An empty list asks for no type at all, so
        // "AND 0" makes the query match nothing, unlike an absent list.
        sql += marks.isEmpty() ? QStringLiteral(" AND 0") : QStringLiteral(" AND invoice_type IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY seq");
    // The position in this array is the stored invoice type number, 0 for Normal up to 4 for
    // Advance, so the order must not change.
    static const QString typeNames[] = {QStringLiteral("Normal"), QStringLiteral("Proforma"), QStringLiteral("Copy"),
                                        QStringLiteral("Training"), QStringLiteral("Advance")};
    document->rows << SpreadsheetFile::Row{QStringLiteral("Број рачуна"), QStringLiteral("Врста"), QStringLiteral("Трансакција"),
                                      QStringLiteral("Време"), QStringLiteral("Касир"), QStringLiteral("Износ")};
    QSqlQuery query = m_ctx.store.exec(sql, values);
    while (query.next()) {
        // The clamp keeps the index inside the five names whatever the column holds.
        const QString type = typeNames[std::clamp(query.value(1).toInt(), 0, 4)];
        const QString transaction = query.value(2).toInt() == 1 ? QStringLiteral("Refund") : QStringLiteral("Sale");
        const double amount = query.value(4).toDouble();
        document->lines << query.value(0).toString() << QStringLiteral("  %1 %2 %3").arg(type, transaction, financialMoney(amount));
        document->rows << SpreadsheetFile::Row{query.value(0).toString(), type, transaction, query.value(3).toString(),
                                          query.value(5).toString(), amount};
    }
}

} // namespace mwsim
