#pragma once

#include "widgets/navigation_badge.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MenuItemButton;
class QToolButton;

// One of the five main menu items: home, transactions, reports, info, settings.
struct MainNavigationItem {
    QString iconName;
    QString label; // translated
    QString tooltip; // translated
    // None for the selected item, which takes the highlight colour of whoever shows it.
    std::optional<QColor> iconColor;
    std::optional<NavigationBadge> badge;

    // Not painted in the theme's disabled colour: the cashier may open it.
    bool enabled() const;
    // The icon in its own colour (or `highlight` when it has none), with its badge.
    QIcon icon(const QColor& highlight) const;
};

// The main navigation: the five menu items with their badges, and the bottom bar that shows them on
// narrow windows and at the foot of the menu screens opened as routes of their own. Items are
// enabled by the logged-in cashier's section rights; the badges follow the status channel.
class MyNavigation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHome = 0;
    static constexpr int kTransactions = 1;
    static constexpr int kReports = 2;
    static constexpr int kInfo = 3;
    static constexpr int kSettings = 4;

    // Without `onSelect` a tap opens the item's route over the current page (route mode).
    explicit MyNavigation(
        int selectedIndex, std::function<void(int)> onSelect = {}, QWidget* parent = nullptr);

    // The five items in menu order, for the state service and status channel as they are now.
    static QList<MainNavigationItem> navigationItems(int selectedIndex);
    // The colour of the fiscal-status dot on the settings item; none hides the dot.
    static std::optional<QColor> lpfrStatusColor();
    // "1".."9", then `overflow` from 10 up.
    static QString countText(int count, const QString& overflow);

    int selectedIndex() const { return m_selectedIndex; }
    // Highlights another item in place: the buttons stay, and with them the keyboard on the one tapped.
    void setSelectedIndex(int index);
    QToolButton* itemButton(int index) const;
    // Route mode: opens the route of `index` when the cashier may.
    void onIconSelect(int index);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void select(int index);

    int m_selectedIndex;
    std::function<void(int)> m_onSelect;
    QList<MenuItemButton*> m_buttons;
    bool m_started = false;
};
