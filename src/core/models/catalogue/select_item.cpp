/*
 * Writes pick-list entries as JSON with capitalised keys, and as a text for display.
 */
#include "models/catalogue/select_item.h"

Json SelectItem::toJson() const
{
    Json out = Json::object();
    out["Key"] = key;
    out["Text"] = json::text(text);
    out["HiddenText"] = json::text(hiddenText);
    return out;
}

QString SelectItem::toString() const
{
    // The blank is added even when the text is missing, so key "7" alone gives "7 ".
    return key + QLatin1Char(' ') + text.value_or(QString());
}
