#include "screens/settings/settings_read.h"

#include "models/errors/error_exception.h"
#include "utils/pos_mw_utils.h"

namespace settings_read {

QCoro::Task<OrError<Json>> load()
{
    try {
        OrError<Json> answer = co_await PosMwUtils::getSettings();
        if (const Json* map = std::get_if<Json>(&answer); map && !map->is_object()) {
            ErrorResponse record;
            record.message = QStringLiteral("the settings are not a map");
            co_return record;
        }
        co_return answer;
    } catch (const ErrorException& error) {
        co_return error.errorResponse();
    } catch (const std::exception& error) {
        ErrorResponse record;
        record.message = QString::fromUtf8(error.what());
        co_return record;
    } catch (...) {
        ErrorResponse record;
        record.message = QStringLiteral("unknown failure");
        co_return record;
    }
}

QString failureText(const ErrorResponse& error)
{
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
