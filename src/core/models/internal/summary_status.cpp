/*
 * Reads and writes the period summary, delegating each of the four breakdowns to its row type.
 * Text is parsed to an object first, then the fields are read one by one. The totals are taken as
 * sent and are not compared with the sums of the rows.
 */
#include "models/internal/summary_status.h"

namespace {

// Works for a row type with a static fromJson taking a Json value. Unlike json::listOrEmpty, it
// does not turn a missing list into an empty one.
template <class T> QList<T> requireRows(const Json& map, std::string_view key)
{
    return json::requireList<T>(map, key, [](const Json& v) { return T::fromJson(v); });
}

} // namespace

SummaryStatus SummaryStatus::fromJson(const Json& map)
{
    json::expectObject(map);
    // Filled as a local, so a reader that throws halfway leaves the caller with no partly filled
    // summary.
    SummaryStatus s;
    s.startOfPeriod = json::requireDate(map, "startOfPeriod");
    s.total = json::requireNumber(map, "total");
    s.totalByArticle = requireRows<TotalByArticle>(map, "totalByArticle");
    s.totalByCashier = requireRows<TotalByCashier>(map, "totalByCashier");
    s.totalByPaymentType = requireRows<TotalByPaymentType>(map, "totalByPaymentType");
    s.totalByTax = requireRows<TotalByTax>(map, "totalByTax");
    s.totalCash = json::requireNumber(map, "totalCash");
    return s;
}

Json SummaryStatus::toJson() const
{
    Json out = Json::object();
    out["startOfPeriod"] = json::date(startOfPeriod);
    out["total"] = json::number(total);
    out["totalByArticle"] = json::list(totalByArticle);
    out["totalByCashier"] = json::list(totalByCashier);
    out["totalByPaymentType"] = json::list(totalByPaymentType);
    out["totalByTax"] = json::list(totalByTax);
    out["totalCash"] = json::number(totalCash);
    return out;
}

SummaryStatus summaryStatusFromJson(const QByteArray& text)
{
    return SummaryStatus::fromJson(json::parseObject(text));
}
