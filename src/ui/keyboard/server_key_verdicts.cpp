#include "keyboard/server_key_verdicts.h"

namespace {

// Bounded: the presses of a key held long in a blocked window are never asked for.
constexpr qsizetype kKeptPresses = 64;
// No server repeats a key sooner than this after it went down: the delay before the first repeat is
// hundreds of milliseconds everywhere (660 by default).
constexpr quint32 kShortestRepeatDelayMs = 200;
// Nor repeats it faster than a hundred times a second.
constexpr quint32 kShortestRepeatIntervalMs = 10;

// Server times wrap around after some 49 days.
bool isEarlier(quint32 time, quint32 than)
{
    return qint32(time - than) < 0;
}

} // namespace

void ServerKeyVerdicts::read(bool press, quint32 scanCode, quint32 time)
{
    if (press) {
        QList<Press>& presses = m_presses[scanCode];
        if (presses.size() >= kKeptPresses)
            presses.removeFirst();
        const Press read { time, isRepeatPair(scanCode, time) };
        presses << read;
        m_lastPress.insert(scanCode, read);
        m_down.insert(scanCode);
    } else {
        m_down.remove(scanCode);
    }
    m_lastWasRelease = !press;
    m_lastCode = scanCode;
    m_lastTime = time;
}

std::optional<bool> ServerKeyVerdicts::verdict(quint32 scanCode, quint32 time)
{
    const auto found = m_presses.find(scanCode);
    if (found == m_presses.end())
        return std::nullopt;
    QList<Press>& presses = *found;
    while (!presses.isEmpty() && isEarlier(presses.first().time, time))
        presses.removeFirst();
    if (presses.isEmpty() || presses.first().time != time)
        return std::nullopt;
    // Kept: the press's override and the press itself ask in turn.
    return presses.first().repeat;
}

bool ServerKeyVerdicts::isRepeatPair(quint32 scanCode, quint32 time) const
{
    if (!m_lastWasRelease || m_lastCode != scanCode || m_lastTime != time)
        return false;
    const auto last = m_lastPress.constFind(scanCode);
    if (last == m_lastPress.cend())
        return false;
    return time - last->time >= (last->repeat ? kShortestRepeatIntervalMs : kShortestRepeatDelayMs);
}
