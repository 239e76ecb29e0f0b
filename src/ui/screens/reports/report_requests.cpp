/*
 * Decides which reports a cashier is offered and turns a chosen one into a path and a JSON body.
 * visibleEntries filters the entries by rights, needsParameters tells whether a report takes
 * values from a form first, and build combines the id with those values. All of them work on the
 * same ids, so a new report has to be considered in each, and in pathOf as well. Nothing is sent
 * from here.
 */
#include "screens/reports/report_requests.h"

namespace report_requests {

namespace {

const QString kSection = QStringLiteral("reports");

bool may(const Cashier& cashier, const char* right)
{
    return cashier.hasRights(kSection, QString::fromLatin1(right));
}

// Some reports share a path and differ in the body only: overview and dailyReport by the dates,
// the two advance reports by "status", the two inventory ones by "onlyWithQuantity". An id without
// a case of its own falls through to "inventory".
QString pathOf(int id)
{
    switch (id) {
    case overview:
    case dailyReport:
        return QStringLiteral("summary");
    case taxReport:
        return QStringLiteral("summaryByTax");
    case saleByCashier:
        return QStringLiteral("summaryByCashiers");
    case saleByPaymentTypes:
        return QStringLiteral("summaryByPaymentTypes");
    case saleByArticles:
        return QStringLiteral("summaryByArticles");
    case saleByCategories:
        return QStringLiteral("summaryByCategories");
    case transactions:
        return QStringLiteral("transactions");
    case advanceOpen:
    case advanceClosed:
        return QStringLiteral("advance-receipts");
    default:
        return QStringLiteral("inventory");
    }
}

// A missing name becomes an explicit null, so the key stays in the body.
Json nameOrNull(const std::optional<QString>& name)
{
    return name ? Json(name->toStdString()) : Json(nullptr);
}

} // namespace

QList<Entry> visibleEntries(const std::optional<Cashier>& cashier)
{
    QList<Entry> out;
    if (!cashier)
        return out;
    // The array order is the order of the entries, and each key serves both as the right to check
    // and as the entry's name.
    const std::pair<int, const char*> simple[] = { { overview, "overview" }, { dailyReport, "dailyReport" },
        { taxReport, "taxReport" }, { saleByCashier, "saleByCashier" }, { saleByPaymentTypes, "saleByPaymentTypes" },
        { saleByArticles, "saleByArticles" }, { saleByCategories, "saleByCategories" } };
    for (const auto& [id, key] : simple) {
        if (may(*cashier, key))
            out.append({ id, QString::fromLatin1(key), {} });
    }
    if (may(*cashier, "transactions") && may(*cashier, "invoiceToEmail"))
        out.append({ transactions, QStringLiteral("transactions"), {} });
    // One right opens two entries here; the shared group name ties them together.
    if (may(*cashier, "advanceReceiptsReport")) {
        const QString group = QStringLiteral("advanceReceiptsReport");
        out.append({ advanceOpen, QStringLiteral("advanceReceiptsReportOpen"), group });
        out.append({ advanceClosed, QStringLiteral("advanceReceiptsReportClosed"), group });
    }
    if (may(*cashier, "inventoryReport")) {
        const QString group = QStringLiteral("inventoryReport");
        out.append({ inventoryAll, QStringLiteral("inventoryReportAll"), group });
        out.append({ inventoryWithQty, QStringLiteral("inventoryReportWithQty"), group });
    }
    return out;
}

bool needsParameters(int id)
{
    // The ids excluded here are those for which build writes no dates; the two lists must stay in
    // step.
    return id != overview && id != inventoryAll && id != inventoryWithQty;
}

QStringList invoiceTypeNames()
{
    return { QStringLiteral("Normal"), QStringLiteral("Proforma"), QStringLiteral("Copy"), QStringLiteral("Training"),
        QStringLiteral("Advance") };
}

// The inventory reports and the transactions return early, so their bodies carry no "cashier" or
// "posName". The others run to the end: advanceOpen gets "fromDate", "toDate", "cashier",
// "posName" and "status" set to "Open".
Request build(int id, const Parameters& parameters, const std::optional<QString>& cashierName, const QString& posName)
{
    Request request { pathOf(id), Json::object() };
    Json& body = request.body;
    if (id == inventoryAll || id == inventoryWithQty) {
        body["print"] = false;
        body["format"] = "png";
        body["onlyWithQuantity"] = id == inventoryWithQty;
        return request;
    }
    if (id != overview) {
        body["fromDate"] = parameters.fromDate.toStdString();
        body["toDate"] = parameters.toDate.toStdString();
    }
    if (id == transactions) {
        body["print"] = false;
        body["email"] = nameOrNull(parameters.email);
        body["format"] = "xlsx";
        body["language"] = "sr-Cyrl-RS";
        Json types = Json::array();
        // Walking the fixed names keeps their order whatever the map holds, and a name absent from
        // the map counts as unticked. With Advance and Normal ticked the list is "Normal",
        // "Advance".
        for (const QString& name : invoiceTypeNames()) {
            if (parameters.invoiceTypes.value(name))
                types.push_back(name.toStdString());
        }
        body["invoiceTypes"] = std::move(types);
        return request;
    }
    body["cashier"] = nameOrNull(cashierName);
    body["posName"] = posName.toStdString();
    if (id == saleByArticles || id == saleByCategories)
        body["language"] = "sr-Cyrl-RS";
    if (id == advanceOpen)
        body["status"] = "Open";
    if (id == advanceClosed)
        body["status"] = "Closed";
    return request;
}

} // namespace report_requests
