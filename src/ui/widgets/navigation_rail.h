#pragma once

#include "widgets/navigation_badge.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class MenuItemButton;
class QToolButton;
class QVBoxLayout;

struct NavigationRailDestination {
    QIcon icon;
    QIcon selectedIcon;
    QString label;
    std::optional<NavigationBadge> badge = std::nullopt; // drawn into the icons; recorded for the layout checks
    // False where the cashier may not go: the icon shows it; a screen reader hears it.
    bool enabled = true;
};

// A vertical strip of destinations; labels show beside the icons only while it is widened.
class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(QWidget* parent = nullptr);

    void setDestinations(const QList<NavigationRailDestination>& destinations);
    void setSelectedIndex(int index);
    void setExtended(bool extended);
    // The rail owns the leading and trailing widgets; nullptr removes them.
    void setLeading(QWidget* leading);
    void setTrailing(QWidget* trailing);

    int selectedIndex() const { return m_selected; }
    bool isExtended() const { return m_extended; }
    QToolButton* destinationButton(int index) const;
    int destinationCount() const { return static_cast<int>(m_buttons.size()); }

Q_SIGNALS:
    void destinationSelected(int index);

private:
    void refreshButtons();
    // Puts `replacement` in place of the end `old`, keeping the keyboard on the same control.
    void replaceEnd(QWidget* old, QWidget* replacement);

    QVBoxLayout* m_layout;
    QVBoxLayout* m_destinationsLayout;
    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_trailing;
    QList<NavigationRailDestination> m_destinations;
    QList<MenuItemButton*> m_buttons;
    int m_selected = -1;
    bool m_extended = false;
};
