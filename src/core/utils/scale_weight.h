#pragma once

#include <QCoroTask>

#include <optional>

// The weight on the scale behind the middleware, for every screen that weighs.
namespace scale_weight {

// The "weight" the scale reads now; none when the read fails in any way (an error record, an
// answer that is not JSON, no connection) or the answer holds no weight. Never throws: a tap that
// weighs goes on without a weight.
QCoro::Task<std::optional<double>> read();

} // namespace scale_weight
