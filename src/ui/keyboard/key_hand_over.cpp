#include "keyboard/key_hand_over.h"

#include "keyboard/focus_guard.h"
#include "utils/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcHandOver, "esir.keys.handover", QtInfoMsg)

// A close that has found no control for the keyboard by then hands the keys on to whatever has it.
constexpr int kLongestHandOverMs = 1500;

// A key kept while a layer closes, as it came.
struct KeptKey {
    QEvent::Type type = QEvent::None;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode = 0;
    quint32 virtualKey = 0;
    quint32 nativeModifiers = 0;
    QString text;
    bool autoRepeat = false;
    quint16 count = 1;
    quint32 stamp = 0;
    // Where the keyboard was when it came: its window's control takes it when nothing else has it.
    QPointer<QWidget> window;
};

bool isPopup(const QWidget* widget)
{
    return widget->window()->windowType() == Qt::Popup;
}

// The control a key handed on now goes to: the open pop-up's, else the one with the keyboard.
QWidget* keyboardNow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// The navigator of the window `focus` is in, if it has one.
const Navigator* navigatorOf(const QWidget* focus)
{
    const Navigator* navigator = focus ? Navigator::of(focus) : Navigator::root();
    return navigator && (!focus || navigator->window() == focus->window()) ? navigator : nullptr;
}

// A wait shows over the layer that holds the keyboard (the loading spinner): what the closing key
// asked for is under way, and the keyboard rests where that leads once it is done.
bool waitShows()
{
    const Navigator* navigator = navigatorOf(QApplication::focusWidget());
    if (!navigator)
        return false;
    const QList<QWidget*> overlays = navigator->overlays();
    return !overlays.isEmpty() && overlays.constLast() != navigator->keyboardLayer();
}

// The keyboard rests again: on a control a screen reader can name, shown and enabled, in the active
// window, inside the layer on top where the window has layers, with no wait over it; or an open
// pop-up has it.
bool keyboardRests()
{
    if (QApplication::activePopupWidget())
        return true;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->window()->isActiveWindow() || !focus_guard::isRest(focus) || waitShows())
        return false;
    const Navigator* navigator = navigatorOf(focus);
    const QWidget* layer = navigator ? navigator->keyboardLayer() : nullptr;
    return !layer || layer == focus || layer->isAncestorOf(focus);
}

class HandOver : public QObject {
public:
    explicit HandOver(QObject* parent)
        : QObject(parent)
    {
        m_look.setSingleShot(true);
        m_look.setInterval(0);
        connect(&m_look, &QTimer::timeout, this, &HandOver::look);
        m_turnEnd.setSingleShot(true);
        m_turnEnd.setInterval(0);
        connect(&m_turnEnd, &QTimer::timeout, this, [this] { m_inputTurn = false; });
        m_giveUp.setSingleShot(true);
        m_giveUp.setInterval(kLongestHandOverMs);
        connect(&m_giveUp, &QTimer::timeout, this, &HandOver::giveUp);
        connect(qApp, &QApplication::focusChanged, this, [this] {
            if (isHolding())
                lookSoon();
        });
        qApp->installEventFilter(this);
    }

    bool isHolding() const { return m_closing || !m_kept.isEmpty(); }

    bool keep(QKeyEvent* key, const QWidget* receiver, quint32 scanCode, quint32 stamp)
    {
        if (m_handingOn || !scanCode || !isHolding() || isPopup(receiver) || QApplication::activePopupWidget())
            return false;
        key->accept();
        // The press itself comes next and is kept: handed on, it runs its shortcut then.
        if (key->type() == QEvent::ShortcutOverride)
            return true;
        m_kept.append({ key->type(), key->key(), key->modifiers(), scanCode, key->nativeVirtualKey(),
            key->nativeModifiers(), key->text(), key->isAutoRepeat(), quint16(key->count()), stamp, receiver->window() });
        qCDebug(lcHandOver) << "kept" << key->type() << key->key() << "for" << receiver;
        lookSoon();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->nativeScanCode())
                noteInput();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            if (event->spontaneous())
                noteInput();
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:
            if (watched->isWidgetType() && losesKeyboard(static_cast<QWidget*>(watched), event->type()))
                closing();
            break;
        case QEvent::WindowActivate:
            if (isHolding())
                lookSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The control with the keyboard goes with `widget`: hidden with it, or disabled.
    static bool losesKeyboard(const QWidget* widget, QEvent::Type type)
    {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || isPopup(widget))
            return false;
        if (type == QEvent::EnabledChange)
            return widget == focus && !widget->isEnabled();
        return widget == focus || widget->isAncestorOf(focus);
    }

    // A key or a tap is being handled: what closes until the event loop comes round, it closed.
    void noteInput()
    {
        m_inputTurn = true;
        m_turnEnd.start();
    }

    // A close that no key or tap asked for (an answer from the middleware, a timer) starts no hand
    // over; while one runs, it is part of it.
    void closing()
    {
        if (!m_inputTurn && !m_handingOn && !isHolding())
            return;
        qCDebug(lcHandOver) << "closing, the keyboard on" << QApplication::focusWidget();
        if (!m_closing)
            m_giveUp.start();
        m_closing = true;
        lookSoon();
    }

    // Once the event loop comes round: what closed gives the keyboard back in the same turn, or
    // by a call it queued before.
    void lookSoon() { m_look.start(); }

    void look()
    {
        if (keyboardRests())
            handOn();
    }

    // No control has taken the keyboard: the keys go to whatever has it, once a wait is over.
    void giveUp()
    {
        if (waitShows())
            m_giveUp.start();
        else
            handOn();
    }

    void handOn()
    {
        m_closing = false;
        m_giveUp.stop();
        const QScopedValueRollback<bool> handingOn(m_handingOn, true);
        while (!m_kept.isEmpty() && !m_closing) {
            const KeptKey kept = m_kept.takeFirst();
            QWidget* target = keyboardNow();
            if (!target && kept.window)
                target = kept.window->focusWidget() ? kept.window->focusWidget() : kept.window.data();
            if (!target)
                continue;
            QKeyEvent key(kept.type, kept.key, kept.modifiers, kept.scanCode, kept.virtualKey, kept.nativeModifiers,
                          kept.text, kept.autoRepeat, kept.count);
            key.setTimestamp(kept.stamp);
            qCDebug(lcHandOver) << "handed on" << kept.type << kept.key << "to" << target;
            QCoreApplication::sendEvent(target, &key);
        }
        // A key handed on closed a layer in turn: the rest wait for what comes next.
        if (m_closing)
            m_giveUp.start();
    }

    QList<KeptKey> m_kept;
    // A layer has closed with the keyboard, which rests on no control yet.
    bool m_closing = false;
    bool m_handingOn = false;
    // A key or a tap is being handled in this turn of the event loop.
    bool m_inputTurn = false;
    QTimer m_turnEnd;
    QTimer m_look;
    QTimer m_giveUp;
};

QPointer<HandOver> handOver;

} // namespace

void key_hand_over::install()
{
    if (handOver || !qApp)
        return;
    handOver = new HandOver(qApp);
}

bool key_hand_over::keep(QKeyEvent* key, const QWidget* receiver, quint32 scanCode, quint32 stamp)
{
    return handOver && receiver && handOver->keep(key, receiver, scanCode, stamp);
}

bool key_hand_over::isHolding()
{
    return handOver && handOver->isHolding();
}
