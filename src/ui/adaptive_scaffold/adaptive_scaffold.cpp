/*
 * Builds the scrolling navigation rail and refreshes it in place. standardNavigationRail returns a
 * builder that holds copies of its arguments; when called, it reuses the box it is handed or makes
 * one, then sets width, callback, destinations, selection and end widgets. A selection travels
 * from the rail through the box to the callback stored last.
 */
#include "adaptive_scaffold/adaptive_scaffold.h"

#include "utils/scale.h"

#include <QScrollArea>
#include <QVBoxLayout>

NavigationRailBox::NavigationRailBox(QWidget* parent)
    : QWidget(parent)
    , m_rail(new NavigationRail)
{
    setObjectName(QStringLiteral("navigationRailBox"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes straight to the destinations, not first to their invisible frame.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_rail);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Connected once; the callback is looked up at each selection, so setOnSelected can replace it
    // without reconnecting.
    connect(m_rail, &NavigationRail::destinationSelected, this, [this](int index) {
        if (m_onSelected)
            m_onSelected(index);
    });
    setExtended(false);
}

void NavigationRailBox::setExtended(bool extended)
{
    m_rail->setExtended(extended);
    setFixedWidth(Scale::px(extended ? AdaptiveScaffold::kExtendedRailWidth : AdaptiveScaffold::kRailWidth));
}

void NavigationRailBox::setEnds(const std::function<QWidget*()>& leading, const std::function<QWidget*()>& trailing)
{
    // One bit each for extended, leading and trailing: an extended rail with only a leading widget
    // gives 1 + 2 = 3. The starting -1 matches no key, so the first call always fills the ends.
    // Only the presence of a factory counts, so swapping one for another does not by itself
    // rebuild the widget.
    const int key = (m_rail->isExtended() ? 1 : 0) | (leading ? 2 : 0) | (trailing ? 4 : 0);
    if (key == m_endsKey)
        return;
    m_endsKey = key;
    m_rail->setLeading(leading ? leading() : nullptr);
    m_rail->setTrailing(trailing ? trailing() : nullptr);
}

SlotLayoutConfig::Builder AdaptiveScaffold::standardNavigationRail(QList<NavigationRailDestination> destinations,
                                                                   WidgetFactory leading,
                                                                   std::function<void(int)> onDestinationSelected,
                                                                   int selectedIndex, bool extended,
                                                                   WidgetFactory trailing)
{
    return [=](QWidget* reuse) -> QWidget* {
        auto* box = qobject_cast<NavigationRailBox*>(reuse);
        if (!box)
            box = new NavigationRailBox;
        // Must precede setEnds, whose key reads the rail's extended state.
        box->setExtended(extended);
        box->setOnSelected(onDestinationSelected);
        NavigationRail* rail = box->rail();
        rail->setDestinations(destinations);
        rail->setSelectedIndex(selectedIndex);
        box->setEnds(leading, trailing);
        return box;
    };
}

NavigationRailDestination AdaptiveScaffold::toRailDestination(const NavigationDestination& destination)
{
    return { destination.icon, destination.selectedIcon, destination.label, destination.badge, destination.enabled };
}
