#include "keyboard/tool_button_keys.h"


#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QToolButton>

#include <typeinfo>

namespace {

bool isEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A button that has the keyboard, can be pressed and does not answer Enter itself: a tool button,
// or a plain push button that is not a default one (those click on Enter already; a subclass such
// as the print button holds Enter for its long press).
QAbstractButton* servedButton(QObject* watched)
{
    QAbstractButton* button = qobject_cast<QToolButton*>(watched);
    if (!button) {
        auto* push = qobject_cast<QPushButton*>(watched);
        if (push && typeid(*push) == typeid(QPushButton) && !push->autoDefault() && !push->isDefault())
            button = push;
    }
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return nullptr;
    return button;
}

} // namespace

ToolButtonKeys::ToolButtonKeys(QObject* parent)
    : QObject(parent)
{
}

void ToolButtonKeys::install()
{
    qApp->installEventFilter(new ToolButtonKeys(qApp));
    // Some platforms let Tab stop at text fields and lists only, skipping the icon buttons (the
    // navigation among them): a cashier without a mouse must reach them all.
    QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusAllControls);
}

bool ToolButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key))
        return false;
    QAbstractButton* button = servedButton(watched);
    if (!button)
        return false;
    key->accept();
    if (key->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        m_pressed = button;
        return true;
    }
    if (m_pressed != button)
        return true;
    m_pressed = nullptr;
    auto* tool = qobject_cast<QToolButton*>(button);
    if (QMenu* menu = tool ? tool->menu() : nullptr; menu && tool->popupMode() != QToolButton::DelayedPopup) {
        // Opened without waiting for it: the menu reports its choice through its actions.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        return true;
    }
    button->click();
    return true;
}
