#include "keyboard/focus_return.h"

#include "keyboard/current_item_focus.h"
#include "keyboard/first_focus.h"
#include "keyboard/focus_guard.h"
#include "keyboard/held_keys.h"
#include "utils/navigator.h"

#include <QApplication>
#include <QInputEvent>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace {

// The last control disabled while it held the keyboard, and where Qt moved the keyboard then.
QPointer<QWidget> displacedFrom;
QPointer<QWidget> displacedTo;
// The widget that the last press of a pointer (mouse, pen or finger) reached first, then its
// parents up to its window; none once a key is pressed after it. A press may make the widget
// anew (the rail's arrow rebuilds the rail's end): the nearest of its parents still there then
// stands for it.
QList<QPointer<QWidget>> pointerPressed;

QWidget* pressedLast()
{
    for (const QPointer<QWidget>& widget : std::as_const(pointerPressed)) {
        if (widget)
            return widget;
    }
    return nullptr;
}

// Notes where each press lands as it passes; it takes no event.
class PressWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // A second press soon after the first reaches widgets as a double click.
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: {
            // A press that the widget under the pointer ignores passes on to its parents, as the
            // same event: the first widget is the one pressed.
            const auto* press = static_cast<const QInputEvent*>(event);
            if (press == m_lastPress && press->timestamp() == m_lastTimestamp)
                break;
            m_lastPress = press;
            m_lastTimestamp = press->timestamp();
            pointerPressed.clear();
            for (QWidget* w = qobject_cast<QWidget*>(watched); w; w = w->isWindow() ? nullptr : w->parentWidget())
                pointerPressed.append(w);
            break;
        }
        // A key that a shortcut takes is seen only as its override.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            pointerPressed.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Compared, never read: the event is gone once delivered.
    const QInputEvent* m_lastPress = nullptr;
    quint64 m_lastTimestamp = 0;
};

// Where the keyboard was given back last (a layer closed, or opened), and whether the cashier has
// moved it on since by a key or a pointer.
QPointer<QWidget> givenTo;
bool movedOnSince = false;

void noteGivenBack(QWidget* control)
{
    givenTo = control;
    movedOnSince = false;
}

bool isCashiersMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

bool takesText(const QObject* object)
{
    return object && object->isWidgetType() && static_cast<const QWidget*>(object)->testAttribute(Qt::WA_InputMethodEnabled);
}

// A key that only types, edits or moves the keyboard asks for nothing that could move it later;
// any other (Return, Escape, a function key, a shortcut) may, and what it asks for then is the
// cashier's.
bool asksForSomething(const QKeyEvent* key)
{
    if (held_keys::isModifier(key))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Back:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_Space:
        return !takesText(QApplication::focusWidget());
    default:
        break;
    }
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
        return true;
    for (const QKeySequence::StandardKey edit : { QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
             QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo }) {
        if (key->matches(edit))
            return false;
    }
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The keyboard moves only by the cashier's keys and by what they asked for. What closed may give
// the keyboard back more than once, the last time late: a sheet deleted once the event loop comes
// round (and the coroutine that awaited it, resumed then) puts it back on its opener after keys
// typed meanwhile have already moved it on, and the rest of them would land on the opener. Such a
// give-back, onto the control the keyboard was given back to, after the cashier moved it on by
// Tab, Shift+Tab or a pointer, is undone at once: the keyboard stays where the keys put it. A key
// that asks for something, or a press on what takes no text, ends the watch: where the keyboard
// goes next is what that key asked for.
class GiveBackKeeper : public QObject {
public:
    explicit GiveBackKeeper(QObject* parent)
        : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            const Qt::FocusReason reason = std::exchange(m_reason, Qt::NoFocusReason);
            m_current = now;
            if (!m_undoing && givenTo && now && isCashiersMove(reason))
                movedOnSince = now != givenTo;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!watched->isWidgetType())
                break;
            m_reason = static_cast<QFocusEvent*>(event)->reason();
            if (watched == givenTo && isLateGiveBack(static_cast<QWidget*>(watched))) {
                stayOn(m_current);
                // The control pulled away never had the keyboard for the keys that follow.
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // Whether or not the keyboard has moved yet: where it goes from here (Return walking
            // on to the next field, say) is what the key asked for.
            if (asksForSomething(static_cast<QKeyEvent*>(event)))
                givenTo = nullptr;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // The window sees the press before the control under the pointer.
            if (movedOnSince && watched->isWidgetType() && !takesText(watched))
                givenTo = nullptr;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isLateGiveBack(const QWidget* control) const
    {
        return !m_undoing && movedOnSince && m_reason == Qt::OtherFocusReason && m_current && m_current != control
            && focus_return::canTake(m_current) && focus_guard::isRest(m_current) && m_current->window() == control->window();
    }

    void stayOn(QWidget* control)
    {
        const QPointer<QWidget> stay(control);
        {
            const QScopedValueRollback<bool> undoing(m_undoing, true);
            control->setFocus(Qt::OtherFocusReason);
        }
        // The give-back still tells a screen reader of its control once this returns: the reader
        // hears the one that kept the keyboard last.
        QTimer::singleShot(0, this, [stay] {
            if (stay && stay->hasFocus())
                current_item_focus::announce(stay);
        });
    }

    Qt::FocusReason m_reason = Qt::NoFocusReason;
    QPointer<QWidget> m_current;
    bool m_undoing = false;
};

bool isPopup(const QObject* object)
{
    return object->isWidgetType() && static_cast<const QWidget*>(object)->windowType() == Qt::Popup;
}

// A menu or pick list that closes gives the keyboard back to the control beneath, most often the
// one that had it before it opened: Qt then only sends that control a FocusIn, and a screen reader,
// told of no focus, stays on the closed pop-up's item. The control is announced as focused again,
// once the pop-up has said it closed.
class PopupCloseAnnouncer : public QObject {
public:
    explicit PopupCloseAnnouncer(QObject* parent)
        : QObject(parent)
    {
        // Qt announces a control that gets the keyboard by setFocus (a pick list's owner, taking it
        // back from the list): that one is not announced twice.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { m_announced = now; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && isPopup(watched)) {
            m_announced = nullptr;
        } else if (event->type() == QEvent::Hide && isPopup(watched) && !QApplication::activePopupWidget()) {
            // Qt has handed the keyboard back by the time the last pop-up's Hide arrives.
            m_pending = QApplication::focusWidget();
            noteGivenBack(m_pending);
            QTimer::singleShot(0, this, &PopupCloseAnnouncer::announce);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void announce()
    {
        QWidget* control = std::exchange(m_pending, nullptr);
        // Moved on meanwhile by setFocus (what an entry opened), which Qt announces itself.
        if (!control || control == m_announced || QApplication::activePopupWidget() || !control->isVisible()
            || control->window()->focusWidget() != control)
            return;
        m_announced = control;
        current_item_focus::announce(control);
    }

    QPointer<QWidget> m_announced;
    QPointer<QWidget> m_pending;
};

} // namespace

void focus_return::install()
{
    qApp->installEventFilter(new PressWatcher(qApp));
    qApp->installEventFilter(new PopupCloseAnnouncer(qApp));
    qApp->installEventFilter(new GiveBackKeeper(qApp));
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (old && !old->isEnabled()) {
            // Where the control it moved to is disabled in turn (the form's other buttons), the
            // first one still stands for the opener.
            if (!displacedFrom || displacedFrom->isEnabled() || old != displacedTo)
                displacedFrom = old;
            displacedTo = now;
        } else if (now != displacedTo) {
            displacedFrom = nullptr;
            displacedTo = nullptr;
        }
    });
}

QWidget* focus_return::opener()
{
    QWidget* focused = QApplication::focusWidget();
    if (displacedFrom && focused == displacedTo)
        return displacedFrom;
    // A menu or pick list that has the keyboard (as it has on X while its entry is chosen) is
    // gone when what its entry opened closes: the control it dropped from stands for it.
    if (focused && focused->window()->windowType() == Qt::Popup) {
        if (QWidget* from = focused->window()->parentWidget())
            return from->window()->focusWidget();
    }
    return focused;
}

bool focus_return::tappedLast(const QWidget* control)
{
    const QWidget* pressed = pressedLast();
    return control && pressed && (control == pressed || control->isAncestorOf(pressed));
}

bool focus_return::canTake(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
}

bool focus_return::focusFirstStop(QWidget* container, Qt::FocusReason reason)
{
    if (!container || !container->isVisible())
        return false;
    // A container names its first control through its focus proxy; one that has gone or hides
    // makes way for the first Tab stop. A proxy that is itself only a frame (a sheet's panel)
    // hands on to its own first stop.
    QWidget* control = container->focusProxy();
    while (control && control->focusProxy())
        control = control->focusProxy();
    if (control && control->focusPolicy() == Qt::NoFocus)
        control = firstTabbableChild(control);
    if (!control || !control->isVisible() || !control->isEnabled())
        control = firstTabbableChild(container);
    if (!control)
        return false;
    control->setFocus(reason);
    return true;
}

namespace {

// The keyboard to the opener, else to the first stop around it (see restore()).
bool giveBack(QWidget* opener, QWidget* beneath)
{
    if (focus_return::canTake(opener) && (!beneath || beneath == opener || beneath->isAncestorOf(opener))) {
        opener->setFocus(Qt::OtherFocusReason);
        // Qt may have moved the keyboard here already, off a control disabled meanwhile (a
        // question's confirm): it is here on purpose now, and that control opens nothing more.
        if (opener == displacedTo) {
            displacedFrom = nullptr;
            displacedTo = nullptr;
        }
        return true;
    }
    // An opener that hid or went disabled meanwhile (its work is done): the first stop of the
    // nearest part of the page around it, rather than of the whole page.
    if (opener && beneath && beneath->isAncestorOf(opener)) {
        for (QWidget* w = opener->parentWidget(); w && w != beneath; w = w->parentWidget()) {
            if (w->isVisible() && focus_return::focusFirstStop(w))
                return true;
        }
    }
    return focus_return::focusFirstStop(beneath);
}

} // namespace

bool focus_return::restore(QWidget* opener, QWidget* beneath)
{
    if (!giveBack(opener, beneath))
        return false;
    QWidget* window = beneath ? beneath->window() : opener->window();
    noteGivenBack(window->focusWidget());
    return true;
}

void focus_return::focusWhenShown(QWidget* control)
{
    QTimer::singleShot(0, control, [control] {
        const Navigator* navigator = Navigator::of(control);
        const QList<QWidget*> overlays = navigator ? navigator->overlays() : QList<QWidget*>();
        const QWidget* top = overlays.isEmpty() ? nullptr : overlays.constLast();
        if (!top || top == control || top->isAncestorOf(control))
            control->setFocus(Qt::OtherFocusReason);
    });
}
