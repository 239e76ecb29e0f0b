#pragma once

#include "models/internal/internal_status.h"
#include "models/lpfr/status.h"
#include "models/lpfr/verify_pin_response.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The fiscal processor's state and PIN check. The middleware relays these requests to the
// processor its settings name ("lpfrUrl") and answers with the processor's own answer. 60 s each.
class LpfrUtils {
public:
    // The code of the local answer when the PIN check got no answer from the processor.
    static constexpr const char* kNoAnswerCode = "9999";

    // The base address: the middleware's, taken on first use and kept.
    static QString apiUrl();
    // Forgets the kept address (tests).
    static void resetApiUrl();

    // GET "status". Throws ErrorException on a failure answer.
    static QCoro::Task<Status> getStatus();
    // GET "status/internal". Null on a failure answer and on a body that is not that record.
    static QCoro::Task<std::optional<InternalStatus>> getInternalStatus();
    // POST "pin/internal" {"pin": pin}: the processor's answer ("0100" accepted) when the status is
    // exactly 200. Otherwise, a time-out and a lost connection included, the local answer
    // {"statusCode": "9999", "secureElementStatusCode": <the HTTP status>}: never throws for a
    // failure answer, so the PIN screen always has a code to show.
    static QCoro::Task<VerifyPinResponse> verifyPin(QString pin);
    // GET "attention": whether the processor answers, exactly 200.
    static QCoro::Task<bool> getAttention();
};
