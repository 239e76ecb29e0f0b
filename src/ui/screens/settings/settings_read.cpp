/*
 * Fetches the middleware settings map and turns whatever goes wrong into an error record, so a
 * form branches on the type of the answer instead of catching. load() passes exceptions through
 * errorRecordOf(); failureText() and text() then make strings for the form out of the record or
 * the map.
 */
#include "screens/settings/settings_read.h"

#include "models/errors/error_exception.h"
#include "utils/pos_mw_utils.h"

namespace settings_read {

QCoro::Task<OrError<Json>> load()
{
    try {
        OrError<Json> answer = co_await PosMwUtils::getSettings();
        // An array, a number or null parses as JSON too, but has no keys to look up, so it becomes
        // an error here.
        if (const Json* map = std::get_if<Json>(&answer); map && !map->is_object()) {
            ErrorResponse record;
            record.message = QStringLiteral("the settings are not a map");
            co_return record;
        }
        co_return answer;
    } catch (...) {
        co_return errorRecordOf(std::current_exception());
    }
}

ErrorResponse errorRecordOf(const std::exception_ptr& failure)
{
    ErrorResponse record;
    try {
        std::rethrow_exception(failure);
    } catch (const ErrorException& error) {
        return error.errorResponse();
    } catch (const std::exception& error) {
        record.message = QString::fromUtf8(error.what());
    } catch (...) {
        record.message = QStringLiteral("unknown failure");
    }
    return record;
}

QString failureText(const ErrorResponse& error)
{
    // A record without a status code shows 0, as in "0 unknown failure".
    return QString::number(error.statusCode.value_or(0)) + QLatin1Char(' ') + error.message;
}

QString text(const Json& map, std::string_view key, const QString& fallback)
{
    if (!map.is_object())
        return fallback;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace settings_read
