#pragma once

#include "utils/route_registry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

// One page of the secondary pane. A full page fills the pane alone; any other page sits in the
// pane's frame with its back or close button.
struct LargeRouteData {
    QPointer<QWidget> page;
    bool fullPage = false;
    // The control that held the keyboard when the page opened, and the widget that asked for
    // it: the keyboard goes back to the first, else to the first stop of the second.
    QPointer<QWidget> opener = {};
    QPointer<QWidget> origin = {};
};

// Decides where pages open. While the large layout shows, pages go into its secondary pane, where
// they form a history; otherwise they go onto the Navigator as full-window pages. It also holds
// the selected main menu (0 home, 1 transactions, 2 reports, 3 info, 4 settings).
//
// `from` is the widget that asks, so that a page opened inside the pane stacks on the pane's
// history while one opened anywhere else starts a new history. The service owns the pages of its
// history and deletes each one when it leaves the history.
class AdaptiveLayoutRoute : public QObject {
    Q_OBJECT
public:
    static AdaptiveLayoutRoute& instance();

    // The key of the shell's secondary-body slot: pages opened inside it stack.
    static QString secondaryBodyKey() { return QStringLiteral("Secondary Body"); }
    // Route names that stand for main menus.
    static const QHash<QString, int>& menuItems();

    // Whether home may be selected: a cashier is logged in and holds the "invoice" right. Until
    // the state service answers, nobody may.
    void setHomeAccess(std::function<bool()> mayOpenHome) { m_mayOpenHome = std::move(mayOpenHome); }

    bool isLarge() const { return m_isLarge; }
    // Written by the shell each time it builds its navigation. It does not notify changed() (the
    // shell is building when it writes it); a screen that places things by it listens to
    // isLargeChanged, queued.
    void setIsLarge(bool large);
    int selectedMenu() const { return m_selectedMenu; }
    const QList<LargeRouteData>& history() const { return m_history; }
    // The page the pane shows; none exactly when the history is empty.
    std::optional<LargeRouteData> current() const;

    void push(QWidget* from, QWidget* page, bool fullPage = false, bool isSecond = false);
    void largePush(QWidget* from, QWidget* page, bool fullPage = false, bool isSecond = false);
    // Opens a named route: a menu, a pane page or a Navigator route. False, and nothing changes,
    // for a name that is neither a menu nor a route.
    bool pushNamed(QWidget* from, const QString& name, const RouteArguments& arguments = {});
    // Large layout: closes the pane page that holds `from` and every page above it; nothing when
    // `from` is in no page of the history. Otherwise: the top page of `from`'s Navigator.
    void pop(QWidget* from);
    void cleanHistory();
    void selectedMenuChanged(int index);
    void setSelectedMenu(int index);
    // A back arrow while the pane holds two pages or more, else a close button.
    QToolButton* backButton(QWidget* from, QWidget* parent = nullptr);
    void updateClients();

    // Back to the state at start (tests).
    void reset();

Q_SIGNALS:
    void changed();
    void isLargeChanged(bool large);

private:
    AdaptiveLayoutRoute() = default;
    void clearHistory();
    static void retire(const LargeRouteData& entry);
    qsizetype pageIndexHolding(const QWidget* widget) const;
    static bool isInRetiredPage(const QWidget* widget);
    // Closes the pages from `index` up and gives the keyboard back to whoever opened the first.
    void closeFrom(qsizetype index);
    // True when `focused` lies in a page from `index` up, or is the pane's back or close button.
    bool holdsKeyboard(qsizetype index, const QWidget* focused) const;

    bool m_isLarge = false;
    int m_selectedMenu = 0;
    QList<LargeRouteData> m_history;
    std::function<bool()> m_mayOpenHome = [] { return false; };
};
