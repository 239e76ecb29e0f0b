#pragma once

#include "route_family.h"
#include "spreadsheet_file.h"

#include <QStringList>

namespace mwsim {

// The period summary, cash deposits and withdrawals, and the financial reports.
class FinancialRoutes : public RouteFamily
{
public:
    using RouteFamily::RouteFamily;
    void install(SimRouter& router) override;

private:
    // A report as text lines (for the images and printers) and as a table (for the spreadsheet).
    struct ReportDocument
    {
        QString title;
        QStringList lines;
        QList<SpreadsheetFile::Row> rows;
    };

    SimResponse summary();
    SimResponse resetSummary(const SimRequest& request);
    SimResponse cashMovement(const SimRequest& request, double sign);
    SimResponse report(const SimRequest& request, const QString& name);

    ReportDocument buildReport(const QString& name, const QString& title, const Json& options);
    void transactionRows(const Json& options, const QString& where, const QVariantList& bindings, ReportDocument* document);
    // Totals over the fiscal turnover of the transactions matching `where`.
    Json totals(const QString& where, const QVariantList& bindings);
    Json period();
    double cash();
};

} // namespace mwsim
