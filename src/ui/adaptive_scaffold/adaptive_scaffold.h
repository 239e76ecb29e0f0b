#pragma once

#include "adaptive_scaffold/slot_layout.h"
#include "widgets/navigation_rail.h"

#include <functional>

// A destination of the main navigation, with whether it may be chosen.
struct NavigationDestination {
    QIcon icon;
    QIcon selectedIcon;
    QString label;
    bool enabled = true;
    std::optional<NavigationBadge> badge = std::nullopt; // drawn into the icons; recorded for the layout checks
};

// Builders for the navigation slots of the adaptive layout.
class AdaptiveScaffold {
public:
    using WidgetFactory = std::function<QWidget*()>;

    static constexpr double kRailWidth = 72;
    static constexpr double kExtendedRailWidth = 192;

    // A builder of a rail box, 72 wide (192 when `extended`) and as high as the window, that
    // scrolls when the destinations do not fit. A rail that shows already is updated in place.
    static SlotLayoutConfig::Builder standardNavigationRail(QList<NavigationRailDestination> destinations,
                                                            WidgetFactory leading,
                                                            std::function<void(int)> onDestinationSelected,
                                                            int selectedIndex, bool extended = false,
                                                            WidgetFactory trailing = {});

    // The enabled flag is left out: the caller checks it when a destination is selected.
    static NavigationRailDestination toRailDestination(const NavigationDestination& destination);
};

// The box of the standard rail: the rail inside a vertical scroll view.
class NavigationRailBox : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRailBox(QWidget* parent = nullptr);

    NavigationRail* rail() const { return m_rail; }
    void setOnSelected(std::function<void(int)> onSelected) { m_onSelected = std::move(onSelected); }
    void setExtended(bool extended);
    // Puts the logo and the trailing widgets made by the factories into the rail, unless the rail
    // already holds those made for the same width and kind of trailing: the rail is redrawn on
    // every status frame, and a widget made anew would take the keyboard focus from the old one.
    void setEnds(const std::function<QWidget*()>& leading, const std::function<QWidget*()>& trailing);

private:
    NavigationRail* m_rail;
    std::function<void(int)> m_onSelected;
    int m_endsKey = -1;
};
