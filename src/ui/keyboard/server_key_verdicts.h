#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QtGlobal>

#include <optional>

// The X server's key events, judged as they are read: each press is a repeat of a key held down or
// a new press. The server repeats a held key as a release and a press with one time, back to back:
// the first repeat once the key has been down for the repeat delay, the next ones at the repeat
// interval. Nothing else is a repeat: a scanner typing a run of one digit sends the same pair within
// a few milliseconds of the press before, however busy the machine. The verdicts wait, under each
// press's time, for the events Qt makes of them later.
class ServerKeyVerdicts {
public:
    void read(bool press, quint32 scanCode, quint32 time);

    // Whether the press of the key at `time` repeats a key held down; none when no such press was
    // read. Presses of the key older than it, which Qt never delivered (to a window blocked by a
    // modal dialog, or gone), are let go.
    std::optional<bool> verdict(quint32 scanCode, quint32 time);

    // Whether the key is down, as far as its releases were read.
    bool isDown(quint32 scanCode) const { return m_down.contains(scanCode); }
    // The releases of the keys down may go elsewhere: they are taken for up.
    void forgetDown() { m_down.clear(); }

private:
    struct Press {
        quint32 time = 0;
        bool repeat = false;
    };

    bool isRepeatPair(quint32 scanCode, quint32 time) const;

    QHash<quint32, QList<Press>> m_presses;
    QHash<quint32, Press> m_lastPress;
    QSet<quint32> m_down;
    bool m_lastWasRelease = false;
    quint32 m_lastCode = 0;
    quint32 m_lastTime = 0;
};
