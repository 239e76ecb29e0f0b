#include "keyboard/menu_keyboard_start.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace {

bool canStartOn(const QAction* action)
{
    return action->isVisible() && action->isEnabled() && !action->isSeparator();
}

QAction* startEntry(const QMenu* menu)
{
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries) {
        if (entry->isChecked() && canStartOn(entry))
            return entry;
    }
    for (QAction* entry : entries) {
        if (canStartOn(entry))
            return entry;
    }
    return nullptr;
}

} // namespace

MenuKeyboardStart::MenuKeyboardStart(QObject* parent)
    : QObject(parent)
{
}

void MenuKeyboardStart::install()
{
    qApp->installEventFilter(new MenuKeyboardStart(qApp));
}

bool MenuKeyboardStart::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        m_keyboardLast = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_keyboardLast = false;
        break;
    case QEvent::Show:
        // Shown synchronously inside popup(): an opener that sets an entry itself afterwards wins.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && m_keyboardLast && !menu->activeAction()) {
            if (QAction* entry = startEntry(menu))
                menu->setActiveAction(entry);
        }
        break;
    default:
        break;
    }
    return false;
}
