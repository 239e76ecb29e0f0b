#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>

// The faults the soak switches on, one per sale, and the order it draws them in.
enum class SoakFault {
    none,
    lateSigning, // the submission is held past the client's time-out, then signed
    failedWithFiscalAnswer, // 500 that carries the fiscal answer (signed, printing failed)
    failedWithoutFiscalAnswer, // 503 with an error record, nothing signed
    unreadable, // 502 with a text body, nothing signed
    unreadableAfterSigning, // signed, then a 200 whose body is not JSON
    dropped, // the connection closes (twice, so Qt's own repeat fails too), nothing signed
    droppedAfterSigning, // signed, then the connection closes
    refusedConnection, // nothing listens where the middleware should be
    webSocketDropped, // the status channel drops while the submission is under way
    restart, // the middleware restarts, its database kept, while it holds the submission
    pinRequired, // the secure element wants its PIN
    printerNotReady,
};

namespace soak {

inline constexpr int kFaultKinds = int(SoakFault::printerNotReady) + 1;

QString faultName(SoakFault fault);

// Draws the fault of each sale from a seeded generator: every kind once (in a shuffled order)
// before any is drawn at random, so that even a short schedule meets all of them.
class FaultPlan {
public:
    explicit FaultPlan(QRandomGenerator& random);

    SoakFault next();

private:
    QRandomGenerator& m_random;
    QList<SoakFault> m_firstRound;
};

} // namespace soak
