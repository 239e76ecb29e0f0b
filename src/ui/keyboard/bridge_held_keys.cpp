#include "keyboard/bridge_held_keys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The bridge waits this long for the registry before it hands every key on; a window it held keys
// for longer ago has had them.
constexpr qint64 kLongestHoldMs = 1000;
// How soon a window kept for its keys tries to go again.
constexpr int kDeleteRetryMs = 50;

// The bridge's copy: the platform's scan code, no time.
bool isBridgeCopy(const QKeyEvent* key, bool spontaneous)
{
    return !spontaneous && key->nativeScanCode() && key->timestamp() == 0;
}

} // namespace

BridgeHeldKeys::BridgeHeldKeys(QObject* parent)
    : QObject(parent)
{
}

void BridgeHeldKeys::noteAtWindow(const QWindow* window, const QKeyEvent* key, bool spontaneous)
{
    if (key->type() != QEvent::KeyPress && key->type() != QEvent::KeyRelease)
        return;
    if (isBridgeCopy(key, spontaneous)) {
        m_copiesSeen = true;
        if (auto held = m_held.find(window); held != m_held.end() && --held->keys <= 0)
            m_held.erase(held);
        return;
    }
    if (!spontaneous)
        return;
    if (key->type() == QEvent::KeyPress)
        m_pressAwaited = true;
    if (holdsPresses()) {
        Held& held = m_held[window];
        ++held.keys;
        held.since.start();
    }
}

void BridgeHeldKeys::notePressAtControl(bool spontaneous)
{
    if (spontaneous) {
        m_pressAwaited = false;
        m_copiesSeen = false;
    }
}

bool BridgeHeldKeys::holdsKeysFor(const QWindow* window) const
{
    const auto held = m_held.constFind(window);
    return held != m_held.cend() && held->keys > 0 && !held->since.hasExpired(kLongestHoldMs);
}

bool BridgeHeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::DeferredDelete || m_held.isEmpty())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow() || !holdsKeysFor(widget->windowHandle()))
        return false;
    QTimer::singleShot(kDeleteRetryMs, widget, [widget] { widget->deleteLater(); });
    return true;
}
