#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QtGlobal>

// The server's times of the presses a screen reader's bridge holds back. The bridge's copy of a
// press comes without a time, after the presses before it, so the oldest press of its key that
// reached its window but not its control is the one it stands for. A press Qt dropped on the way
// (a window blocked by a modal dialog) is let go once no bridge would still hold it.
class BridgeCopyStamps {
public:
    // A press from the platform reached its window.
    void note(quint32 scanCode, quint32 stamp);
    // It reached its control itself: no copy will stand for it.
    void claim(quint32 scanCode, quint32 stamp);
    // The time of the press a copy of the key stands for; 0 when none is known.
    quint32 takeForCopy(quint32 scanCode);

private:
    struct Noted {
        quint32 stamp = 0;
        QElapsedTimer since;
    };

    void dropStale(QList<Noted>& noted) const;

    QHash<quint32, QList<Noted>> m_noted;
};
