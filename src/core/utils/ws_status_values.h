#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The status values that the middleware pushes over the status channel, and how one frame
// {"type": name, "data": value} changes them. Screens read them for the navigation badges, the
// fiscal status dot, the info screen and the e-invoice tabs.
struct WsStatusValues {
    int warningsCount = 0;
    int criticalsCount = 0;
    int informationsCount = 0;
    // The last "AlertsUpdate" frame, whole: the info screen shows its entries.
    Json lastWsMessage = initialAlertsMessage();
    int purchaseInvoicesUnreadCount = 0;
    double secureElementAmountSum = 0;
    int taxCoreQueueSize = 0;
    int syncQueueSize = 0;
    // "Stopped", "Failed", "SmartCardNotPresent", "PinRequired", "RunningOffline"...; "" unknown.
    QString lpfrState;
    // None until the middleware said; the info screen then uses its settings value.
    std::optional<bool> vpfrModeEnabled;

    static Json initialAlertsMessage();

    // Applies one frame. Answers false, changing nothing, when the frame is dropped: not a JSON
    // object, or a known type whose data is of another kind than that type carries (a number
    // where a text is expected). A frame of an unknown type changes nothing and answers true.
    bool applyFrame(const QByteArray& frameText);
};
