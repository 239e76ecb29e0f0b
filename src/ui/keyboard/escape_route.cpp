#include "keyboard/escape_route.h"

#include "keyboard/calendar_typing.h"
#include "keyboard/keyboard.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/overlay_route.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace {

Q_LOGGING_CATEGORY(lcEscape, "esir.escape", QtInfoMsg)

// True while the route hands Escape on to a control that closes an editor of its own by it.
bool handingOn = false;

// What a widget does with Escape: a child object, so that it dies with the widget.
class EscapeHandler : public QObject {
public:
    EscapeHandler(QWidget* widget, std::function<bool()> handler)
        : QObject(widget)
        , run(std::move(handler))
    {
    }

    std::function<bool()> run;
};

EscapeHandler* handlerOf(const QWidget* widget)
{
    // Not findChild: without a meta-object of its own, every child would pass for a handler.
    for (QObject* child : widget->children()) {
        if (auto* handler = dynamic_cast<EscapeHandler*>(child); handler && handler->run)
            return handler;
    }
    return nullptr;
}

// Inside a window that is a pop-up, shown or just closed.
bool isInPopup(const QWidget* widget)
{
    return widget->window()->windowType() == Qt::Popup;
}

// Closes the pop-up `popup`; a pick list's list through its box, so that the box hears of it.
void closePopup(QWidget* popup)
{
    if (!popup->isVisible())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
        combo->hidePopup();
    else
        popup->close();
}

QCalendarWidget* calendarHolding(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(w))
            return calendar;
    }
    return nullptr;
}

// A calendar's own editors, the date typed on its days and the year's spin box over its button,
// are the innermost layer inside it: Escape closes the open one alone, as the calendar does with
// the key (the days' view drops the typed date, the calendar puts the year back), and the keyboard
// stays on the calendar with the days picked so far.
bool closeCalendarEditor(QWidget* focus)
{
    QCalendarWidget* calendar = calendarHolding(focus);
    if (!calendar)
        return false;
    QWidget* receiver = nullptr;
    if (calendar_typing::showsTypedDate(calendar))
        receiver = calendar->findChild<QAbstractItemView*>();
    else if (auto* year = calendar->findChild<QSpinBox*>(); year && year->isVisible())
        receiver = calendar;
    if (!receiver)
        return false;
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    {
        const QScopedValueRollback<bool> handing(handingOn, true);
        QCoreApplication::sendEvent(receiver, &cancel);
    }
    // The year's spin box hides with the keyboard still on it.
    if (!calendar->isAncestorOf(QApplication::focusWidget()) || !QApplication::focusWidget()->isVisible())
        calendar->setFocus(Qt::OtherFocusReason);
    return true;
}

bool isEscape(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) && modifiers == Qt::NoModifier;
}

// The navigator whose pages or overlays hold `widget`; none outside the application's windows.
Navigator* navigatorHolding(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return navigator;
    }
    return nullptr;
}

// How `widget` shows as a layer of its own, if it does: as an overlay's content, a page of the
// wide layout's pane, or the current page of a navigator.
enum class LayerKind { none, overlay, pane, page };

LayerKind layerKindOf(const QWidget* widget)
{
    if (auto* route = qobject_cast<OverlayRoute*>(widget->parentWidget()); route && route->content() == widget)
        return LayerKind::overlay;
    const AdaptiveLayoutRoute& pane = AdaptiveLayoutRoute::instance();
    if (pane.isLarge()) {
        for (const LargeRouteData& entry : pane.history()) {
            if (entry.page == widget)
                return LayerKind::pane;
        }
    }
    const Navigator* navigator = navigatorHolding(widget);
    return navigator && navigator->currentPage() == widget ? LayerKind::page : LayerKind::none;
}

// Closes `widget` when it is a layer of one of the mechanisms that show things; a navigator's
// first page stays.
bool closeLayer(QWidget* widget)
{
    switch (layerKindOf(widget)) {
    case LayerKind::overlay:
        if (Navigator* navigator = navigatorHolding(widget->parentWidget()))
            return navigator->removeOverlay(widget);
        return false;
    case LayerKind::pane:
        AdaptiveLayoutRoute::instance().pop(widget);
        return true;
    case LayerKind::page:
        if (Navigator* navigator = navigatorHolding(widget); navigator->pageCount() > 1) {
            navigator->pop();
            return true;
        }
        return false;
    case LayerKind::none:
        break;
    }
    return false;
}

// From `from` outwards: the first widget whose handler uses the key, or the first layer, takes it.
bool escapeOutwards(QWidget* from)
{
    // Never past its window: a pop-up or a dialog window of its own is no part of the page below.
    for (QPointer<QWidget> w = from; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A copy runs: the handler may be replaced (or its widget rebuilt) while it runs.
        const std::function<bool()> run = handlerOf(w) ? handlerOf(w)->run : std::function<bool()>();
        if (run && run()) {
            qCDebug(lcEscape) << "taken by the handler of" << w;
            return true;
        }
        if (!w || closeLayer(w)) {
            qCDebug(lcEscape) << "closed" << w;
            return true;
        }
    }
    return false;
}

class EscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || handingOn || !isEscape(key))
            return false;
        // A pop-up (a menu, a pick list's list, a calendar) closes itself on the keys it receives.
        // On X its window has the keyboard: a pick list closes on the key's override, and the
        // press still arrives there after, when no pop-up is open any more. Either way the key was
        // the pop-up's: it never reaches the layers beneath.
        if (isInPopup(widget))
            return false;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // Sent past the pop-up that has the keys: it closes the pop-up, as it would there.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                closePopup(popup);
            key->accept();
            return true;
        }
        // The key travels from where it was sent (the focused control) out to its window: it is
        // taken on its first stop only.
        if (!isFirstStop(key, widget))
            return false;
        // In the windows that show pages, accepting the override keeps any shortcut from taking
        // the key before the press. Elsewhere (a file dialog) only the handlers on the way act.
        if (event->type() == QEvent::ShortcutOverride) {
            if (!navigatorIn(widget->window()))
                return false;
            key->accept();
            return true;
        }
        key->accept();
        // Held down, it closes one thing, not one per repeat.
        if (key->isAutoRepeat())
            return true;
        if (escape_route::escapeFrom(widget))
            return true;
        key->ignore();
        return false;
    }

private:
    // The same event passes the filter once per widget on its way out, each time at a parent of
    // the widget before; a new one has another address, time or type, or starts anew.
    bool isFirstStop(const QKeyEvent* key, QWidget* receiver)
    {
        const bool seen = key == m_last && key->timestamp() == m_lastTimestamp && key->type() == m_lastType
            && m_lastReceiver && receiver->isAncestorOf(m_lastReceiver);
        m_last = key;
        m_lastTimestamp = key->timestamp();
        m_lastType = key->type();
        m_lastReceiver = receiver;
        return !seen;
    }

    static Navigator* navigatorIn(QWidget* window)
    {
        if (!window)
            return nullptr;
        if (auto* navigator = qobject_cast<Navigator*>(window))
            return navigator;
        return window->findChild<Navigator*>();
    }

    // Compared, never read: the event is gone once delivered.
    const QKeyEvent* m_last = nullptr;
    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace

void escape_route::install()
{
    qApp->installEventFilter(new EscapeFilter(qApp));
}

void escape_route::onEscape(QWidget* widget, std::function<bool()> handler)
{
    if (!widget)
        return;
    keyboard::install();
    if (EscapeHandler* old = handlerOf(widget)) {
        old->run = nullptr;
        old->deleteLater();
    }
    new EscapeHandler(widget, std::move(handler));
}

void escape_route::refuse(QWidget* layer)
{
    onEscape(layer, [] { return true; });
}

QWidget* escape_route::layerHolding(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || layerKindOf(w) != LayerKind::none)
            return w;
    }
    return nullptr;
}

bool escape_route::escapeFrom(QWidget* focus)
{
    qCDebug(lcEscape) << "from" << focus;
    if (!focus)
        return false;
    // A pop-up is the innermost layer: it closes alone, whatever lies beneath it.
    if (isInPopup(focus)) {
        closePopup(focus->window());
        return true;
    }
    // Whatever lies on top closes first, also while the keyboard is still beneath it.
    if (Navigator* navigator = navigatorHolding(focus); navigator && navigator->overlayCount() > 0) {
        QWidget* top = navigator->overlays().constLast();
        if (top != focus && !top->isAncestorOf(focus))
            return escapeOutwards(top);
    } else if (!navigator) {
        // The window itself has the keys: its root navigator's top overlay, if any.
        Navigator* root = focus->findChild<Navigator*>();
        if (root && root->overlayCount() > 0)
            return escapeOutwards(root->overlays().constLast());
    }
    if (closeCalendarEditor(focus))
        return true;
    return escapeOutwards(focus);
}
