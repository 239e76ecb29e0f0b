#pragma once

// A keyboard crawler over the real window on a real X server, its keys sent by the server as a
// keyboard sends them: from a screen it Tabs through every stop, presses each one (Return; a list
// on its current row) and, whatever opens (a navigator
// overlay, a navigator page, a page of the wide layout's pane, a pop-up, a new subtree that takes
// the keyboard), checks the way in and the way out: the keyboard lands on a named control inside,
// that control shows its ring, Escape closes what opened and gives the keyboard back to the stop
// pressed. Then it opens it once more and crawls its stops the same way, a level deeper. The
// entries of a pop-up menu belong to the level of the stop that dropped it, each chosen by Down
// and Return: its action runs once and the key goes no further (the menu does not drop again, one
// layer opens at most, the frame beneath stays unless the action alone closes it). A pick list (a
// drop-down) is opened by Alt+Down after a field of its frame was typed in, moved by an arrow and
// closed by Escape: the list alone closes, its value, the typing and what holds it stay, and the
// keyboard is back on it. Then it is opened again and its item taken by Return (by keypad Enter on
// the second list of a frame): the box has the item and the key does nothing more than the same
// choice made without a key, then the box is set back. Faults are collected, never thrown: a step
// that fails is recorded, what is open is closed directly, and the crawl goes on. In every text
// field it meets, one Return and one keypad Enter act once (support/one_press_fields.h); with keys
// held, also held down, as Escape is on every pick list, menu, calendar editor and file dialog it
// opens (support/held_escape.h). After every layer it closes, the next Return on the control that
// has the keyboard must reach it as a new press and do what one Return does there (open again
// what it opened, drop its menu, on a closed pick list no more than the form's default button),
// also after a key pressed in one window and let go in another (a Return let go in the window it
// opened, an Escape let go beneath the window it closed). A menu of choices keeps its choice on
// Return and takes the next entry on Down, Return. While a screen reader listens and the suite
// watches what it is told (support/focus_told.h), after every choice the first control told has
// the keyboard is the one where it rests. Header-only: it needs the widgets, which only
// the widget suites link.

#include "keyboard/key_judge.h"
#include "screens/settings/devices/device_form.h"
#include "support/crawl_frame_hooks.h"
#include "support/focus_told.h"
#include "support/focus_walk.h"
#include "support/focus_walk_road.h"
#include "support/held_escape.h"
#include "support/one_press_fields.h"
#include "support/one_press_tally.h"
#include "support/x_tools.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/overlay_route.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace keyboard_crawl {

// What may refuse Escape by its nature, by the name the crawl gives it (class and object name):
// closing it would leave a step the cashier must finish. Kept here, in one place.
inline const QStringList& refusesEscape()
{
    static const QStringList names {};
    return names;
}

// Controls never pressed: they end the logged-in session.
inline bool leavesSession(QWidget* stop)
{
    const QString name = stop->objectName();
    if (name == QLatin1String("infoLogout"))
        return true;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
    const QString text = face ? face->text(QAccessible::Name) : QString();
    return text.contains(QStringLiteral("Одјав")) || text.contains(QStringLiteral("Излаз из"));
}

// The accessible name of a stop, else its class.
inline QString nameOf(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<nothing>");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    const QString name = face ? face->text(QAccessible::Name).simplified() : QString();
    if (!name.isEmpty())
        return QLatin1Char('"') + name.left(40) + QLatin1Char('"');
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
}

inline bool inNavigation(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const NavigationRail*>(w) || qobject_cast<const MyNavigation*>(w))
            return true;
    }
    return false;
}

// A stop that deletes ("Обриши ...").
inline bool isDeleting(QWidget* stop)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
    return face && face->text(QAccessible::Name).startsWith(QStringLiteral("Обриши"));
}

// A stop that is switched rather than opened.
inline bool isToggle(QWidget* stop)
{
    if (qobject_cast<SwitchRow*>(stop))
        return true;
    // One of a row of exclusive buttons shows its part as a tab does: pressed, not switched.
    if (auto* button = qobject_cast<QAbstractButton*>(stop); button && button->isCheckable())
        return !button->autoExclusive() && !button->group();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
    return face && face->state().checkable;
}

// What a press opened, and where its stops lie.
struct Opened {
    enum Kind { none, screen, overlay, panePage, navPage, popup, dialog, subtree };
    Kind kind = none;
    QPointer<QWidget> root;
    QPointer<QWidget> scope; // the pane's frame for a pane page (its back button with it), else root
    int menu = -1; // for a screen: the main menu it stands for
    QString name;
    QPointer<QWidget> opener; // the stop pressed
    QString openerName;
};

// What was open before a press: what opened is what is new after it.
struct Snapshot {
    QList<QPointer<QWidget>> overlays;
    QList<QPointer<QWidget>> panePages;
    QList<QPointer<QWidget>> navPages;
    QPointer<QWidget> popup;
    QList<QPointer<QWidget>> shown;
    QPointer<QWidget> focus;
};

// The windows that held the event loop in a loop of their own (Qt's own dialogs do), closed by
// the watchdog of withWatchdog(): the crawl reports them.
inline QStringList& heldLoops()
{
    static QStringList windows;
    return windows;
}

// Runs `step` (a key, an action run directly): a window that answers it with a loop of its own
// is closed after `patienceMs`, so that the crawl goes on.
inline bool withWatchdog(const std::function<bool()>& step, int patienceMs = 1500)
{
    QTimer watchdog;
    watchdog.setInterval(patienceMs);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            heldLoops() << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (QWidget* popup = QApplication::activePopupWidget()) {
            heldLoops() << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
    });
    watchdog.start();
    return step();
}

// A key pressed and released on the X server as a person types, wherever the server's keyboard is,
// under the watchdog. False when the key reached no window of the application.
inline bool tap(esir_test::XKeyboard& keys, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    return withWatchdog([&] { return keys.click(key, modifiers); });
}

// While it lives: the presses of Return and keypad Enter that the key judge let through to the
// control that has the keyboard, new ones and repeats, and the shortcuts they ran instead (a list
// whose Return is its action's shortcut sees no press). It watches the application's keys right
// behind the judge, ahead of the filters that act on Return (a button's, which takes the press
// before the button sees it): a press the judge drops, or takes for a repeat, never counts as new.
class ReturnWatch : public QObject {
public:
    ReturnWatch()
    {
        qApp->installEventFilter(this);
        // The judge goes back ahead of every filter installed since, this one too.
        key_judge::install();
    }
    ~ReturnWatch() override { qApp->removeEventFilter(this); }
    ReturnWatch(const ReturnWatch&) = delete;
    ReturnWatch& operator=(const ReturnWatch&) = delete;

    int fresh = 0;
    int repeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            // A shortcut runs on a press only, a repeat only where its action repeats.
            const QKeySequence sequence = static_cast<QShortcutEvent*>(event)->key();
            if (!sequence.isEmpty() && isReturn(sequence[0].key()))
                ++fresh;
            return false;
        }
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isReturn(key->key()))
            ++(key->isAutoRepeat() ? repeats : fresh);
        return false;
    }

private:
    static bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
};

// What the checks of the next press did: one Return after a layer closed must reach the control
// that has the keyboard as a new press and do there what one Return does.
struct NextPressTally {
    QMap<QString, int> afterClose; // by the layer closed, and by the key that closed it
    // After a key pressed in one window and let go in another: a Return pressed on a stop and let
    // go in the window it opened, or Escape pressed in a window and let go beneath once it closed.
    int afterSplitReturn = 0;
    int afterSplitEscape = 0;
    int pickLists = 0; // closed pick lists pressed (Return and keypad Enter, each once)
    int pickListPresses = 0;
    int choiceMenus = 0; // Return keeping the choice, Down and Return taking the next
    int pickers = 0; // pickers (a date, a time, a range) closed by choosing with Return and keypad Enter
    int keyboardRests = 0; // closes after which the keyboard was found on a named, shown control
    int faults = 0;

    QString summary(int width) const
    {
        QStringList closed;
        int all = afterSplitReturn + afterSplitEscape + pickListPresses;
        for (auto it = afterClose.cbegin(); it != afterClose.cend(); ++it) {
            closed << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
            all += it.value();
        }
        return QStringLiteral("%1 the next press acts: %2 checks (after %3; after a key pressed in one window and let "
                              "go in another: %4 Returns let go in the window they opened, %5 Escapes let go beneath "
                              "the window they closed; %6 presses on %7 closed pick lists); %8 choice menus kept by "
                              "Return and moved by Down, Return; %9 pickers closed by Return and by keypad Enter; "
                              "the keyboard on a named control after %10 closes; %11 faults")
            .arg(width)
            .arg(all)
            .arg(closed.isEmpty() ? QStringLiteral("nothing closed") : closed.join(QStringLiteral(", ")))
            .arg(afterSplitReturn)
            .arg(afterSplitEscape)
            .arg(pickListPresses)
            .arg(pickLists)
            .arg(choiceMenus)
            .arg(pickers)
            .arg(keyboardRests)
            .arg(faults);
    }
};

class Crawler {
public:
    Crawler(focus_walk::WalkRoad& road, int maxLevel, int pressCap)
        : m_road(road)
        , m_maxLevel(maxLevel)
        , m_pressCap(pressCap)
        , m_fields(road.sim, onePress)
        , m_closedLists(road.sim, m_closedListsTally)
    {
    }

    // Keys held down too (Return and keypad Enter in the fields, Escape on the inner layers),
    // about 1.5 s each, with the server's auto-repeat on.
    void holdKeys(bool on)
    {
        m_holdKeys = on;
        m_fields.holdKeys = on;
    }

    QStringList faults;
    QStringList notes; // what was skipped and why
    // Per screen: what opened, by name.
    QMap<QString, QStringList> openedPerScreen;
    // Per screen: the pick lists opened and closed by Escape, by name, each marked with how it went.
    QMap<QString, QStringList> pickListsPerScreen;
    // Per screen: how the keys that take a choice went.
    struct Choices {
        int escaped = 0; // pick lists closed by Escape
        int byReturn = 0; // pick lists whose item Return took
        int byEnter = 0; // pick lists whose item keypad Enter took
        int menuEntries = 0; // menu entries chosen by Return
        int requests = 0; // requests sent by the key that took a pick list's item
        int ownRequests = 0; // requests the choice sends by itself, with or without a key
    };
    QMap<QString, Choices> choicesPerScreen;
    // What the one-press checks did, over every screen.
    OnePressTally onePress;
    // What the checks of the next press did, over every screen.
    NextPressTally nextPress;

    // Empty when the keys can reach the server, else why not.
    QString keysMissing() const { return m_keys.why(); }
    // Keys read from the server that their window, still there, did not take in time.
    int keysUntaken() const { return m_keys.untaken(); }

    // Crawls the main-menu screen `menu`, named `title` in the faults.
    void crawlScreen(int menu, const QString& title)
    {
        m_screen = title;
        m_presses = 0;
        m_setAsideMs = 0;
        // The journal keeps its last 10000 requests: from empty for each screen, so that a request
        // sent shows as a new entry.
        m_road.sim.clearJournal();
        m_clock.start();
        Frame frame;
        frame.level = 0;
        frame.path = QStringLiteral("%1 %2").arg(m_road.window->width()).arg(title);
        frame.reopen = [this, menu]() -> Opened {
            // A full page left over the window (a menu screen of the narrow layout keeps its own).
            closeEverything();
            if (!focus_walk::openMenu(m_road, menu)) {
                // From home, as a cashier starts over.
                navigator()->pushReplacementNamed(QString());
                settle();
                if (!focus_walk::openMenu(m_road, menu))
                    return {};
            }
            settle();
            Opened screen;
            screen.kind = Opened::screen;
            screen.menu = menu;
            screen.root = m_road.window->navigator()->currentPage();
            screen.scope = m_road.window.get();
            screen.name = m_screen;
            return screen;
        };
        frame.opened = frame.reopen();
        if (frame.opened.kind == Opened::none) {
            faults << frame.path + QStringLiteral(": the screen did not open");
            return;
        }
        checkResting(frame.path + QStringLiteral(" (opened by its menu entry)"));
        crawl(frame);
        noteLoneList(frame);
        closeEverything();
    }

private:
    struct Frame {
        Frame* parent = nullptr; // the frame it opened from, which outlives it
        int level = 0;
        QString path;
        Opened opened;
        std::function<Opened()> reopen;
        QList<QPair<QString, int>> tabs; // tab bars switched to a tab other than the first
        int pickLists = 0; // pick lists met, so that the second takes its item by keypad Enter
        // A key that took an item acted beyond the box here: what it did may have been saved, and
        // the rest of the frame's lists are only closed by Escape, not to pile fault on fault.
        bool keysLeaked = false;
    };

    MainWindow* window() const { return m_road.window.get(); }
    Navigator* navigator() const { return m_road.window->navigator(); }

    // --- what is open ---------------------------------------------------------------------------

    static QList<QPointer<QWidget>> pointers(const QList<QWidget*>& widgets)
    {
        QList<QPointer<QWidget>> list;
        for (QWidget* w : widgets)
            list << w;
        return list;
    }

    static bool holds(const QList<QPointer<QWidget>>& list, const QWidget* widget)
    {
        for (const QPointer<QWidget>& p : list) {
            if (p.data() == widget)
                return true;
        }
        return false;
    }

    static QList<QWidget*> panePages()
    {
        QList<QWidget*> pages;
        for (const LargeRouteData& entry : AdaptiveLayoutRoute::instance().history()) {
            if (entry.page)
                pages << entry.page.data();
        }
        return pages;
    }

    // The overlays that are not the loading spinner.
    QList<QWidget*> overlays() const
    {
        QList<QWidget*> shown;
        for (QWidget* content : navigator()->overlays()) {
            auto* route = content ? qobject_cast<OverlayRoute*>(content->parentWidget()) : nullptr;
            if (content && !(route && route->options().placement == OverlayPlacement::Fill && isSpinner(content)))
                shown << content;
        }
        return shown;
    }

    static bool isSpinner(QWidget* content)
    {
        // A spinner holds nothing the keyboard can reach.
        for (QWidget* w : content->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                return false;
        }
        return true;
    }

    bool spinnerShows() const
    {
        for (QWidget* content : navigator()->overlays()) {
            auto* route = content ? qobject_cast<OverlayRoute*>(content->parentWidget()) : nullptr;
            if (content && route && route->options().placement == OverlayPlacement::Fill && isSpinner(content))
                return true;
        }
        return false;
    }

    // The dialogs that are windows of their own: the window's, and those without a parent.
    QList<QDialog*> dialogs() const
    {
        QList<QDialog*> found;
        for (QDialog* dialog : window()->findChildren<QDialog*>()) {
            if (dialog->isWindow())
                found << dialog;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && !found.contains(dialog))
                found << dialog;
        }
        return found;
    }

    Snapshot snapshot() const
    {
        Snapshot s;
        s.overlays = pointers(overlays());
        s.panePages = pointers(panePages());
        s.navPages = pointers(navigator()->pages());
        s.popup = QApplication::activePopupWidget();
        for (QWidget* w : window()->findChildren<QWidget*>()) {
            if (w->isVisible())
                s.shown << w;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                s.shown << w;
        }
        s.focus = QApplication::focusWidget();
        return s;
    }

    bool isOpen(const Opened& opened) const
    {
        if (!opened.root && opened.kind != Opened::screen)
            return false;
        switch (opened.kind) {
        case Opened::none:
            return false;
        case Opened::screen:
            return AdaptiveLayoutRoute::instance().selectedMenu() == opened.menu
                && navigator()->currentPage() == opened.root.data() && overlays().isEmpty();
        case Opened::overlay:
            return navigator()->overlays().contains(opened.root.data());
        case Opened::panePage:
            return panePages().contains(opened.root.data());
        case Opened::navPage:
            return navigator()->pages().contains(opened.root.data());
        case Opened::popup:
        case Opened::dialog:
        case Opened::subtree:
            return opened.root->isVisible();
        }
        return false;
    }

    static QString kindName(Opened::Kind kind)
    {
        switch (kind) {
        case Opened::overlay:
            return QStringLiteral("overlay");
        case Opened::panePage:
            return QStringLiteral("pane page");
        case Opened::navPage:
            return QStringLiteral("page");
        case Opened::popup:
            return QStringLiteral("pop-up");
        case Opened::dialog:
            return QStringLiteral("window");
        case Opened::subtree:
            return QStringLiteral("shown part");
        default:
            return QString();
        }
    }

    // A name for what opened: its title or accessible name where it has one, and its class.
    static QString title(QWidget* root)
    {
        QString text = root->windowTitle();
        if (text.isEmpty()) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(root))
                text = face->text(QAccessible::Name);
        }
        if (auto* menu = qobject_cast<QMenu*>(root); menu && text.isEmpty())
            text = menu->title();
        return text.simplified().left(40);
    }

    static QString innerClass(QWidget* root)
    {
        static const QStringList frames { QStringLiteral("ModalSheet"), QStringLiteral("OverlayRoute") };
        if (!frames.contains(QString::fromLatin1(root->metaObject()->className())))
            return {};
        QList<QWidget*> level = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The largest of the application's widgets inside: the content, not the sheet's handle.
        QWidget* largest = nullptr;
        for (int depth = 0; depth < 8 && !level.isEmpty(); ++depth) {
            QList<QWidget*> next;
            for (QWidget* w : level) {
                const QString cls = QString::fromLatin1(w->metaObject()->className());
                if (!cls.startsWith(QLatin1Char('Q')) && !frames.contains(cls)
                    && (!largest || w->width() * w->height() > largest->width() * largest->height()))
                    largest = w;
                next << w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            }
            level = next;
        }
        // With its object name: one kind of page (a settings section) holds many.
        if (largest && !largest->objectName().isEmpty())
            return QString::fromLatin1(largest->metaObject()->className()) + QLatin1Char('#') + largest->objectName();
        if (largest)
            return QString::fromLatin1(largest->metaObject()->className());
        return {};
    }

    // The content of a frame of its own (a sheet, a dialog card) by the first of the application's
    // named widgets inside that holds others, the nearest to it first: unlike innerClass(), the same
    // whatever the content's size.
    static QString contentName(QWidget* root)
    {
        QList<QWidget*> level = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int depth = 0; depth < 8 && !level.isEmpty(); ++depth) {
            QList<QWidget*> next;
            for (QWidget* w : level) {
                const QString cls = QString::fromLatin1(w->metaObject()->className());
                const QList<QWidget*> inside = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                if (!cls.startsWith(QLatin1Char('Q')) && !w->objectName().isEmpty() && !inside.isEmpty())
                    return cls + QLatin1Char('#') + w->objectName();
                next << inside;
            }
            level = next;
        }
        return {};
    }

    // What `before` did not have: the newest pop-up, overlay, pane page, page, else the largest
    // part newly shown around the keyboard.
    Opened detect(const Snapshot& before) const
    {
        Opened opened;
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != before.popup.data()) {
            opened.kind = Opened::popup;
            opened.root = popup;
        }
        for (QDialog* dialog : dialogs()) {
            if (!opened.root && dialog->isVisible() && !holds(before.shown, dialog)) {
                opened.kind = Opened::dialog;
                opened.root = dialog;
            }
        }
        if (!opened.root) {
            const QList<QWidget*> now = overlays();
            for (qsizetype i = now.size() - 1; i >= 0 && !opened.root; --i) {
                if (!holds(before.overlays, now.at(i))) {
                    opened.kind = Opened::overlay;
                    opened.root = now.at(i);
                }
            }
        }
        if (!opened.root) {
            const QList<QWidget*> now = navigator()->pages();
            if (!now.isEmpty() && !holds(before.navPages, now.constLast())) {
                opened.kind = Opened::navPage;
                opened.root = now.constLast();
            }
        }
        if (!opened.root) {
            const QList<QWidget*> now = panePages();
            if (!now.isEmpty() && !holds(before.panePages, now.constLast())) {
                opened.kind = Opened::panePage;
                opened.root = now.constLast();
            }
        }
        if (!opened.root) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus->window() == window() && !holds(before.shown, focus)) {
                QWidget* root = focus;
                while (root->parentWidget() && root->parentWidget() != window()
                       && !holds(before.shown, root->parentWidget()))
                    root = root->parentWidget();
                opened.kind = Opened::subtree;
                opened.root = root;
            }
        }
        if (!opened.root)
            return {};
        opened.scope = opened.root;
        if (opened.kind == Opened::panePage) {
            // The pane's frame holds the page and its back or close button.
            for (QWidget* w = opened.root->parentWidget(); w; w = w->parentWidget()) {
                if (w->objectName() == QLatin1String("secondaryPane") || w->inherits("SecondaryPane")) {
                    opened.scope = w;
                    break;
                }
            }
        }
        const QString text = title(opened.root);
        opened.name = QString::fromLatin1(opened.root->metaObject()->className());
        if (!opened.root->objectName().isEmpty())
            opened.name += QLatin1Char('#') + opened.root->objectName();
        // A frame of its own (a sheet, a dialog card) is known by the first of the application's
        // widgets it holds.
        if (const QString inner = innerClass(opened.root); !inner.isEmpty())
            opened.name += QLatin1Char('[') + inner + QLatin1Char(']');
        if (!text.isEmpty())
            opened.name = QLatin1Char('"') + text + QStringLiteral("\" ") + opened.name;
        opened.name += QStringLiteral(" (") + kindName(opened.kind) + QLatin1Char(')');
        return opened;
    }

    // --- waiting --------------------------------------------------------------------------------

    // The server's keyboard back on the application's window when nothing of the application
    // holds it: a window closed directly (by the crawl, not by a key) may leave it on none.
    void reactivate() const
    {
        QWidget* active = QApplication::activeWindow();
        if (!QApplication::activePopupWidget() && active != window() && (!active || !active->isVisible()))
            window()->activateWindow();
    }

    // Until the server's keyboard is on `target`'s window, or on the pop-up open now.
    void activate(QWidget* target) const
    {
        if (QApplication::activePopupWidget() || !target)
            return;
        QWidget* own = target->window();
        if (QApplication::activeWindow() != own)
            own->activateWindow();
        (void)QTest::qWaitFor([own] { return QApplication::activeWindow() == own; }, 1000);
    }

    // Until the simulator has had no new request, nothing opened or closed, and the keyboard stayed
    // put for a while; a spinner is waited out.
    void settle(int quietMs = 100, int capMs = 4000) const
    {
        QDeadlineTimer quiet(quietMs);
        qsizetype requests = -1;
        QWidget* focus = nullptr;
        int open = -1;
        QWidget* popup = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                reactivate();
                const qsizetype nowRequests = m_road.sim.journal().size();
                const int nowOpen = int(navigator()->overlays().size() + navigator()->pageCount()
                    + AdaptiveLayoutRoute::instance().history().size());
                QWidget* nowFocus = QApplication::focusWidget();
                QWidget* nowPopup = QApplication::activePopupWidget();
                if (nowRequests != requests || nowOpen != open || nowFocus != focus || nowPopup != popup
                    || spinnerShows()) {
                    requests = nowRequests;
                    open = nowOpen;
                    focus = nowFocus;
                    popup = nowPopup;
                    quiet.setRemainingTime(quietMs);
                    return false;
                }
                return quiet.hasExpired();
            },
            capMs);
    }

    // The server's keyboard where a key goes: on a pop-up, once it has taken the keyboard from the
    // window below (as it has by the time a person's next key comes), else on the active window.
    void readyForKey()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            (void)QTest::qWaitFor(
                [popup] { return !popup->isVisible() || QGuiApplication::focusWindow() == popup->windowHandle(); }, 500);
        } else if (!m_keys.focusOnApplication()) {
            // A window closed directly leaves the server's keyboard on none: the application's
            // window (or the modal window over it) takes it again.
            QWidget* own = QApplication::activeModalWidget();
            if (!own || !own->isVisible())
                own = window();
            own->activateWindow();
            (void)QTest::qWaitFor([this] { return m_keys.focusOnApplication(); }, 1000);
        }
    }

    // A key from the server to where its keyboard is. A key that reached no window is a fault.
    bool sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        readyForKey();
        if (tap(m_keys, key, modifiers))
            return true;
        addFault(m_currentPath + QStringLiteral(": the key ") + QKeySequence(QKeyCombination(modifiers, key)).toString()
            + QStringLiteral(" reached no window of the application"));
        return false;
    }

    // A key held down about a second from the server, which repeats it meanwhile: the presses the
    // application read, -1 when they were not all released in time. A window that holds a loop of
    // its own meanwhile is closed only well after the key is up.
    int holdKey(Qt::Key key)
    {
        readyForKey();
        int presses = -1;
        withWatchdog(
            [&] {
                presses = m_keys.hold(key, kHoldMs);
                return presses >= 0;
            },
            kHoldMs * 4);
        return presses;
    }

    // --- checks ---------------------------------------------------------------------------------

    // The keyboard rests on a named control, never on nothing, while the window is active.
    void checkResting(const QString& where)
    {
        if (QApplication::activePopupWidget())
            return;
        reactivate();
        if (QApplication::activeWindow() != window())
            return;
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            addFault(where + QStringLiteral(": the keyboard rests on nothing"));
            return;
        }
        const QStringList problems = focus_walk::faultsOf(focus);
        if (!problems.isEmpty())
            addFault(where + QStringLiteral(": the keyboard rests on ") + problems.join(QStringLiteral("; ")));
        else
            ++nextPress.keyboardRests;
    }

    // The control with the keyboard shows its ring: its face with the keyboard against its face
    // without it, drawn at once, before events run (the window's focus guard would give the
    // keyboard back).
    static bool showsRing(QWidget* focus)
    {
        const QImage focused = focus_walk::faceOf(focus);
        QPointer<QWidget> held(focus);
        focus->clearFocus();
        const bool shows = held && focus_walk::showsFocus(held, focused);
        if (held)
            held->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return shows;
    }

    void addFault(const QString& fault)
    {
        if (!faults.contains(fault))
            faults << fault;
    }

    // What a screen reader is told of the keyboard from the choosing key on, while one listens
    // and the suite watches what it is told: see checkTold().
    void startTold()
    {
        m_told = focus_told::Watch::listening() ? focus_told::Watch::current() : nullptr;
        if (!m_told)
            return;
        // What the keys before it moved to (the entry or item chosen) is told before the choice.
        QTest::qWait(150);
        m_told->start();
    }

    // After a choice, once nothing more is told: the first control a screen reader heard of is
    // the one where the keyboard rests, not one it only passed on its way there.
    void checkTold(const QString& where)
    {
        if (!m_told)
            return;
        qsizetype heard = -1;
        QDeadlineTimer cap(1000);
        while (heard != m_told->told().size() && !cap.hasExpired()) {
            heard = m_told->told().size();
            QTest::qWait(150);
        }
        if (const QString fault = m_told->firstIsResting(); !fault.isEmpty())
            addFault(where + QStringLiteral(" (told): ") + fault + QStringLiteral(", the keyboard rests on ")
                + focus_walk::describe(QApplication::focusWidget()));
        m_told = nullptr;
    }

    // The keyboard is inside what opened, on a named control that shows its ring.
    void checkInside(const Opened& opened, const QString& where)
    {
        if (opened.kind == Opened::popup)
            return; // a menu or a list of choices: its entries, not a widget, hold the keyboard
        (void)QTest::qWaitFor(
            [&] { return opened.scope && opened.scope->isAncestorOf(QApplication::focusWidget()); }, 1000);
        QWidget* focus = QApplication::focusWidget();
        if (!opened.scope || !focus || !opened.scope->isAncestorOf(focus)) {
            addFault(where + QStringLiteral(": it opens with the keyboard outside it, on ")
                + focus_walk::describe(focus));
            return;
        }
        const QStringList problems = focus_walk::faultsOf(focus);
        if (!problems.isEmpty()) {
            addFault(where + QStringLiteral(": it opens on ") + problems.join(QStringLiteral("; ")));
            return;
        }
        const QPointer<QWidget> held(focus);
        if (!showsRing(focus))
            addFault(where + QStringLiteral(": its first control shows no focus ring: ") + focus_walk::describe(held));
    }

    // A close or back button.
    static bool isWayOut(QWidget* stop)
    {
        if (!qobject_cast<QAbstractButton*>(stop))
            return false;
        const QString name = nameOf(stop);
        return name == QStringLiteral("\"Затвори\"") || name == QStringLiteral("\"Назад\"")
            || name == QStringLiteral("\"Откажи\"") || stop->objectName() == QLatin1String("paneBack")
            || stop->objectName() == QLatin1String("paneClose");
    }

    static bool hasCloseButton(const QList<QPointer<QWidget>>& stops)
    {
        return std::any_of(stops.cbegin(), stops.cend(), [](const QPointer<QWidget>& stop) { return stop && isWayOut(stop); });
    }

    // --- closing --------------------------------------------------------------------------------

    // Closes what opened without the keyboard: by the pointer where it has a barrier or a button,
    // else directly.
    void closeDirectly(const Opened& opened)
    {
        if (!isOpen(opened))
            return;
        switch (opened.kind) {
        case Opened::popup:
            opened.root->close();
            break;
        case Opened::dialog:
            if (auto* dialog = qobject_cast<QDialog*>(opened.root.data()))
                dialog->reject();
            break;
        case Opened::overlay:
            navigator()->removeOverlay(opened.root);
            break;
        case Opened::panePage:
            AdaptiveLayoutRoute::instance().pop(opened.root);
            break;
        case Opened::navPage:
            navigator()->removePage(opened.root);
            break;
        case Opened::subtree:
            if (opened.root)
                opened.root->hide();
            break;
        default:
            break;
        }
        settle(60, 2000);
    }

    // Back to the bare screen: every pop-up, overlay and pane page closed, a page over the
    // menu screens removed.
    void closeEverything()
    {
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) {
            QApplication::activePopupWidget()->close();
            QCoreApplication::processEvents();
        }
        for (QDialog* dialog : dialogs()) {
            if (dialog->isVisible())
                dialog->reject();
        }
        for (QWidget* content : navigator()->overlays())
            navigator()->removeOverlay(content);
        if (!AdaptiveLayoutRoute::instance().history().isEmpty())
            AdaptiveLayoutRoute::instance().cleanHistory();
        // The menu screens of the narrow layout are pages over home.
        while (navigator()->pageCount() > 1)
            navigator()->removePage(navigator()->currentPage());
        settle(60, 2000);
    }

    // --- the crawl ------------------------------------------------------------------------------

    bool overBudget()
    {
        if (m_presses < m_pressCap && m_clock.elapsed() - m_setAsideMs < kScreenMs)
            return false;
        if (!m_capNoted) {
            m_capNoted = true;
            notes << QStringLiteral("%1 %2: stopped after %3 presses, %4 s")
                         .arg(window()->width())
                         .arg(m_screen)
                         .arg(m_presses)
                         .arg((m_clock.elapsed() - m_setAsideMs) / 1000);
        }
        return true;
    }

    // A stop's identity across openings: how it shows, and the page of every stack it lies in
    // (a tab's list and another tab's list are two stops).
    static QString keyOf(QWidget* stop, QWidget* scope)
    {
        QString key = focus_walk::describe(stop);
        for (QWidget* w = stop; w && w != scope; w = w->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                key += QLatin1Char('/') + QString::number(stack->indexOf(w));
            else if (w != stop && !w->objectName().isEmpty())
                key += QLatin1Char('/') + w->objectName();
        }
        return key;
    }

    bool inScope(QWidget* w, const Opened& opened) const
    {
        if (!w || !w->isVisible() || !w->isEnabled())
            return false;
        if (opened.kind == Opened::screen)
            return w->window() == window() && !inNavigation(w);
        return opened.scope && opened.scope->isAncestorOf(w);
    }

    // The stops of what is open, in the order Tab meets them: Tab from the first control inside
    // until the keyboard comes back.
    QList<QPointer<QWidget>> tabRound(const Opened& opened)
    {
        QList<QPointer<QWidget>> stops;
        reactivate();
        QWidget* start = QApplication::focusWidget();
        if (!inScope(start, opened)) {
            QWidget* scope = opened.scope;
            for (QWidget* w = scope ? scope->nextInFocusChain() : nullptr; w && w != scope; w = w->nextInFocusChain()) {
                if ((w->focusPolicy() & Qt::TabFocus) && inScope(w, opened)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
            QCoreApplication::processEvents();
        }
        QList<QWidget*> seen;
        for (int i = 0; i < kRoundPresses; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || seen.contains(now))
                break;
            seen << now;
            if (inScope(now, opened))
                stops << now;
            if (!sendKey(Qt::Key_Tab) || QApplication::activePopupWidget())
                break;
        }
        return stops;
    }

    // The QTabBar stops of a round whose next tab has not been crawled; the tab switched by the
    // keyboard. False when every tab has been.
    bool nextTab(Frame& frame, const QList<QPointer<QWidget>>& stops, QSet<QString>& tabsDone)
    {
        for (const QPointer<QWidget>& stop : stops) {
            // A row of exclusive buttons (segments): the keyboard reaches the checked one; the
            // arrows and Space choose another, as a person does.
            auto* segment = qobject_cast<QAbstractButton*>(stop.data());
            if (segment && segment->isCheckable() && segment->group() && segment->group()->exclusive()) {
                const QString key = QStringLiteral("group ") + segment->objectName() + QLatin1Char(' ')
                    + (segment->parentWidget() ? keyOf(segment->parentWidget(), frame.opened.scope) : QString());
                tabsDone.insert(key + QStringLiteral("@") + segment->text());
                for (QAbstractButton* other : segment->group()->buttons()) {
                    const QString otherKey = key + QStringLiteral("@") + other->text();
                    if (tabsDone.contains(otherKey) || !other->isVisible() || !other->isEnabled())
                        continue;
                    tabsDone.insert(otherKey);
                    other->setFocus(Qt::TabFocusReason);
                    sendKey(Qt::Key_Space);
                    settle();
                    return true;
                }
                continue;
            }
            auto* bar = qobject_cast<QTabBar*>(stop.data());
            if (!bar)
                continue;
            const QString key = keyOf(bar, frame.opened.scope);
            tabsDone.insert(key + QStringLiteral("@") + QString::number(bar->currentIndex()));
            for (int index = 0; index < bar->count(); ++index) {
                const QString tabKey = key + QStringLiteral("@") + QString::number(index);
                if (tabsDone.contains(tabKey) || !bar->isTabEnabled(index) || !bar->isTabVisible(index))
                    continue;
                tabsDone.insert(tabKey);
                selectTab(bar, index);
                frame.tabs.removeIf([&key](const QPair<QString, int>& t) { return t.first == key; });
                frame.tabs << qMakePair(key, index);
                return true;
            }
        }
        return false;
    }

    void selectTab(QTabBar* bar, int index)
    {
        bar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        for (int i = 0; i < bar->count() + 1 && bar->currentIndex() != index; ++i)
            sendKey(bar->currentIndex() < index ? Qt::Key_Right : Qt::Key_Left);
        settle();
    }

    // Opens the frame again when a press closed it, with its tabs as they were.
    bool ensureOpen(Frame& frame)
    {
        if (isOpen(frame.opened))
            return true;
        frame.opened = frame.reopen();
        if (!isOpen(frame.opened))
            return false;
        switchDevicesOn(frame);
        for (const auto& [key, index] : std::as_const(frame.tabs)) {
            for (auto* bar : frame.opened.scope->findChildren<QTabBar*>()) {
                if (bar->isVisible() && keyOf(bar, frame.opened.scope) == key)
                    selectTab(bar, index);
            }
        }
        return true;
    }

    // The stop of the open frame known by `key`.
    QWidget* findStop(Frame& frame, const QString& key)
    {
        for (const QPointer<QWidget>& stop : tabRound(frame.opened)) {
            if (stop && keyOf(stop, frame.opened.scope) == key)
                return stop;
        }
        return nullptr;
    }

    // The controls that could take Tab in what is open: when they change, its round is walked anew.
    QList<QWidget*> reachable(const Opened& opened) const
    {
        QList<QWidget*> found;
        QWidget* scope = opened.scope;
        if (!scope)
            return found;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && inScope(w, opened))
                found << w;
        }
        return found;
    }

    static bool isQtOwn(const Opened& opened)
    {
        return opened.kind == Opened::dialog && opened.root
            && QString::fromLatin1(opened.root->metaObject()->className()).startsWith(QLatin1Char('Q'));
    }

    // A device's form keeps its choices disabled while the device is off: it is switched on (in the
    // form only, saved only by its OK), so that its pick lists are reached.
    void switchDevicesOn(const Frame& frame)
    {
        if (!frame.opened.scope)
            return;
        for (DeviceForm* form : frame.opened.scope->findChildren<DeviceForm*>()) {
            ToggleSwitch* use = form->useSwitch();
            if (!use || use->isChecked() || !use->isVisible() || !use->isEnabled())
                continue;
            activate(use);
            use->setFocus(Qt::TabFocusReason);
            (void)QTest::qWaitFor([use] { return use->hasFocus(); }, 300);
            sendKey(Qt::Key_Space);
            settle();
            notes << frame.path + QStringLiteral(": switched on to reach its choices: ") + nameOf(use);
        }
    }

    void crawl(Frame& frame)
    {
        if (isQtOwn(frame.opened))
            return;
        switchDevicesOn(frame);
        QSet<QString> done;
        QSet<QString> tabsDone;
        QList<QPointer<QWidget>> stops;
        QList<QWidget*> known;
        for (int guard = 0; guard < 120 && !overBudget(); ++guard) {
            if (!ensureOpen(frame)) {
                addFault(frame.path + QStringLiteral(": could not be opened again"));
                return;
            }
            const QList<QWidget*> now = reachable(frame.opened);
            const bool gone = std::any_of(stops.cbegin(), stops.cend(), [](const QPointer<QWidget>& p) { return !p; });
            if (now != known || gone || stops.isEmpty()) {
                stops = tabRound(frame.opened);
                known = now;
            }
            // What deletes goes last: the rest of the frame may be gone after it (a bill emptied
            // takes its sheet along).
            QWidget* next = nullptr;
            QString key;
            for (const bool deleting : { false, true }) {
                for (const QPointer<QWidget>& stop : stops) {
                    if (next || !stop || qobject_cast<QTabBar*>(stop.data()) || isDeleting(stop) != deleting)
                        continue;
                    const QString candidate = keyOf(stop, frame.opened.scope);
                    if (!done.contains(candidate)) {
                        next = stop;
                        key = candidate;
                    }
                }
            }
            if (!next) {
                if (nextTab(frame, stops, tabsDone))
                    continue;
                return;
            }
            done.insert(key);
            if (isToggle(next)) {
                notes << frame.path + QStringLiteral(": toggle left alone: ") + nameOf(next);
                continue;
            }
            if (leavesSession(next)) {
                notes << frame.path + QStringLiteral(": leaves the session, not pressed: ") + nameOf(next);
                continue;
            }
            if (auto* combo = qobject_cast<QComboBox*>(next)) {
                checkPickList(frame, stops, combo);
                continue;
            }
            const bool textField = OnePressFields::isTextField(next);
            const bool calendarDays = qobject_cast<QAbstractItemView*>(next) && qobject_cast<QCalendarWidget*>(next->parentWidget());
            visit(frame, key, next, QString());
            pressIfAwaited(frame);
            if (textField)
                setAside([&] { m_fields.check(hooksFor(frame), key); });
            else if (calendarDays && m_holdKeys)
                setAside([&] { holdEscapeOnCalendar(hooksFor(frame), key, onePress); });
        }
    }

    // --- one press, one action ------------------------------------------------------------------

    // Runs a one-press check: its time and presses stay out of the screen's budget.
    void setAside(const std::function<void()>& check)
    {
        QElapsedTimer clock;
        clock.start();
        const int presses = m_presses;
        const QString path = m_currentPath;
        check();
        m_presses = presses;
        m_currentPath = path;
        m_setAsideMs += clock.elapsed();
        onePress.ms += clock.elapsed();
    }

    // The stop of the open frame known by `key`, found without keys when no other one shares its
    // key, else by a Tab round.
    QWidget* findAgain(Frame& frame, const QString& key)
    {
        QWidget* found = nullptr;
        for (QWidget* w : reachable(frame.opened)) {
            if (keyOf(w, frame.opened.scope) != key)
                continue;
            if (found)
                return findStop(frame, key);
            found = w;
        }
        return found ? found : findStop(frame, key);
    }

    // The frame with nothing over it: what opened over it closes, and where a key closed the
    // frame, what opened over the nearest frame still open closes and the frame opens again.
    bool resetFrame(Frame& frame)
    {
        if (frameStands(frame)) {
            closeEverythingAbove(frame);
            if (isOpen(frame.opened))
                return true;
        }
        for (Frame* holder = frame.parent; holder; holder = holder->parent) {
            if (frameStands(*holder)) {
                closeEverythingAbove(*holder);
                break;
            }
        }
        return ensureOpen(frame);
    }

    // What is open over the window's page, by kind and class.
    QStringList openLayers() const
    {
        QStringList layers;
        const auto named = [](const QString& kind, const QWidget* w) {
            return kind + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
        };
        for (QWidget* w : navigator()->pages())
            layers << named(QStringLiteral("page"), w);
        for (QWidget* w : overlays())
            layers << named(QStringLiteral("overlay"), w) + QLatin1Char('[') + contentName(w) + QLatin1Char(']');
        for (QWidget* w : panePages())
            layers << named(QStringLiteral("pane page"), w);
        for (QDialog* dialog : dialogs()) {
            if (dialog->isVisible())
                layers << named(QStringLiteral("window"), dialog);
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            layers << named(QStringLiteral("pop-up"), popup);
        return layers;
    }

    // The crawler as the one-press checks see it, on `frame`.
    FrameHooks hooksFor(Frame& frame)
    {
        FrameHooks hooks;
        hooks.path = frame.path;
        hooks.root = [&frame]() -> QWidget* {
            return frame.opened.kind == Opened::screen ? frame.opened.root.data() : frame.opened.scope.data();
        };
        hooks.holds = [this, &frame](QWidget* w) { return inScope(w, frame.opened); };
        hooks.keyOf = [&frame](QWidget* w) { return keyOf(w, frame.opened.scope); };
        hooks.find = [this, &frame](const QString& key) { return findAgain(frame, key); };
        hooks.name = [](QWidget* w) { return nameOf(w); };
        hooks.stands = [this, &frame] { return frameStands(frame); };
        hooks.reset = [this, &frame] { return resetFrame(frame); };
        hooks.renew = [this, &frame] {
            if (frame.level > 0)
                closeDirectly(frame.opened);
            return resetFrame(frame);
        };
        hooks.settle = [this](int quietMs) { settle(quietMs); };
        hooks.layers = [this] { return openLayers(); };
        hooks.focus = [this](QWidget* w) {
            const QPointer<QWidget> held(w);
            activate(w);
            w->setFocus(Qt::TabFocusReason);
            return QTest::qWaitFor([held] { return held && held->hasFocus(); }, 500);
        };
        hooks.tap = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) { return sendKey(key, modifiers); };
        hooks.hold = [this](Qt::Key key) { return holdKey(key); };
        hooks.fault = [this](const QString& fault) { addFault(fault); };
        hooks.note = [this](const QString& note) { notes << note; };
        return hooks;
    }

    // Presses `opener` again (and chooses `entry` of the menu it drops), and holds Escape on the
    // pop-up or Qt's own window that opens.
    void holdEscapeOnReopened(Frame& frame, const QPointer<QWidget>& opener, const QString& entry, const QString& path)
    {
        if (!opener || !isOpen(frame.opened) || !inScope(opener, frame.opened))
            return;
        bool pressed = false;
        const Opened again = pressAndSee(opener, entry, pressed);
        if (!pressed || !isOpen(again) || (again.kind != Opened::popup && !isQtOwn(again))) {
            notes << path + QStringLiteral(": did not open again to hold Escape on it");
            closeEverythingAbove(frame);
            return;
        }
        if (again.kind == Opened::dialog) {
            activate(again.root);
            (void)QTest::qWaitFor([this] { return m_keys.focusOnApplication(); }, 1000);
        }
        InnerLayer layer;
        if (again.kind == Opened::popup)
            layer.kind = qobject_cast<QMenu*>(again.root.data()) ? QStringLiteral("menus") : QStringLiteral("pop-ups");
        else
            layer.kind = again.root->inherits("QFileDialog") ? QStringLiteral("file dialogs") : QStringLiteral("Qt's windows");
        layer.path = path;
        layer.shows = [this, &again] { return isOpen(again); };
        layer.holderStands = [this, &frame] { return isOpen(frame.opened); };
        layer.keyboardBack = [&opener] { return opener && QApplication::focusWidget() == opener.data(); };
        layer.opener = nameOf(opener);
        holdEscape(hooksFor(frame), layer, onePress);
        closeEverythingAbove(frame);
    }

    // The text field of `stops` that a person would fill before the pick list: the nearest one
    // before it in the Tab round, else the first after it.
    static QLineEdit* fieldBefore(const QList<QPointer<QWidget>>& stops, QWidget* pickList)
    {
        const qsizetype at = stops.indexOf(pickList);
        QLineEdit* before = nullptr;
        QLineEdit* after = nullptr;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            auto* field = qobject_cast<QLineEdit*>(stops.at(i).data());
            if (!field || field->isReadOnly() || !field->isEnabled() || !field->isVisible()
                || qobject_cast<QComboBox*>(field->parentWidget()))
                continue;
            if (i < at)
                before = field;
            else if (!after)
                after = field;
        }
        return before ? before : after;
    }

    // Opens the pick list by Alt+Down after typing in a field of its frame, moves by an arrow and
    // closes it by Escape: the list alone closes, with its value, the typing and what holds it as
    // they were, and the keyboard back on it.
    void checkPickList(Frame& frame, const QList<QPointer<QWidget>>& stops, QComboBox* pickList)
    {
        ++m_presses;
        m_currentPath = frame.path;
        const QPointer<QComboBox> box(pickList);
        const QString name = nameOf(pickList);
        const QString path = frame.path + QStringLiteral(" > ") + name + QStringLiteral(" (pick list)");
        QStringList wrong;
        // Typed the way a person types, so that a field that takes digits only has them.
        QPointer<QLineEdit> field = fieldBefore(stops, pickList);
        const QString fieldText = field ? field->text() : QString();
        QString typed;
        if (field) {
            activate(field);
            field->setFocus(Qt::TabFocusReason);
            (void)QTest::qWaitFor([&field] { return !field || field->hasFocus(); }, 300);
            if (field && field->hasFocus()) {
                sendKey(Qt::Key_End);
                m_keys.type(QStringLiteral("12"));
                settle();
            }
            typed = field ? field->text() : QString();
            if (!field || typed == fieldText || !isOpen(frame.opened)) {
                notes << path + QStringLiteral(": typing in ") + nameOf(field) + QStringLiteral(" changed nothing");
                field = nullptr;
            }
        }
        if (!box || !inScope(box, frame.opened)) {
            notes << path + QStringLiteral(": gone after typing in a field before it");
            return;
        }
        activate(box);
        box->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([&box] { return !box || box->hasFocus(); }, 300);
        const int index = box->currentIndex();
        const QString value = box->currentText();
        sendKey(Qt::Key_Down, Qt::AltModifier);
        QWidget* list = box->view();
        if (!QTest::qWaitFor([&] { return box && list->isVisible(); }, 1000)) {
            addFault(path + QStringLiteral(": Alt+Down opens no list"));
            pickListsPerScreen[m_screen] << name + QStringLiteral(" (did not open)");
            return;
        }
        openedPerScreen[m_screen] << QString(QLatin1String("  ")).repeated(frame.level) + name
                + QStringLiteral(" > its list (pop-up)");
        // The list takes the keyboard named after its box.
        (void)QTest::qWaitFor([list] { return list->hasFocus(); }, 500);
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == list->window()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focus);
            if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                wrong << QStringLiteral("its open list takes the keyboard with no name");
        }
        sendKey(box->count() > 1 && box->currentIndex() == box->count() - 1 ? Qt::Key_Up : Qt::Key_Down);
        sendKey(Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return !box || !list->isVisible(); }, 600);
        settle();
        if (box && list->isVisible()) {
            wrong << QStringLiteral("Escape leaves its list open");
            box->hidePopup();
        }
        if (!isOpen(frame.opened))
            wrong << QStringLiteral("Escape on its list closes ") + frame.opened.name + QStringLiteral(" too");
        if (!box) {
            if (isOpen(frame.opened))
                wrong << QStringLiteral("Escape on its list takes it away");
        } else if (box->currentIndex() != index) {
            wrong << QStringLiteral("Escape on its list changes its value from \"%1\" to \"%2\"")
                         .arg(value, box->currentText());
        }
        if (field && field->text() != typed)
            wrong << QStringLiteral("Escape on its list loses what was typed in ") + nameOf(field);
        if (box && isOpen(frame.opened)) {
            (void)QTest::qWaitFor([&box] { return box && QApplication::focusWidget() == box.data(); }, 800);
            if (box && QApplication::focusWidget() != box.data())
                wrong << QStringLiteral("after Escape the keyboard is on ")
                        + focus_walk::describe(QApplication::focusWidget()) + QStringLiteral(", not on it");
        }
        for (const QString& fault : std::as_const(wrong))
            addFault(path + QStringLiteral(": ") + fault);
        ++choicesPerScreen[m_screen].escaped;
        if (m_holdKeys && wrong.isEmpty() && box && isOpen(frame.opened))
            setAside([&] { holdEscapeOnList(hooksFor(frame), box, path, onePress); });
        QString mark = wrong.isEmpty() ? QString() : QStringLiteral(" (FAULT)");
        // Then its item taken, with what was typed still there: the form as a person leaves it
        // when the choice is the last step before its default button.
        const bool firstOfFrame = frame.pickLists == 0;
        if (wrong.isEmpty() && box && isOpen(frame.opened) && !frame.keysLeaked)
            mark += takeItem(frame, box, path, ++frame.pickLists == 2);
        else if (frame.keysLeaked)
            mark += QStringLiteral(" (its item not taken: a key leaked here before)");
        pickListsPerScreen[m_screen] << name + mark;
        // What was typed goes, so that the rest of the crawl meets the frame as it was.
        if (field && isOpen(frame.opened))
            field->setText(fieldText);
        // The next presses on the box, its list closed by the Return that took the item: on the
        // frame's first list, as the others' lie in the same form.
        if (firstOfFrame && frame.pickLists == 1 && !frame.keysLeaked && box && isOpen(frame.opened))
            setAside([&] { pressClosedList(frame, box, path); });
        closeEverythingAbove(frame);
    }

    // What taking a pick list's item did besides putting it in the box.
    struct Taken {
        bool stands = true; // the frame that holds the box
        QString opened; // what opened over it
        QStringList sent; // the requests the simulator had, in order of name
        QString focus; // where the keyboard is, when not on the box
        int index = -1; // the box's
        bool operator==(const Taken&) const = default;
    };

    Taken seeTaken(const Frame& frame, const QPointer<QComboBox>& box, const Snapshot& before, qsizetype requests)
    {
        settle();
        Taken taken;
        taken.sent = sentSince(requests);
        taken.stands = frameStands(frame);
        if (const Opened opened = detect(before); opened.kind != Opened::none)
            taken.opened = opened.name;
        // The keyboard may come back from the closed list late, never from a control that has it.
        if (box && taken.stands && taken.opened.isEmpty())
            (void)QTest::qWaitFor(
                [&box] {
                    const QWidget* focus = QApplication::focusWidget();
                    return !box || focus == box.data() || (focus && focus->window()->windowType() != Qt::Popup);
                },
                800);
        if (!box || QApplication::focusWidget() != box.data())
            taken.focus = focus_walk::describe(QApplication::focusWidget());
        taken.index = box ? box->currentIndex() : -1;
        return taken;
    }

    // The requests the simulator has had since it had `requests`, sorted.
    QStringList sentSince(qsizetype requests) const
    {
        QStringList sent;
        const QList<mwsim::JournalEntry> journal = m_road.sim.journal();
        for (qsizetype i = requests; i < journal.size(); ++i)
            sent << journal.at(i).method + QLatin1Char(' ') + journal.at(i).path;
        sent.sort();
        return sent;
    }

    // The frame is there, also under what opened over it.
    bool frameStands(const Frame& frame) const
    {
        if (frame.opened.kind == Opened::screen)
            return AdaptiveLayoutRoute::instance().selectedMenu() == frame.opened.menu
                && navigator()->currentPage() == frame.opened.root.data();
        return isOpen(frame.opened);
    }

    // Puts `index` in the box as its list does, without keys: what the frame does on a choice (a
    // setting written at once, the invoice's type changed) follows.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        if (index < 0)
            return;
        Q_EMIT box->activated(index);
        Q_EMIT box->textActivated(box->itemText(index));
    }

    // Opens the list again, moves by an arrow and takes the item by Return (`keypad`: by keypad
    // Enter): the box has the item moved to, and the key goes no further: what holds the box stays,
    // and nothing opens, goes to the simulator or takes the keyboard from the box beyond what the
    // same choice does without a key (a setting saved at once, the keyboard sent on to the field
    // the choice is for). The box is then set back the same way, so that the rest of the crawl
    // meets the frame as it was and nothing of the choice stays. Returns how it went, for the
    // list of the screen.
    QString takeItem(Frame& frame, QComboBox* pickList, const QString& path, bool keypad)
    {
        const QPointer<QComboBox> box(pickList);
        const QString keyName = keypad ? QStringLiteral("keypad Enter") : QStringLiteral("Return");
        const int index = box->currentIndex();
        QWidget* list = box->view();
        sendKey(Qt::Key_Down, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return box && list->isVisible(); }, 1000)) {
            addFault(path + QStringLiteral(": Alt+Down opens no list once Escape closed it"));
            return QStringLiteral(" (did not open again)");
        }
        (void)QTest::qWaitFor([list] { return list->hasFocus(); }, 500);
        sendKey(box->count() > 1 && index == box->count() - 1 ? Qt::Key_Up : Qt::Key_Down);
        const int movedTo = box ? box->view()->currentIndex().row() : -1;
        const QString movedToText = box ? box->itemText(movedTo) : QString();
        Snapshot before = snapshot();
        qsizetype requests = m_road.sim.journal().size();
        startTold();
        sendKey(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        (void)QTest::qWaitFor([&] { return !box || !list->isVisible(); }, 600);
        Choices& choices = choicesPerScreen[m_screen];
        ++(keypad ? choices.byEnter : choices.byReturn);
        QStringList wrong;
        if (box && list->isVisible()) {
            wrong << QStringLiteral("its list is open after ") + keyName;
            box->hidePopup();
        }
        const Taken byKey = seeTaken(frame, box, before, requests);
        checkTold(path + QStringLiteral(" by ") + keyName);
        Taken clean;
        clean.index = movedTo;
        if (!byKey.stands) {
            wrong << keyName + QStringLiteral(" on its list closes ") + frame.opened.name + QStringLiteral(" too");
            choices.requests += int(byKey.sent.size());
            if (!byKey.sent.isEmpty())
                wrong << keyName + QStringLiteral(" on its list sends ") + byKey.sent.join(QStringLiteral(", "));
        } else if (!box) {
            wrong << keyName + QStringLiteral(" on its list takes it away");
        } else if (byKey != clean) {
            // Then the same choice without a key, from the frame as it was: what it does too is
            // the choice's, not the key's.
            closeEverythingAbove(frame);
            choose(box, index);
            settle();
            closeEverythingAbove(frame);
            activate(box);
            box->setFocus(Qt::TabFocusReason);
            (void)QTest::qWaitFor([&box] { return !box || box->hasFocus(); }, 300);
            before = snapshot();
            requests = m_road.sim.journal().size();
            if (box)
                choose(box, movedTo);
            Taken alone = seeTaken(frame, box, before, requests);
            // On a slow machine what the choice sends (a list read again on the change) may reach
            // the simulator after the frame is quiet: what the key sent is waited for a while
            // before it counts as the key's own.
            const auto notSentAlone = [&] {
                QStringList extra = byKey.sent;
                for (const QString& request : sentSince(requests))
                    extra.removeOne(request);
                return extra;
            };
            if (!notSentAlone().isEmpty() && QTest::qWaitFor([&] { return notSentAlone().isEmpty(); }, 3000))
                alone.sent = sentSince(requests);
            QStringList extra = byKey.sent;
            for (const QString& request : alone.sent)
                extra.removeOne(request);
            choices.requests += int(extra.size());
            choices.ownRequests += int(byKey.sent.size() - extra.size());
            const auto without = [](const QString& what) { return what.isEmpty() ? QStringLiteral("nothing") : what; };
            if (!extra.isEmpty())
                wrong << QStringLiteral("%1 on its list sends %2 as well").arg(keyName, extra.join(QStringLiteral(", ")));
            if (byKey.opened != alone.opened)
                wrong << QStringLiteral("%1 on its list opens %2, the choice alone %3")
                             .arg(keyName, without(byKey.opened), without(alone.opened));
            if (byKey.index != alone.index)
                wrong << QStringLiteral("%1 on its list leaves \"%2\" in it, not the item moved to, \"%3\"")
                             .arg(keyName, box ? box->itemText(byKey.index) : QString(), movedToText);
            const auto onBox = [](const QString& focus) { return focus.isEmpty() ? QStringLiteral("the box") : focus; };
            if (byKey.focus != alone.focus)
                wrong << QStringLiteral("after %1 the keyboard is on %2, after the choice alone on %3")
                             .arg(keyName, onBox(byKey.focus), onBox(alone.focus));
            if (wrong.isEmpty()) {
                QStringList does;
                if (!alone.sent.isEmpty())
                    does << QStringLiteral("sends ") + alone.sent.join(QStringLiteral(", "));
                if (!alone.opened.isEmpty())
                    does << QStringLiteral("opens ") + alone.opened;
                if (!alone.focus.isEmpty())
                    does << QStringLiteral("gives the keyboard to ") + alone.focus;
                if (alone.index != movedTo)
                    does << QStringLiteral("keeps the value it had");
                notes << path + QStringLiteral(": its choice, by %1 as without a key, ").arg(keyName)
                        + does.join(QStringLiteral("; "));
            }
        }
        for (const QString& fault : std::as_const(wrong))
            addFault(path + QStringLiteral(": ") + fault);
        if (!wrong.isEmpty())
            frame.keysLeaked = true;
        closeEverythingAbove(frame);
        // Set back; what that sends or opens is waited for and closed with the rest of the list's
        // round.
        if (box && isOpen(frame.opened) && box->currentIndex() != index) {
            choose(box, index);
            // A setting's box shows what is stored until the middleware has answered: its late
            // answer must not change the box under a later key's check.
            (void)QTest::qWaitFor([&box, index] { return !box || box->currentIndex() == index; }, 5000);
        }
        return QStringLiteral(" (") + keyName + (wrong.isEmpty() ? QString() : QStringLiteral(": FAULT")) + QLatin1Char(')');
    }

    // Presses the stop as a person does; `entry`: then chooses that entry of the menu it drops.
    // False when the entry was not there.
    bool press(QWidget* target, const QString& entry)
    {
        ++m_presses;
        m_stopReturn = {};
        const QPointer<QWidget> held(target);
        activate(target);
        target->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([held] { return !held || held->hasFocus(); }, 300);
        if (!held)
            return false;
        QWidget* stop = held;
        if (auto* view = qobject_cast<QAbstractItemView*>(stop)) {
            if (!view->currentIndex().isValid() && view->model() && view->model()->rowCount() > 0)
                view->setCurrentIndex(view->model()->index(0, 0));
        }
        {
            ReturnWatch watch;
            sendKey(Qt::Key_Return);
            m_stopReturn = { watch.fresh, watch.repeats };
        }
        if (entry.isEmpty())
            return true;
        // A Return typed right after a layer closed waits for the keyboard to rest (up to a second
        // and a half when no control takes it) before it drops the menu.
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            3000);
        if (!menu)
            return false;
        m_menuClass = className(menu);
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry && action->isEnabled() && action->isVisible())
                wanted = action;
        }
        if (!wanted) {
            menu->close();
            return false;
        }
        // Down until the entry is the active one, then Return, as a person does.
        for (int i = 0; i < menu->actions().size() + 1 && menu->activeAction() != wanted; ++i)
            sendKey(Qt::Key_Down);
        if (menu->activeAction() != wanted)
            menu->setActiveAction(wanted);
        watchChoice(menu, wanted);
        startTold();
        sendKey(Qt::Key_Return);
        return true;
    }

    // From now on: how often `action` runs and `menu` drops again.
    void watchChoice(QMenu* menu, QAction* action)
    {
        for (const QMetaObject::Connection& connection : std::as_const(m_choice.connections))
            QObject::disconnect(connection);
        m_choice = {};
        m_choice.connections << QObject::connect(action, &QAction::triggered, &m_choiceWatch, [this] { ++m_choice.runs; })
                             << QObject::connect(menu, &QMenu::aboutToShow, &m_choiceWatch, [this] { ++m_choice.drops; });
    }

    // The layers that `before` did not have: overlays, pages, pane pages and windows.
    QStringList newLayers(const Snapshot& before) const
    {
        QStringList found;
        const auto className = [](const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); };
        for (QWidget* w : overlays()) {
            if (!holds(before.overlays, w))
                found << className(w);
        }
        for (QWidget* w : navigator()->pages()) {
            if (!holds(before.navPages, w))
                found << className(w);
        }
        for (QWidget* w : panePages()) {
            if (!holds(before.panePages, w))
                found << className(w);
        }
        for (QDialog* dialog : dialogs()) {
            if (dialog->isVisible() && !holds(before.shown, dialog))
                found << className(dialog);
        }
        return found;
    }

    // After Return on a menu's entry: its action ran once, and the key went no further (the
    // stop beneath did not drop the menu again, at most one layer opened). `frameClosed`: the
    // frame the menu dropped in is gone since, which its entry may do by itself. False when the
    // menu dropped again: what opened is no longer the entry's.
    bool checkMenuChoice(const Frame& frame, const QString& path, const Snapshot& before, bool frameWasOpen, bool& frameClosed)
    {
        ++choicesPerScreen[m_screen].menuEntries;
        const QString where = path + QStringLiteral(" (menu entry): ");
        if (m_choice.runs != 1)
            addFault(where + QStringLiteral("Return runs its action %1 times").arg(m_choice.runs));
        if (m_choice.drops > 0) {
            addFault(where + QStringLiteral("Return reaches the stop beneath as well: its menu drops again"));
            return false;
        }
        if (const QStringList layers = newLayers(before); layers.size() > 1)
            addFault(where + QStringLiteral("Return opens %1 layers at once: ").arg(layers.size())
                + layers.join(QStringLiteral(", ")));
        frameClosed = frameWasOpen && frame.level > 0 && !isOpen(frame.opened);
        return true;
    }

    // True when `entry` of the menu that the stop known by `key` drops closes the frame by
    // itself: its action run without a key. True as well when that cannot be told.
    bool entryClosesFrame(Frame& frame, const QString& key, const QString& entry)
    {
        if (!ensureOpen(frame))
            return true;
        const QPointer<QWidget> stop = findStop(frame, key);
        if (!stop)
            return true;
        activate(stop);
        stop->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([&stop] { return !stop || stop->hasFocus(); }, 300);
        sendKey(Qt::Key_Return);
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 1000);
        if (!menu)
            return true;
        QPointer<QAction> wanted;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry && action->isEnabled() && action->isVisible())
                wanted = action;
        }
        menu->close();
        settle(60, 2000);
        if (!wanted)
            return true;
        // From the event loop, under the watchdog of a key: an action may hold a loop of its own.
        withWatchdog([&wanted] {
            QTimer::singleShot(0, wanted.data(), &QAction::trigger);
            QTest::qWait(100);
            return true;
        });
        settle();
        const bool closes = !isOpen(frame.opened);
        heldLoops().clear();
        closeEverythingAbove(frame);
        return closes;
    }

    // Presses and waits: what opened (kind none when nothing did).
    // `mustOpen`: the press opened something before (the frame is opened again to be crawled).
    Opened pressAndSee(QWidget* target, const QString& entry, bool& pressed, bool mustOpen = false)
    {
        const QPointer<QWidget> stop(target);
        const QString stopName = nameOf(target);
        std::optional<NextPress> awaited;
        if (m_next && m_next->on && m_next->on.data() == target)
            awaited = std::exchange(m_next, std::nullopt);
        activate(target);
        stop->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([stop] { return stop && stop->hasFocus(); }, 300);
        QCoreApplication::processEvents();
        const Snapshot before = snapshot();
        if (!stop) {
            pressed = false;
            return {};
        }
        const qsizetype requests = m_road.sim.journal().size();
        pressed = press(stop, entry);
        (void)QTest::qWaitFor(
            [&] {
                return m_road.sim.journal().size() != requests || QApplication::focusWidget() != before.focus.data()
                    || detect(before).kind != Opened::none;
            },
            250);
        if (!heldLoops().isEmpty()) {
            addFault(m_currentPath + QStringLiteral(" > ") + stopName + QStringLiteral(": it holds the event loop in ")
                + heldLoops().join(QStringLiteral(", ")) + QStringLiteral(" (closed by the crawl)"));
            heldLoops().clear();
        }
        settle();
        Opened opened = detect(before);
        // What opens once the middleware has answered may come late on a loaded machine: a press
        // that must open something and has sent a request is given time for the answer (else what
        // opens late is taken for what the next press opened).
        // A menu's entry whose request has been answered may open its page a moment later (an
        // e-invoice's attachment, 200 ms after its PDF came): it is given that moment.
        const int lateMs = awaited || mustOpen ? 3000 : entry.isEmpty() ? 0 : 1000;
        if (lateMs > 0 && opened.kind == Opened::none && m_road.sim.journal().size() != requests
            && QTest::qWaitFor([&] { return detect(before).kind != Opened::none; }, lateMs)) {
            settle();
            opened = detect(before);
        }
        opened.opener = stop;
        opened.openerName = stopName;
        if (awaited)
            judgeNextPress(*awaited, entry, pressed, opened);
        else if (stop && m_stopReturn.fresh == 0 && opened.kind == Opened::none)
            notes << m_currentPath + QStringLiteral(" > ") + stopName
                    + QStringLiteral(": its Return reached it as no new press, and nothing opened");
        return opened;
    }

    void visit(Frame& frame, const QString& key, QWidget* stop, const QString& entry)
    {
        bool frameClosed = false;
        const QString pressedPath = visitStop(frame, key, stop, entry, frameClosed);
        // A menu's entry that closed the frame beneath: so does its action run without a key, or
        // Return reached the frame as well (its default button, say).
        if (!frameClosed)
            return;
        if (entryClosesFrame(frame, key, entry))
            notes << pressedPath + QStringLiteral(": closes ") + frame.opened.name + QStringLiteral(", as its action alone does");
        else
            addFault(pressedPath + QStringLiteral(" (menu entry): Return closes ") + frame.opened.name
                + QStringLiteral(" as well, which its action alone leaves open"));
    }

    // The press and what follows it; `frameClosed`: a menu's entry was chosen and the frame it
    // dropped in is gone since. Returns the path of the press.
    QString visitStop(Frame& frame, const QString& key, QWidget* stop, const QString& entry, bool& frameClosed)
    {
        m_currentPath = frame.path;
        const QString opener = nameOf(stop) + (entry.isEmpty() ? QString() : QStringLiteral(" / \"") + entry + QLatin1Char('"'));
        QPointer<QWidget> openerStop(stop);
        bool pressed = false;
        const Snapshot layersBefore = entry.isEmpty() ? Snapshot() : snapshot();
        const bool frameOpenBefore = isOpen(frame.opened);
        Opened opened = pressAndSee(stop, entry, pressed);
        const QString pressedPath = frame.path + QStringLiteral(" > ") + opener;
        if (!pressed) {
            addFault(pressedPath
                + (entry.isEmpty() ? QStringLiteral(": it went away before it could be pressed")
                                   : QStringLiteral(": its menu entry could not be chosen")));
            closeEverythingAbove(frame);
            return pressedPath;
        }
        if (!entry.isEmpty() && !checkMenuChoice(frame, pressedPath, layersBefore, frameOpenBefore, frameClosed)) {
            closeEverythingAbove(frame);
            return pressedPath;
        }
        if (!entry.isEmpty()) {
            settle();
            checkTold(pressedPath);
        }
        if (opened.kind == Opened::subtree && !isOpen(frame.opened)) {
            // What shows is what lay under the frame the press closed: nothing opened.
            opened = Opened {};
        }
        if (opened.kind == Opened::navPage && (frame.opened.kind == Opened::screen || frame.opened.kind == Opened::navPage)
            && !navigator()->pages().contains(frame.opened.root.data())) {
            // A page put in place of the one pressed on: the way to another screen, not an opening.
            notes << pressedPath + QStringLiteral(": goes to ") + opened.name;
            checkResting(QStringLiteral("%1: after the press").arg(pressedPath));
            return pressedPath;
        }
        if (opened.kind == Opened::none) {
            checkResting(QStringLiteral("%1: after the press").arg(pressedPath));
            QWidget* focus = QApplication::focusWidget();
            if (!entry.isEmpty() && openerStop && focus == openerStop.data() && isOpen(frame.opened)) {
                Opened menu;
                menu.kind = Opened::popup;
                menu.name = QStringLiteral("its menu");
                awaitNextPress(openerStop, entry, menu, m_menuClass, QStringLiteral("menus closed by Return on an entry"),
                    pressedPath);
            }
            if (!isOpen(frame.opened) && frame.level > 0) {
                // The press closed what it stood in (a cancel, a save, a back button): the keyboard
                // goes back where that was opened from, or where the screen wants the next key (a
                // confirmed sale dialog leaves it in the bill entry); never out to the navigation.
                (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == frame.opened.opener.data(); }, 800);
                focus = QApplication::focusWidget();
                if (focus && inNavigation(focus))
                    addFault(pressedPath + QStringLiteral(": it closes what it stands in and the keyboard goes to ")
                        + focus_walk::describe(focus) + QStringLiteral(", not to ") + frame.opened.openerName);
            } else if (focus && focus != openerStop.data() && isWayOut(focus)) {
                // Nothing opened or closed: the keyboard has no reason to leave for the way out.
                addFault(pressedPath + QStringLiteral(": the keyboard leaves it for ") + focus_walk::describe(focus));
            }
            return pressedPath;
        }
        const QString path = pressedPath + QStringLiteral(" > ") + opened.name;
        openedPerScreen[m_screen] << QString(QLatin1String("  ")).repeated(frame.level) + opener
                + QStringLiteral(" > ") + opened.name;

        checkInside(opened, path);
        const bool menuDropped = opened.kind == Opened::popup && qobject_cast<QMenu*>(opened.root.data());
        QStringList entries;
        if (menuDropped) {
            for (QAction* action : qobject_cast<QMenu*>(opened.root.data())->actions()) {
                if (!action->isSeparator() && action->isVisible() && action->isEnabled() && !action->menu())
                    entries << action->text();
            }
        }
        const bool frameWasOpen = isOpen(frame.opened);
        const QList<QPointer<QWidget>> stopsInside
            = opened.kind == Opened::popup ? QList<QPointer<QWidget>>() : tabRound(opened);
        // Escape from where the keyboard rests inside.
        if (opened.kind != Opened::popup && opened.scope && !opened.scope->isAncestorOf(QApplication::focusWidget())
            && !stopsInside.isEmpty() && stopsInside.constFirst())
            stopsInside.constFirst()->setFocus(Qt::TabFocusReason);
        const QString escapedFrom = nameOf(QApplication::focusWidget());
        // Known before Escape: what closes may go with its class.
        const QString openedClass = className(opened.root);
        const QString openedKind = layerKind(opened);
        const bool picker = isPicker(opened);
        // A pop-up the stop dropped or Qt's own window (which may go with the key): Escape is held
        // on it too.
        const bool innerLayer = (entry.isEmpty() && opened.kind == Opened::popup) || isQtOwn(opened);
        sendKey(Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return !isOpen(opened); }, 600);
        settle();
        // Closed alone, the keyboard back on the stop: Escape held must do the same.
        bool escapedWell = false;
        if (isOpen(opened)) {
            if (!refusesEscape().contains(opened.name)) {
                QString fault = path + QStringLiteral(": Escape on ") + escapedFrom + QStringLiteral(" does nothing");
                if (opened.kind != Opened::popup && !hasCloseButton(stopsInside))
                    fault += QStringLiteral("; its Tab round holds no close or back button");
                addFault(fault);
            }
            closeDirectly(opened);
        } else {
            if (frameWasOpen && !isOpen(frame.opened) && frame.level > 0)
                addFault(path + QStringLiteral(": Escape closes it and ") + frame.opened.name
                    + QStringLiteral(" under it"));
            reactivate();
            (void)QTest::qWaitFor([&] { return openerStop && QApplication::focusWidget() == openerStop.data(); }, 800);
            if (!openerStop || QApplication::focusWidget() != openerStop.data())
                addFault(path + QStringLiteral(": after Escape the keyboard is on ")
                    + focus_walk::describe(QApplication::focusWidget()) + QStringLiteral(", not on ") + opener);
            else
                escapedWell = !frameWasOpen || isOpen(frame.opened);
            checkResting(path + QStringLiteral(": after Escape"));
        }
        closeEverythingAbove(frame);
        // The next Return on the stop, now that Escape closed what it opened: a window opened by
        // the stop is opened once more by a Return let go in it first.
        if (escapedWell && opened.kind == Opened::dialog && entry.isEmpty())
            setAside([&] { checkSplitPress(frame, openerStop, opened, openedClass, path); });
        else if (escapedWell)
            awaitNextPress(openerStop, entry, opened, openedClass, openedKind + QStringLiteral(" closed by Escape"), path);
        if (m_holdKeys && escapedWell && innerLayer)
            setAside([&] { holdEscapeOnReopened(frame, openerStop, entry, path); });
        if (escapedWell && menuDropped && entry.isEmpty() && choicesOf(opened.root))
            setAside([&] { checkChoiceMenu(frame, openerStop, path); });
        if (escapedWell && picker) {
            for (const bool keypad : { false, true })
                setAside([&] { checkPickerClosedByChoice(frame, openerStop, entry, opened, openedClass, path, keypad); });
        }

        // The entries of a menu belong to the level of the stop that dropped it.
        if (!entries.isEmpty() && openerStop && openerStop->objectName() == QLatin1String("settingsRow_language")) {
            notes << pressedPath + QStringLiteral(": its entries switch the language of every name read, not chosen");
            entries.clear();
        }
        for (const QString& text : std::as_const(entries)) {
            if (overBudget())
                return pressedPath;
            if (text.contains(QStringLiteral("Одјав"))) {
                notes << pressedPath + QStringLiteral(": leaves the session, not chosen: ") + text;
                continue;
            }
            if (!ensureOpen(frame))
                return pressedPath;
            // The button may have taken the name of the entry chosen before.
            QWidget* again = openerStop && inScope(openerStop, frame.opened) ? openerStop.data() : findStop(frame, key);
            if (!again) {
                addFault(pressedPath + QStringLiteral(": not found again to choose \"") + text + QLatin1Char('"'));
                return pressedPath;
            }
            visit(frame, key, again, text);
        }
        if (menuDropped)
            return pressedPath;

        // One level deeper: what opened, crawled the same way, once per kind of thing.
        const QString kind = opened.name;
        // Qt's own windows (file, print dialogs) are checked for the way in and out, not crawled.
        const bool qtOwn = isQtOwn(opened);
        if (frame.level + 1 > m_maxLevel || opened.kind == Opened::popup || qtOwn || m_crawled.contains(kind))
            return pressedPath;
        m_crawled.insert(kind);
        Frame inner;
        inner.parent = &frame;
        inner.level = frame.level + 1;
        inner.path = path;
        inner.reopen = [this, &frame, key, entry]() -> Opened {
            if (!ensureOpen(frame))
                return {};
            QWidget* again = findAgain(frame, key);
            if (!again)
                return {};
            bool ok = false;
            return pressAndSee(again, entry, ok, true);
        };
        inner.opened = inner.reopen();
        if (!isOpen(inner.opened)) {
            addFault(path + QStringLiteral(": did not open again"));
            return pressedPath;
        }
        crawl(inner);
        noteLoneList(inner);
        closeDirectly(inner.opened);
        closeEverythingAbove(frame);
        return pressedPath;
    }

    // What lies above the frame closes (pop-ups, overlays newer than it), so that its stops can
    // be reached again.
    void closeEverythingAbove(Frame& frame)
    {
        for (int i = 0; i < 8 && QApplication::activePopupWidget()
             && (frame.opened.kind != Opened::popup || QApplication::activePopupWidget() != frame.opened.root.data());
             ++i) {
            QApplication::activePopupWidget()->close();
            QCoreApplication::processEvents();
        }
        for (QDialog* dialog : dialogs()) {
            if (dialog->isVisible() && dialog != frame.opened.root.data())
                dialog->reject();
        }
        // The overlays above the one the frame lies in, or all when it lies in none.
        const QList<QWidget*> shown = navigator()->overlays();
        qsizetype at = -1;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (frame.opened.root && (shown.at(i) == frame.opened.root.data() || shown.at(i)->isAncestorOf(frame.opened.root)))
                at = i;
        }
        for (qsizetype i = shown.size() - 1; i > at; --i)
            navigator()->removeOverlay(shown.at(i));
        if (frame.opened.kind == Opened::panePage) {
            const QList<QWidget*> pages = panePages();
            const qsizetype index = pages.indexOf(frame.opened.root.data());
            if (index >= 0 && index + 1 < pages.size())
                AdaptiveLayoutRoute::instance().pop(pages.at(index + 1));
        }
        if (frame.opened.kind == Opened::navPage || frame.opened.kind == Opened::screen) {
            const QList<QWidget*> pages = navigator()->pages();
            const qsizetype index = pages.indexOf(frame.opened.root.data());
            for (qsizetype i = pages.size() - 1; index >= 0 && i > index; --i)
                navigator()->removePage(pages.at(i));
        }
        settle(60, 2000);
    }

    // A frame with one pick list: its item was taken by Return, keypad Enter was not tried there.
    void noteLoneList(const Frame& frame)
    {
        if (frame.pickLists == 1)
            notes << frame.path + QStringLiteral(": one pick list, its item taken by Return; keypad Enter not tried");
    }

    // --- the next press ---------------------------------------------------------------------------

    // How a Return on a stop reached it, past the key judge.
    struct PressSeen {
        int fresh = 0;
        int repeats = 0;
    };

    // A Return awaited on a stop since a layer over it closed: what it must do there.
    struct NextPress {
        QPointer<QWidget> on;
        QString entry; // the entry of its menu that opened the layer, if any
        Opened::Kind kind = Opened::none; // what one Return there opens again
        QString className;
        QString name;
        QString menuClass; // of the menu the entry lies in
        QString closed; // how the layer closed, as the tally counts it
        QString path;
        Qt::Key split = Qt::Key_unknown; // the key pressed in one window and let go in another before it
    };

    static QString className(const QObject* object)
    {
        return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    }

    static QActionGroup* choicesOf(QWidget* menu)
    {
        return menu && qobject_cast<QMenu*>(menu)
            ? menu->findChild<QActionGroup*>(QStringLiteral("choices"), Qt::FindDirectChildrenOnly)
            : nullptr;
    }

    // The kind of layer, as the tally counts them.
    static QString layerKind(const Opened& opened)
    {
        switch (opened.kind) {
        case Opened::popup:
            return qobject_cast<QMenu*>(opened.root.data()) ? QStringLiteral("menus") : QStringLiteral("pop-ups");
        case Opened::dialog:
            return opened.root && opened.root->inherits("QFileDialog") ? QStringLiteral("file dialogs")
                                                                       : QStringLiteral("windows");
        case Opened::overlay: {
            const QList<QWidget*> inside = opened.root ? opened.root->findChildren<QWidget*>() : QList<QWidget*>();
            const bool question = std::any_of(
                inside.cbegin(), inside.cend(), [](const QWidget* w) { return w->inherits("YesNoDialog"); });
            return question ? QStringLiteral("questions") : QStringLiteral("overlays");
        }
        case Opened::panePage:
            return QStringLiteral("pane pages");
        case Opened::navPage:
            return QStringLiteral("pages");
        case Opened::subtree:
            return QStringLiteral("shown parts");
        default:
            return QStringLiteral("layers");
        }
    }

    // From now on, the next Return on `on` (through pressAndSee(), with `entry` or another entry
    // of its menu) must reach it as a new press and open again what `opened` was (its menu, for
    // another entry); pressIfAwaited() presses it where the crawl itself does not.
    void awaitNextPress(const QPointer<QWidget>& on, const QString& entry, const Opened& opened, const QString& openedClass,
        const QString& closed, const QString& path, Qt::Key split = Qt::Key_unknown)
    {
        if (!on)
            return;
        NextPress next;
        next.on = on;
        next.entry = entry;
        next.kind = opened.kind;
        next.className = openedClass;
        next.name = opened.name;
        next.menuClass = entry.isEmpty() ? QString() : m_menuClass;
        next.closed = closed;
        next.path = path;
        next.split = split;
        m_next = next;
    }

    void judgeNextPress(const NextPress& next, const QString& entry, bool pressed, const Opened& opened)
    {
        if (next.split == Qt::Key_Return)
            ++nextPress.afterSplitReturn;
        else if (next.split == Qt::Key_Escape)
            ++nextPress.afterSplitEscape;
        else
            ++nextPress.afterClose[next.closed];
        QStringList wrong;
        if (m_stopReturn.fresh == 0)
            wrong << (m_stopReturn.repeats > 0 ? QStringLiteral("it reaches it as a repeat")
                                               : QStringLiteral("it does not reach it"));
        if (!entry.isEmpty() && (entry != next.entry || next.kind == Opened::popup)) {
            if (!pressed)
                wrong << QStringLiteral("its menu does not drop");
        } else if (opened.kind != next.kind
            || (next.kind != Opened::subtree && className(opened.root) != next.className)) {
            wrong << QStringLiteral("it opens %1, the Return before it %2")
                         .arg(opened.kind == Opened::none ? QStringLiteral("nothing") : opened.name, next.name);
        }
        if (wrong.isEmpty())
            return;
        nextPress.faults += int(wrong.size());
        for (const QString& text : std::as_const(wrong))
            addFault(next.path
                + QStringLiteral(" (next press): one Return on %1 after %2: %3").arg(nameOf(next.on), next.closed, text));
    }

    // Closes what a press opened again: by Escape, as the crawl closed it before, else directly.
    void closeAgain(Frame& frame, const Opened& again)
    {
        if (isOpen(again)) {
            sendKey(Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return !isOpen(again); }, 600);
        }
        closeDirectly(again);
        closeEverythingAbove(frame);
    }

    // The awaited Return, where the crawl went on without pressing the stop again.
    void pressIfAwaited(Frame& frame)
    {
        if (!m_next)
            return;
        const QPointer<QWidget> on = m_next->on;
        if (!on || !isOpen(frame.opened) || !inScope(on, frame.opened) || QApplication::activePopupWidget()) {
            m_next.reset();
            return;
        }
        // Its menu is what one Return drops there: another entry's action is not run again.
        const QString entry;
        if (!m_next->entry.isEmpty()) {
            m_next->kind = Opened::popup;
            m_next->className = m_next->menuClass;
            m_next->name = QStringLiteral("its menu");
        }
        setAside([&] {
            bool pressed = false;
            const Opened again = pressAndSee(on, entry, pressed);
            closeAgain(frame, again);
        });
        m_next.reset();
    }

    // A key pressed in one window and let go in another, then one Return on the stop that opened
    // the window must open it again. Return pressed on `opener` is let go once the window it opens
    // holds the server's keyboard, and Escape closes it; where the stop acts on the release (a
    // button), the window comes once the key is up, and Escape pressed in it, which closes it, is
    // let go in the window beneath.
    void checkSplitPress(Frame& frame, const QPointer<QWidget>& opener, const Opened& first, const QString& firstClass,
        const QString& path)
    {
        if (!opener || !isOpen(frame.opened) || !inScope(opener, frame.opened))
            return;
        activate(opener);
        opener->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([&opener] { return !opener || opener->hasFocus(); }, 300);
        if (!opener)
            return;
        readyForKey();
        const Snapshot before = snapshot();
        Opened again;
        bool inWindow = false;
        // Until the window is there and holds the server's keyboard.
        const auto takesKeyboard = [&](int ms) {
            (void)QTest::qWaitFor(
                [&] {
                    again = detect(before);
                    return again.kind == Opened::dialog;
                },
                ms);
            if (again.kind != Opened::dialog || className(again.root) != firstClass)
                return false;
            activate(again.root);
            return QTest::qWaitFor([&] { return again.root && m_keys.focusOn(again.root->windowHandle()); }, 1000);
        };
        const bool released = withWatchdog(
            [&] {
                if (!m_keys.press(Qt::Key_Return))
                    return false;
                inWindow = takesKeyboard(kSplitWaitMs);
                return m_keys.release(Qt::Key_Return);
            },
            8000);
        heldLoops().clear();
        const QString where = path + QStringLiteral(" (next press): ");
        const auto fail = [&](const QString& text) {
            ++nextPress.faults;
            addFault(where + text);
            closeDirectly(again);
            closeEverythingAbove(frame);
        };
        if (!released) {
            notes << path + QStringLiteral(": a Return held on ") + nameOf(opener) + QStringLiteral(" was not let go in time");
            closeEverythingAbove(frame);
            return;
        }
        Qt::Key split = Qt::Key_Return;
        if (inWindow) {
            settle();
            if (!isOpen(again))
                return fail(QStringLiteral("a Return pressed on %1 and let go in it closes it").arg(nameOf(opener)));
            activate(again.root);
            sendKey(Qt::Key_Escape);
        } else {
            split = Qt::Key_Escape;
            if (!takesKeyboard(2000)) {
                notes << path + QStringLiteral(": did not open again with the keyboard in it, for a key let go elsewhere");
                closeEverythingAbove(frame);
                return;
            }
            // Escape closes the window on its press: the server's keyboard goes back beneath
            // before the key is up.
            bool beneath = false;
            const bool up = withWatchdog(
                [&] {
                    if (!m_keys.press(Qt::Key_Escape))
                        return false;
                    (void)QTest::qWaitFor([&] { return !isOpen(again); }, 1000);
                    beneath = QTest::qWaitFor(
                        [&] {
                            reactivate();
                            return !isOpen(again) && m_keys.focusOnApplication();
                        },
                        1000);
                    return m_keys.release(Qt::Key_Escape);
                },
                8000);
            if (!up || !beneath) {
                notes << path + QStringLiteral(": Escape pressed in it was not let go in a window beneath");
                closeDirectly(again);
                closeEverythingAbove(frame);
                return;
            }
        }
        (void)QTest::qWaitFor([&] { return !isOpen(again); }, 600);
        settle();
        if (isOpen(again))
            return fail(split == Qt::Key_Return ? QStringLiteral("Escape leaves it open after a Return was let go in it")
                                                : QStringLiteral("Escape held in it leaves it open"));
        reactivate();
        (void)QTest::qWaitFor([&] { return opener && QApplication::focusWidget() == opener.data(); }, 800);
        if (!opener || QApplication::focusWidget() != opener.data())
            return fail(QStringLiteral("after %1 the keyboard is on %2, not on %3")
                            .arg(split == Qt::Key_Return ? QStringLiteral("a Return let go in it and Escape")
                                                         : QStringLiteral("Escape pressed in it and let go beneath"),
                                focus_walk::describe(QApplication::focusWidget()), first.openerName));
        awaitNextPress(opener, QString(), first, firstClass,
            split == Qt::Key_Return ? QStringLiteral("a Return pressed on it was let go in the window it opened, which "
                                                     "Escape closed")
                                    : QStringLiteral("Escape pressed in the window it opened was let go beneath"),
            path, split);
        bool pressed = false;
        const Opened third = pressAndSee(opener, QString(), pressed);
        closeAgain(frame, third);
    }

    // A picker: a layer that chooses a date, a time or a range.
    static bool isPicker(const Opened& opened)
    {
        if (opened.kind != Opened::overlay || !opened.root)
            return false;
        const QList<QWidget*> inside = opened.root->findChildren<QWidget*>();
        return std::any_of(inside.cbegin(), inside.cend(), [](const QWidget* w) { return isPickerClass(w); })
            || isPickerClass(opened.root);
    }

    static bool isPickerClass(const QWidget* w)
    {
        return w->inherits("TimeSelector") || w->inherits("DateRangePicker") || w->inherits("QCalendarWidget");
    }

    // The picker `first` opened again by its stop (and `entry` of the menu it drops) and closed
    // by choosing with Return or keypad Enter, once per step (a date, then its time): the keyboard
    // at once on a named control that shows its ring (the stop, or where the picker's own rule
    // sends it), without the window being made active again, and the next Return on the stop acts.
    void checkPickerClosedByChoice(Frame& frame, const QPointer<QWidget>& opener, const QString& entry,
        const Opened& first, const QString& firstClass, const QString& path, bool keypad)
    {
        if (!opener || !isOpen(frame.opened) || !inScope(opener, frame.opened))
            return;
        const QString keyName = keypad ? QStringLiteral("keypad Enter") : QStringLiteral("Return");
        bool pressed = false;
        const Opened again = pressAndSee(opener, entry, pressed);
        if (!pressed || again.kind != first.kind || className(again.root) != firstClass || !isOpen(again)) {
            notes << path + QStringLiteral(": did not open again to be closed by ") + keyName;
            closeAgain(frame, again);
            return;
        }
        ++nextPress.pickers;
        const QString where = path + QStringLiteral(" (closed by ") + keyName + QStringLiteral("): ");
        for (int step = 0; step < 3 && isOpen(again); ++step) {
            startTold();
            sendKey(keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
            (void)QTest::qWaitFor([&] { return !isOpen(again); }, 600);
            // Each step names where the keyboard goes: the next step's control, or the stop.
            checkTold(where.chopped(2) + QStringLiteral(", step %1").arg(step + 1));
        }
        if (isOpen(again)) {
            addFault(where + keyName + QStringLiteral(" does not close it"));
            ++nextPress.faults;
            closeAgain(frame, again);
            return;
        }
        // Looked at before anything of the crawl makes the window active again.
        const bool rests = QTest::qWaitFor(
            [] { return QApplication::focusWidget() && QApplication::focusWidget()->isVisible(); }, 300);
        QWidget* focus = QApplication::focusWidget();
        QStringList wrong;
        if (!rests)
            wrong << QStringLiteral("the keyboard rests on nothing (the active window: %1)")
                         .arg(focus_walk::describe(QApplication::activeWindow()));
        else if (const QStringList problems = focus_walk::faultsOf(focus); !problems.isEmpty())
            wrong << QStringLiteral("the keyboard rests on ") + problems.join(QStringLiteral("; "));
        else if (focus && !showsRing(focus))
            wrong << QStringLiteral("the keyboard rests on %1, which shows no focus ring").arg(focus_walk::describe(focus));
        else
            ++nextPress.keyboardRests;
        for (const QString& fault : std::as_const(wrong))
            addFault(where + fault);
        nextPress.faults += int(wrong.size());
        closeEverythingAbove(frame);
        if (!wrong.isEmpty() || !opener || QApplication::focusWidget() != opener.data())
            return;
        awaitNextPress(opener, entry, first, firstClass, QStringLiteral("pickers closed by ") + keyName, path);
        pressIfAwaited(frame);
    }

    // One Return and one keypad Enter on a pick list whose list a key closed (the first of the
    // frame whose item Return took): each reaches it as a new press and does what the fields'
    // presses may, no more than the form's default button.
    void pressClosedList(Frame& frame, const QPointer<QComboBox>& box, const QString& path)
    {
        if (!box || !isOpen(frame.opened))
            return;
        FrameHooks hooks = hooksFor(frame);
        const QString where = path + QStringLiteral(" (next press): ");
        hooks.tap = [this, where](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            ReturnWatch watch;
            const bool sent = sendKey(key, modifiers);
            if (!sent || (key != Qt::Key_Return && key != Qt::Key_Enter))
                return sent;
            ++nextPress.pickListPresses;
            if (watch.fresh == 0) {
                ++nextPress.faults;
                const QString how
                    = watch.repeats > 0 ? QStringLiteral("reaches it as a repeat") : QStringLiteral("does not reach it");
                addFault(where + QStringLiteral("%1 on it, its list closed, %2")
                                     .arg(QKeySequence(QKeyCombination(modifiers, key)).toString(), how));
            }
            return sent;
        };
        ++nextPress.pickLists;
        const int faultsBefore = m_closedListsTally.faults;
        m_closedLists.check(hooks, keyOf(box, frame.opened.scope));
        nextPress.faults += m_closedListsTally.faults - faultsBefore;
    }

    // A menu of choices (its entries checkable in one group, the current one checked), opened by
    // Return on `opener`: Return keeps the choice and closes it (nothing else chosen, the same
    // entry checked when it opens again), and Down, Return takes the entry after it. The choice is
    // then put back by its own action, so that the crawl goes on as it was.
    void checkChoiceMenu(Frame& frame, const QPointer<QWidget>& opener, const QString& path)
    {
        if (!opener || !isOpen(frame.opened) || !inScope(opener, frame.opened))
            return;
        std::unique_ptr<QObject> watch;
        QStringList chosen;
        const auto open = [&]() -> QMenu* {
            bool pressed = false;
            const Opened opened = pressAndSee(opener, QString(), pressed);
            auto* menu = qobject_cast<QMenu*>(opened.root.data());
            if (!menu || !isOpen(opened) || !choicesOf(menu))
                return nullptr;
            // A menu may make its entries anew each time it opens, or keep them: watched anew.
            watch = std::make_unique<QObject>();
            for (QAction* action : menu->actions())
                QObject::connect(action, &QAction::triggered, watch.get(), [&chosen, action] { chosen << action->text(); });
            readyForKey();
            return menu;
        };
        const auto entries = [](QMenu* shown) {
            QList<QAction*> found;
            for (QAction* action : shown->actions()) {
                if (!action->isSeparator() && action->isVisible() && action->isEnabled() && !action->menu())
                    found << action;
            }
            return found;
        };
        const auto quoted = [](const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); };
        QStringList wrong;
        QPointer<QMenu> menu = open();
        QAction* checked = menu ? choicesOf(menu)->checkedAction() : nullptr;
        if (!checked) {
            notes << path + (menu ? QStringLiteral(": a choice menu with no entry checked: Return chooses, it keeps nothing")
                                  : QStringLiteral(": did not open again to check its choice"));
            closeEverythingAbove(frame);
            return;
        }
        const QString menuClass = className(menu);
        const QVariant kept = checked->data();
        const QString keptText = checked->text();
        const QString startedOn = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("no entry");
        startTold();
        sendKey(Qt::Key_Return);
        (void)QTest::qWaitFor([&menu] { return !menu || !menu->isVisible(); }, 600);
        settle();
        checkTold(path + QStringLiteral(" (choice kept by Return)"));
        if (menu && menu->isVisible())
            wrong << QStringLiteral("Return leaves it open");
        if (!chosen.isEmpty() && chosen != QStringList { keptText })
            wrong << QStringLiteral("Return chooses %1 (it opened on %2), not the checked %3")
                         .arg(chosen.join(QStringLiteral(", ")), quoted(startedOn), quoted(keptText));
        closeEverythingAbove(frame);
        // Opened again by the next Return: with the same entry checked, Down, Return takes the next.
        if (wrong.isEmpty() && opener) {
            Opened dropped;
            dropped.kind = Opened::popup;
            dropped.name = QStringLiteral("its menu");
            awaitNextPress(opener, QString(), dropped, menuClass, QStringLiteral("menus closed by Return on an entry"), path);
            chosen.clear();
            menu = open();
            QAction* nowChecked = menu ? choicesOf(menu)->checkedAction() : nullptr;
            const QList<QAction*> shown = menu ? entries(menu) : QList<QAction*>();
            if (!menu) {
                wrong << QStringLiteral("Return on %1 does not open it again").arg(nameOf(opener));
            } else if (!nowChecked || nowChecked->data() != kept) {
                wrong << QStringLiteral("after Return kept %1, it opens with %2 checked")
                             .arg(quoted(keptText), nowChecked ? quoted(nowChecked->text()) : QStringLiteral("no entry"));
            } else if (shown.size() > 1 && shown.contains(nowChecked)) {
                // Down from the last entry goes round to the first.
                const QPointer<QAction> following = shown.at((shown.indexOf(nowChecked) + 1) % shown.size());
                const QString followingText = following->text();
                const QString opensOn = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("no entry");
                sendKey(Qt::Key_Down);
                startTold();
                sendKey(Qt::Key_Return);
                (void)QTest::qWaitFor([&menu] { return !menu || !menu->isVisible(); }, 600);
                settle();
                checkTold(path + QStringLiteral(" (next choice by Down, Return)"));
                if (chosen != QStringList { followingText })
                    wrong << QStringLiteral("Down, Return chooses %1 (it opened on %2), not the entry after the "
                                            "checked one, %3")
                                 .arg(chosen.isEmpty() ? QStringLiteral("nothing") : chosen.join(QStringLiteral(", ")),
                                     quoted(opensOn), quoted(followingText));
                else if (following && !following->isChecked())
                    wrong << QStringLiteral("Down, Return leaves %1 unchecked").arg(quoted(followingText));
            }
            closeEverythingAbove(frame);
        }
        // The choice put back by its own action.
        QPointer<QAction> original;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->isCheckable() && action->data() == kept)
                original = action;
        }
        if (original && !original->isChecked()) {
            withWatchdog([&original] {
                QTimer::singleShot(0, original.data(), &QAction::trigger);
                QTest::qWait(100);
                return true;
            });
            heldLoops().clear();
            settle();
            closeEverythingAbove(frame);
        }
        ++nextPress.choiceMenus;
        nextPress.faults += int(wrong.size());
        for (const QString& text : std::as_const(wrong))
            addFault(path + QStringLiteral(" (choice menu): ") + text);
    }

    // A menu's entry chosen by Return, watched until the next is.
    struct MenuChoice {
        int runs = 0; // its action
        int drops = 0; // its menu, once more
        QList<QMetaObject::Connection> connections;
    };

    static constexpr int kRoundPresses = 150;
    static constexpr qint64 kScreenMs = 150000;
    static constexpr int kHoldMs = 1000;
    // How long a Return held on a stop waits for the window it opens: a button opens it only once
    // the key is up.
    static constexpr int kSplitWaitMs = 1500;

    focus_walk::WalkRoad& m_road;
    esir_test::XKeyboard m_keys;
    int m_maxLevel;
    int m_pressCap;
    int m_presses = 0;
    bool m_capNoted = false;
    QElapsedTimer m_clock;
    QString m_screen;
    QString m_currentPath;
    QSet<QString> m_crawled;
    MenuChoice m_choice;
    QObject m_choiceWatch; // the context of m_choice's connections: they end with the crawler
    focus_told::Watch* m_told = nullptr; // from a choosing key on, while a screen reader listens
    OnePressFields m_fields;
    // Return and keypad Enter on a pick list whose list a key closed: checked as the fields'
    // presses are, counted apart from them.
    OnePressTally m_closedListsTally;
    OnePressFields m_closedLists;
    std::optional<NextPress> m_next; // a Return awaited since a layer closed
    PressSeen m_stopReturn; // how the last Return on a stop reached it
    QString m_menuClass; // of the last menu a stop dropped
    bool m_holdKeys = false;
    qint64 m_setAsideMs = 0; // spent on the one-press checks on this screen
};

} // namespace keyboard_crawl
