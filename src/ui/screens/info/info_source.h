#pragma once

#include "models/internal/internal_status.h"
#include "models/lpfr/status.h"
#include "utils/json.h"
#include "utils/or_error.h"
#include "utils/ws_status_values.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// What the info screen reads from outside itself: the middleware's device record, debug values,
// settings and the fiscal processor's status, and the status channel's live values (which it
// also updates with what it read). middleware() wires the real services; tests pass fakes.
struct InfoSource {
    std::function<QCoro::Task<Json>()> getDevice;
    std::function<QCoro::Task<Json>()> getDebugInfo;
    std::function<QCoro::Task<Status>()> getStatus;
    std::function<QCoro::Task<std::optional<InternalStatus>>()> getInternalStatus;
    std::function<QCoro::Task<OrError<Json>>()> getSettings;

    std::function<WsStatusValues()> wsValues;
    std::function<void(int)> setSyncQueueSize;
    std::function<void(double)> setSecureElementAmountSum;
    // The object whose changed() signal says the live values moved.
    std::function<QObject*()> wsNotifier;

    static InfoSource middleware();
};
