#include "utils/scale_weight.h"

#include "utils/pos_mw_utils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScaleWeight, "esir.scale")

namespace scale_weight {

QCoro::Task<std::optional<double>> read()
{
    OrError<Json> answer;
    try {
        answer = co_await PosMwUtils::getScale();
    } catch (const std::exception& e) {
        // A plain-text or empty body of a failed read cannot be decoded as an error record.
        qCWarning(lcScaleWeight).noquote() << "reading the scale:" << e.what();
        co_return std::nullopt;
    }
    const Json* reading = std::get_if<Json>(&answer);
    if (!reading || !reading->is_object() || !reading->contains("weight") || !(*reading)["weight"].is_number())
        co_return std::nullopt;
    co_return (*reading)["weight"].get<double>();
}

} // namespace scale_weight
