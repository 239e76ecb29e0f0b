/*
 * Builds a row of tabs over a stack of views, where the tab index is also the index of the view.
 * The preferences and the theme are read once, in the constructor, so a container keeps its arrow
 * and its set of tabs for life. The stored start tab is applied at the first show. Each resize
 * sets the height of the views and then measures how much of the tab row a help icon covers.
 */
#include "layouts/tabs_container.h"

#include "layouts/home_geometry.h"
#include "layouts/home_panels.h"
#include "layouts/home_preferences.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/scale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Centres a panel in its tab.
QWidget* centred(QWidget* panel)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    return holder;
}

} // namespace

// The second flag is computed from the first, which works because m_showInputBill is declared
// before m_showPositions and so is initialised first.
TabsContainer::TabsContainer(QWidget* parent)
    : QWidget(parent)
    , m_showInputBill(home_preferences::showInputBill())
    , m_showPositions(DataService::instance().isHorecaEnabled() && !m_showInputBill)
    , m_tabBar(new QTabBar(this))
    , m_views(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("tabsContainer"));
    // A tap on a tab leaves the keyboard on it, not on the container around it.
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    const AppTheme& theme = theme_applier::activeTheme();

    auto* header = new QHBoxLayout;
    m_header = header;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    // Without both conditions m_arrow stays null, and hideArrow() reports that.
    if (AdaptiveLayoutRoute::instance().isLarge() && home_preferences::isExpandableOnLarge()) {
        m_arrow = new QToolButton(this);
        m_arrow->setObjectName(QStringLiteral("toggleInputBill"));
        m_arrow->setAutoRaise(true);
        m_arrow->setIcon(
            Icons::icon(m_showInputBill ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward"),
                theme.iconColor, 24));
        m_arrow->setIconSize(Scale::size(24, 24));
        m_arrow->setToolTip(translate(QStringLiteral("toggleInputBill")));
        m_arrow->setAccessibleName(m_arrow->toolTip());
        connect(m_arrow, &QToolButton::clicked, this, &TabsContainer::toggleInputBill);
        header->addWidget(m_arrow);
    }
    m_tabBar->setObjectName(QStringLiteral("homeTabs"));
    m_tabBar->setExpanding(true);
    m_tabBar->setDrawBase(false);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; color: black; }"
                                           " QTabBar::tab:selected { color: %2; }")
                                .arg(Scale::px(40))
                                .arg(theme.colorScheme.primary.name()));
    m_tabBar->addTab(translate(QStringLiteral("mostCommon")));
    m_tabBar->addTab(translate(QStringLiteral("list")));
    // Views must be added in the same order as their tabs, because the tab's index is passed to
    // the stack unchanged.
    m_views->addWidget(centred(HomePanels::mostCommon()));
    m_views->addWidget(HomePanels::articlesList(true, &HomePanels::addCreatedArticle));
    if (m_showPositions) {
        m_tabBar->addTab(translate(QStringLiteral("openAccountsTab")));
        m_views->addWidget(centred(HomePanels::horecaPositions()));
    }
    header->addWidget(m_tabBar, 1);
    // The first tab became current while it was added, before this connection existed. Nothing is
    // missed, as the stack also makes its first page current by itself.
    connect(m_tabBar, &QTabBar::currentChanged, m_views, &QStackedWidget::setCurrentIndex);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("tabsLine"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #9e9e9e;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(line);
    layout->addWidget(m_views);
    layout->addStretch();
}

void TabsContainer::setTrailingInset(int pixels)
{
    if (m_header->contentsMargins().right() != pixels)
        m_header->setContentsMargins(0, 0, pixels, 0);
}

void TabsContainer::fitUnderHelpIcon()
{
    // Both rectangles are in global coordinates, so that widgets with different parents can be
    // compared. The full width of the container is used, not that of the tab bar, so the result
    // does not depend on the inset already in force.
    const QRect header(mapToGlobal(QPoint(0, 0)), QSize(width(), m_tabBar->height()));
    // Stays 0 when no icon overlaps, which gives the tab bar its full width back.
    int inset = 0;
    for (const QWidget* help : window()->findChildren<QWidget*>(QStringLiteral("helpIcon"))) {
        // The search covers the whole window, so hidden icons and those inside this container are
        // left out.
        if (!help->isVisible() || isAncestorOf(help))
            continue;
        const QRect icon(help->mapToGlobal(QPoint(0, 0)), help->size());
        // QRect::right() is the last pixel inside, hence the added 1. A header from 0 to 599 and
        // an icon starting at 570 overlap by 30 pixels; with the gap of 4 at a scale of 1 the
        // inset is 34. With several icons the largest inset wins.
        if (icon.intersects(header))
            inset = std::max(inset, header.right() - icon.left() + 1 + Scale::px(4));
    }
    setTrailingInset(inset);
}

int TabsContainer::tabCount() const
{
    return m_tabBar->count();
}

int TabsContainer::currentTab() const
{
    return m_tabBar->currentIndex();
}

void TabsContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show applies the stored tab; showing the container again keeps the tab the
    // user has chosen.
    if (!m_initialised) {
        m_initialised = true;
        initTabIndex();
    }
}

void TabsContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double available = height() / Scale::factor();
    m_views->setFixedHeight(Scale::px(home_geometry::tabViewHeight(available)));
    fitUnderHelpIcon();
}

void TabsContainer::initTabIndex()
{
    // The settings store 0 (bill entry), 1 (tiles) or 2 (list); the tabs have no bill entry.
    const int stored = home_preferences::homeTabIndex().value_or(1);
    // A stored 1 gives tab 0 and 2 gives tab 1, while 0 would give -1 and is clamped to tab 0.
    // With nothing stored the default of 1 also opens tab 0. There are at least two tabs, so the
    // upper bound is never below the lower.
    m_tabBar->setCurrentIndex(std::clamp(stored - 1, 0, tabCount() - 1));
}

void TabsContainer::toggleInputBill()
{
    // Only the stored preference changes. m_showInputBill and the arrow's icon stay as they were
    // built, so the new value shows in a container constructed afterwards.
    home_preferences::setShowInputBill(!m_showInputBill);
    DataService::instance().notifyListeners();
}
