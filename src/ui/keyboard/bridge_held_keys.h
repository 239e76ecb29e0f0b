#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QKeyEvent;
class QWindow;

// What a screen reader's accessibility bridge holds back. With a client listening, Qt's bridge
// takes each key the platform sends to a window and posts a copy (without a time) to that window
// once the registry has answered; meanwhile the key's override has been sent, and the keys after
// it come in. A copy whose window has gone is dropped, and never freed: a window deleted on close
// right after a key it received (a menu, a dialog) lives on until its keys have come through.
class BridgeHeldKeys : public QObject {
public:
    explicit BridgeHeldKeys(QObject* parent = nullptr);

    // A key as it reaches its window, before the bridge sees it.
    void noteAtWindow(const QWindow* window, const QKeyEvent* key, bool spontaneous);
    // A press as it reaches its control.
    void notePressAtControl(bool spontaneous);

    // Whether the platform's presses reach their controls only later, as the bridge's copies.
    bool holdsPresses() const { return m_copiesSeen || m_pressAwaited; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holdsKeysFor(const QWindow* window) const;

    struct Held {
        int keys = 0;
        QElapsedTimer since;
    };
    QHash<const QWindow*, Held> m_held;
    // A press from the platform has reached its window but not yet its control.
    bool m_pressAwaited = false;
    // The last press reached its control as the bridge's copy.
    bool m_copiesSeen = false;
};
