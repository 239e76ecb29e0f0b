#include "keyboard/bridge_copy_stamps.h"

#include <algorithm>

namespace {

// The bridge hands every key on within a second, answered or not; a press older than this that no
// copy took never gets one.
constexpr qint64 kLongestCopyWaitMs = 2000;
// Bounded, whatever comes.
constexpr qsizetype kMostNoted = 64;

} // namespace

void BridgeCopyStamps::note(quint32 scanCode, quint32 stamp)
{
    QList<Noted>& noted = m_noted[scanCode];
    dropStale(noted);
    if (noted.size() >= kMostNoted)
        noted.removeFirst();
    Noted press { stamp, {} };
    press.since.start();
    noted << press;
}

void BridgeCopyStamps::claim(quint32 scanCode, quint32 stamp)
{
    const auto noted = m_noted.find(scanCode);
    if (noted == m_noted.end())
        return;
    noted->removeIf([stamp](const Noted& press) { return press.stamp == stamp; });
    if (noted->isEmpty())
        m_noted.erase(noted);
}

quint32 BridgeCopyStamps::takeForCopy(quint32 scanCode)
{
    const auto noted = m_noted.find(scanCode);
    if (noted == m_noted.end())
        return 0;
    dropStale(*noted);
    const quint32 stamp = noted->isEmpty() ? 0 : noted->takeFirst().stamp;
    if (noted->isEmpty())
        m_noted.erase(noted);
    return stamp;
}

void BridgeCopyStamps::dropStale(QList<Noted>& noted) const
{
    noted.removeIf([](const Noted& press) { return press.since.hasExpired(kLongestCopyWaitMs); });
}
