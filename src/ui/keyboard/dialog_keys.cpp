/*
 * Turns Enter on a card and its registered controls into one action, and hands Escape to the
 * escape route. One event filter serves them all: a press records the key and the focused widget,
 * and only a release that matches both acts. Without an Enter handler, Enter passes through
 * untouched.
 */
#include "keyboard/dialog_keys.h"

#include "keyboard/escape_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

DialogKeys::DialogKeys(QWidget* card, std::function<void()> onEnter, std::function<void()> onEscape)
    : QObject(card)
    , m_card(card)
    , m_onEnter(std::move(onEnter))
{
    card->installEventFilter(this);
    setOnEscape(std::move(onEscape));
}

void DialogKeys::setOnEscape(std::function<void()> onEscape)
{
    // An empty function leaves an earlier handler in place.
    if (!onEscape)
        return;
    // True tells the route the key was used, so Escape goes no further out than the card.
    escape_route::onEscape(m_card, [onEscape = std::move(onEscape)] {
        onEscape();
        return true;
    });
}

void DialogKeys::takeEnterOf(QWidget* control, std::function<bool()> busy)
{
    if (!control)
        return;
    m_controls.insert(control, std::move(busy));
    control->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto control = m_controls.constFind(watched);
    if (watched != m_card && control == m_controls.cend())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key->key()) || !m_onEnter)
        return false;
    // Only the press is asked about. A busy one is not recorded, so with no earlier press pending
    // its release fails the comparison below and is swallowed.
    if (control != m_controls.cend() && event->type() == QEvent::KeyPress && *control && (*control)())
        return false;
    key->accept();
    if (key->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        // The two keys stay distinct: a press of Key_Return is not completed by a release of
        // Key_Enter.
        m_pressedKey = key->key();
        m_pressedOn = QApplication::focusWidget();
        return true;
    }
    // The press ended an editor of its own and the keyboard moved on (a calendar's year box): the
    // release belongs to no one.
    if (m_pressedKey != key->key() || m_pressedOn != QApplication::focusWidget())
        return true;
    // Cleared before acting, so another release without a new press does nothing.
    m_pressedKey = 0;
    // A button that holds the focus is the one the cashier chose with Tab.
    QWidget* focus = m_card->focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button && m_card->isAncestorOf(button) && button->isEnabled() && button->isVisible()) {
        button->click();
        return true;
    }
    m_onEnter();
    return true;
}
