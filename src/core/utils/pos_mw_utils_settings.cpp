// Settings-map endpoints of PosMwUtils.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"

namespace {

// Reads and writes the middleware's settings map, either as it is or as the print settings held in
// DeviceData. Writes go through postSettings, and a failed request returns an error record.
// printSettingsFrom and printSettingsBody convert in opposite directions, with texts as lists of
// lines in the map and as one text in DeviceData. A field added to one must be added to the other,
// or reading and writing back would lose it.
const QString kSettings = QStringLiteral("settings");
const QChar kLineBreak = QLatin1Char('\n');

// A settings list of text lines as one text; null when the setting is absent.
Json joinedLines(const Json& settings, std::string_view key)
{
    // The lines "A" and "B" become "A\nB". A present but empty list gives an empty text, not null.
    const std::optional<QStringList> lines = json::optStringList(settings, key);
    return lines ? Json(lines->join(kLineBreak)) : Json();
}

QStringList splitLines(const std::optional<QString>& text)
{
    // Without this check an empty text would split into one empty line instead of no lines. Blank
    // lines inside a text are kept.
    if (!text || text->isEmpty())
        return {};
    return text->split(kLineBreak);
}

QCoro::Task<OrError<bool>> postSettings(Json body)
{
    const HttpResponse response = co_await HttpUtils::postFromApi(PosMwUtils::address(kSettings), std::move(body));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return true;
}

} // namespace

QCoro::Task<OrError<Json>> PosMwUtils::getSettings()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(kSettings));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return mw_answer::map(response);
}

QCoro::Task<OrError<bool>> PosMwUtils::setSettingsFromMap(Json map)
{
    return postSettings(std::move(map));
}

QCoro::Task<OrError<bool>> PosMwUtils::setLpfrUrl(QString url)
{
    // Posts an object with this single key and none of the other settings.
    return postSettings(Json { { "lpfrUrl", url } });
}

QCoro::Task<OrError<bool>> PosMwUtils::setPosName(QString name)
{
    return postSettings(Json { { "posName", name } });
}

QCoro::Task<OrError<DeviceData>> PosMwUtils::getPrintSettings()
{
    // Fetches the same full map as getSettings, then reduces it to the print fields.
    const HttpResponse response = co_await HttpUtils::getFromApi(address(kSettings));
    if (auto error = http_failure::errorRecordIfFailed(response))
        co_return *error;
    co_return printSettingsFrom(mw_answer::map(response));
}

QCoro::Task<OrError<bool>> PosMwUtils::setSettings(std::optional<DeviceData> data)
{
    return postSettings(printSettingsBody(data));
}

DeviceData PosMwUtils::printSettingsFrom(const Json& settings)
{
    // Comes first because the lookups below need an object.
    json::expectObject(settings);
    Json map = Json::object();
    // An absent setting is passed on as null, so each key is present in the map given to fromJson.
    map["receiptHeaderImage"] = settings.value("receiptHeaderImage", Json());
    map["receiptHeaderTextLines"] = joinedLines(settings, "receiptHeaderTextLines");
    map["receiptFooterImage"] = settings.value("receiptFooterImage", Json());
    map["receiptFooterTextLines"] = joinedLines(settings, "receiptFooterTextLines");
    map["receiptDiscountText"] = settings.value("receiptDiscountText", Json());
    // The only key whose name changes; printSettingsBody maps it back.
    map["memoImage"] = settings.value("invoiceMemorandumImageBase64", Json());
    return DeviceData::fromJson(map);
}

Json PosMwUtils::printSettingsBody(const std::optional<DeviceData>& data)
{
    // Missing data is treated as a default DeviceData, so the body has all six keys in either
    // case.
    const DeviceData d = data.value_or(DeviceData {});
    Json body = Json::object();
    // An unset image is sent as an empty text. The memo image below has no such replacement: its
    // optional goes to json::text as it is.
    body["receiptHeaderImage"] = d.headerImage.value_or(QString());
    body["receiptHeaderTextLines"] = json::textList(splitLines(d.headerText));
    body["receiptFooterImage"] = d.footerImage.value_or(QString());
    body["receiptFooterTextLines"] = json::textList(splitLines(d.footerText));
    body["receiptDiscountText"] = d.receiptDiscountText.value_or(QString());
    body["invoiceMemorandumImageBase64"] = json::text(d.memoImage);
    return body;
}
