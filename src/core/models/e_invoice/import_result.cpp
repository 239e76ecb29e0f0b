/*
 * Reads one row of a stock import and turns it into a colour and a message for display. Both
 * results rest on the same two tests in the same order, first failed() and then whether an old
 * quantity exists, so they must be changed together.
 */
#include "models/e_invoice/import_result.h"

#include "models/catalogue/decimal_text.h"
#include "services/translator.h"
#include "utils/rounding.h"

namespace {

// A missing quantity becomes an empty text, so the message is still built, with a blank in its
// place.
QString quantityText(const std::optional<double>& q)
{
    return q ? rounding::shortestText(*q) : QString();
}

} // namespace

std::optional<ImportResult> ImportResult::fromJson(const Json& map)
{
    if (map.is_null())
        return std::nullopt;
    json::expectObject(map);
    ImportResult r;
    r.status = json::optString(map, "status");
    r.articleName = json::optString(map, "articleName");
    r.uom = json::optString(map, "uom");
    r.oldQuantity = json::decimalFromText(json::field(map, "oldQuantity"));
    r.newQuantity = json::decimalFromText(json::field(map, "newQuantity"));
    r.invoiceQuantity = json::decimalFromText(json::field(map, "invoiceQuantity"));
    r.error = json::optString(map, "error");
    return r;
}

// A row without a status does not count as failed.
bool ImportResult::failed() const
{
    return status && status->compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
}

QColor ImportResult::color() const
{
    if (failed())
        return QColor::fromRgba(0xFFF44336);
    // Tested after the failure, since a failed row may lack the old quantity as well. An old
    // quantity of 0 is present and so counts as already in stock.
    if (!oldQuantity)
        return QColor::fromRgba(0xFFFF9800);
    return QColor::fromRgba(0xFF4CAF50);
}

QString ImportResult::addOrUpdate() const
{
    if (failed())
        return error.value_or(QString());
    if (!oldQuantity)
        return translate(
            QStringLiteral("newToStock"), { { QStringLiteral("p"), quantityText(invoiceQuantity) } });
    // With 5 in stock and 3 on the e-invoice, p is 3, p1 is 5 and p2 is the new quantity from the
    // answer, such as 8; it is not added up here.
    return translate(QStringLiteral("addToStock"),
        { { QStringLiteral("p"), quantityText(invoiceQuantity) },
            { QStringLiteral("p1"), quantityText(oldQuantity) },
            { QStringLiteral("p2"), quantityText(newQuantity) } });
}
