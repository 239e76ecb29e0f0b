/*
 * Turns a seeded generator into a schedule of faults and gives each fault a readable name. The
 * constructor fills a shuffled queue; next() empties it first and then goes over to random draws.
 * The generator is the caller's, so other draws from it between two calls change what comes next.
 */
#include "soak_faults.h"

#include <utility>

namespace soak {

QString faultName(SoakFault fault)
{
    switch (fault) {
    case SoakFault::none: return QStringLiteral("none");
    case SoakFault::lateSigning: return QStringLiteral("late signing");
    case SoakFault::failedWithFiscalAnswer: return QStringLiteral("5xx with fiscal answer");
    case SoakFault::failedWithoutFiscalAnswer: return QStringLiteral("5xx without fiscal answer");
    case SoakFault::unreadable: return QStringLiteral("unreadable");
    case SoakFault::unreadableAfterSigning: return QStringLiteral("unreadable after signing");
    case SoakFault::dropped: return QStringLiteral("dropped");
    case SoakFault::droppedAfterSigning: return QStringLiteral("dropped after signing");
    case SoakFault::refusedConnection: return QStringLiteral("refused connection");
    case SoakFault::webSocketDropped: return QStringLiteral("WebSocket dropped");
    case SoakFault::restart: return QStringLiteral("restart");
    case SoakFault::pinRequired: return QStringLiteral("PIN required");
    case SoakFault::printerNotReady: return QStringLiteral("printer not ready");
    }
    return QStringLiteral("?");
}

FaultPlan::FaultPlan(QRandomGenerator& random)
    : m_random(random)
{
    // Starts at 1 because 0 is none, so the queue holds the 12 real faults.
    for (int kind = 1; kind < kFaultKinds; ++kind)
        m_firstRound.append(SoakFault(kind));
    // bounded() excludes its limit, hence the + 1: an entry may stay where it is, as an even
    // shuffle needs.
    for (qsizetype i = m_firstRound.size() - 1; i > 0; --i)
        std::swap(m_firstRound[i], m_firstRound[qsizetype(m_random.bounded(int(i) + 1))]);
}

SoakFault FaultPlan::next()
{
    if (!m_firstRound.isEmpty())
        return m_firstRound.takeFirst();
    // About a third of the sales run clean, as on a good day.
    if (m_random.bounded(100) < 30)
        return SoakFault::none;
    // bounded(12) gives 0 to 11, and the added 1 makes that 1 to 12, so none cannot come from
    // here.
    return SoakFault(1 + int(m_random.bounded(kFaultKinds - 1)));
}

} // namespace soak
