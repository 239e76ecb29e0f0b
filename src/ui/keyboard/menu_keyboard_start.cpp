/*
 * Notes through one application-wide event filter whether a key or a pointer press came last, and
 * on a menu's Show picks its starting entry if it was a key. Such a menu is recorded with the
 * pointer's position, and while the record stands its mouse moves and leaves are swallowed. A
 * large enough move or the menu's Hide ends the record.
 */
#include "keyboard/menu_keyboard_start.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

bool canStartOn(const QAction* action)
{
    return action->isVisible() && action->isEnabled() && !action->isSeparator();
}

// Two passes, so that a checked entry further down beats an earlier plain one. A checked entry
// that is hidden or disabled is passed over for the first usable one; null when there is none.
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
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && m_keyboardLast)
            start(menu);
        break;
    case QEvent::Hide:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            forget(menu);
        break;
    case QEvent::MouseMove:
    case QEvent::Leave:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return holdsBack(menu, event);
        break;
    default:
        break;
    }
    return false;
}

void MenuKeyboardStart::start(QMenu* menu)
{
    // Shown synchronously inside popup(): an opener that sets an entry itself afterwards wins.
    if (!menu->activeAction()) {
        if (QAction* entry = startEntry(menu))
            menu->setActiveAction(entry);
    }
    // An older record of this menu would be found first by holdsBack(), with a stale pointer
    // position.
    forget(menu);
    m_keyOpened.append({ menu, QCursor::pos() });
}

bool MenuKeyboardStart::holdsBack(QMenu* menu, const QEvent* event)
{
    const auto opened = std::find_if(m_keyOpened.cbegin(), m_keyOpened.cend(),
        [menu](const KeyOpened& entry) { return entry.menu == menu; });
    if (opened == m_keyOpened.cend())
        return false;
    if (event->type() == QEvent::Leave)
        return true;
    const QPoint at = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
    // The distance is horizontal plus vertical, and the limit itself still holds: with a drag
    // distance of 10, a move of 6 and 4 is held, 6 and 5 lets go.
    if ((at - opened->pointer).manhattanLength() <= QApplication::startDragDistance())
        return true;
    // Moved by a hand: the menu follows the pointer from here on.
    forget(menu);
    return false;
}

void MenuKeyboardStart::forget(const QMenu* menu)
{
    // Records of menus destroyed meanwhile, whose pointer has gone null, are dropped along the
    // way.
    m_keyOpened.removeIf([menu](const KeyOpened& entry) { return !entry.menu || entry.menu == menu; });
}
