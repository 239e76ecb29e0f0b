#pragma once

#include "models/auth/cashier.h"
#include "utils/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The financial reports a cashier may run and the requests that run them. The middleware renders
// every report; this only chooses the path and the body.
namespace report_requests {

enum Id {
    overview = 0,
    dailyReport = 1,
    taxReport = 2,
    saleByCashier = 3,
    saleByArticles = 4,
    saleByCategories = 5,
    transactions = 6,
    advanceOpen = 7,
    advanceClosed = 8,
    inventoryAll = 9,
    inventoryWithQty = 10,
    saleByPaymentTypes = 11,
};

struct Entry {
    int id = 0;
    QString labelKey;
    QString group; // empty at the top level, else the group's title key
};

// The entries `cashier` may run, in the list's order; none without a cashier.
QList<Entry> visibleEntries(const std::optional<Cashier>& cashier);

// Whether the entry asks for a date range (and more, for the transactions report) before it runs.
bool needsParameters(int id);

// The invoice types of the transactions form, in the order the body lists them.
QStringList invoiceTypeNames();

struct Parameters {
    QString fromDate; // "yyyy-MM-dd", empty when the report asks for none
    QString toDate;
    std::optional<QString> email;
    QMap<QString, bool> invoiceTypes;
};

struct Request {
    QString path;
    Json body;
};

// `cashierName` is null when automatic login is on or nobody is logged in.
Request build(int id, const Parameters& parameters, const std::optional<QString>& cashierName, const QString& posName);

} // namespace report_requests
