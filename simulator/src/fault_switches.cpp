/*
 * Keeps at most one planned failure and one planned delay per path, and hands them out call by
 * call until their counts run out. Planning again for a path replaces the earlier entry, even one
 * for another method. Taking an entry counts it down, so a request should take it once.
 */
#include "fault_switches.h"

namespace mwsim {

void FaultSwitches::failNext(const QString& path, const Failure& failure)
{
    if (failure.remaining <= 0) m_failures.remove(path);
    else m_failures.insert(path, failure);
}

void FaultSwitches::delay(const QString& path, const Delay& delay)
{
    if (delay.milliseconds <= 0 || delay.remaining == 0) {
        m_delays.remove(path);
        return;
    }
    m_delays.insert(path, delay);
}

void FaultSwitches::clear()
{
    m_failures.clear();
    m_delays.clear();
}

std::optional<FaultSwitches::Failure> FaultSwitches::takeFailure(const QString& method, const QString& path)
{
    const auto it = m_failures.find(path);
    if (it == m_failures.end()) return std::nullopt;
    if (!it->method.isEmpty() && it->method.compare(method, Qt::CaseInsensitive) != 0) return std::nullopt;
    // Copied before the countdown, so the caller still sees remaining as 1 on the last planned
    // failure.
    Failure failure = *it;
    if (--it->remaining <= 0) m_failures.erase(it);
    return failure;
}

int FaultSwitches::takeDelay(const QString& method, const QString& path)
{
    const auto it = m_delays.find(path);
    if (it == m_delays.end()) return 0;
    if (!it->method.isEmpty() && it->method.compare(method, Qt::CaseInsensitive) != 0) return 0;
    const int milliseconds = it->milliseconds;
    // A negative count is not touched, so such a delay stays until it is replaced or cleared.
    if (it->remaining > 0 && --it->remaining == 0) m_delays.erase(it);
    return milliseconds;
}

} // namespace mwsim
