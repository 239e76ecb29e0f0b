/*
 * Arranges the shell by describing four slots (rail, body, secondary pane, bottom bar) to an
 * AdaptiveLayout, each as builders tied to width ranges. A change of menu, status, language or
 * rail width leads to rebuild(), which describes all the slots anew from the shared route service
 * and the frame's own flags. A builder is handed the widget that shows and may return it, which is
 * how screens keep their state across rebuilds. Builders and callbacks hold the frame weakly,
 * since they can be called after it is gone.
 */
#include "layouts/flexible_layout.h"

#include "adaptive_scaffold/adaptive_layout.h"
#include "adaptive_scaffold/breakpoints.h"
#include "layouts/home_page.h"
#include "layouts/menu_screens.h"
#include "layouts/secondary_pane.h"
#include "layouts/standard_layout.h"
#include "layouts/theme_logo.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "utils/selection_area.h"
#include "utils/ws_utils.h"
#include "widgets/main_navigation_bar.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

#include <memory>

namespace {

const QString kGetAlerts = QStringLiteral(R"({"type":"Request","data":"GetAlerts"})");
const QString kGetEfiQueueSize = QStringLiteral(R"({"type":"Request","data":"GetEfiQueueSize"})");
const char* const kBodyKind = "bodyKind";

std::shared_ptr<const Breakpoint> smallBreakpoint()
{
    // Made once and shared, so that repeated rebuilds hand the layout the same breakpoint object.
    static const auto breakpoint = std::make_shared<WidthPlatformBreakpoint>(0, FlexibleLayout::kMediumWidth);
    return breakpoint;
}

std::shared_ptr<const Breakpoint> mediumBreakpoint()
{
    static const auto breakpoint = std::make_shared<WidthPlatformBreakpoint>(
        FlexibleLayout::kMediumWidth, FlexibleLayout::kLargeWidth);
    return breakpoint;
}

std::shared_ptr<const Breakpoint> largeBreakpoint()
{
    static const auto breakpoint = std::make_shared<WidthPlatformBreakpoint>(FlexibleLayout::kLargeWidth);
    return breakpoint;
}

// The screen a body stands for: the home screens differ by width, the other menus do not.
QString bodyKind(int menu, FlexibleLayout::SizeClass size)
{
    // Medium and large share one kind: crossing 1020 keeps the home screen with its state, while
    // crossing 750 swaps it for the other one. Menu 2 is "menu-2" at any width.
    if (menu == 0)
        return size == FlexibleLayout::small ? QStringLiteral("home-small") : QStringLiteral("home-wide");
    return QStringLiteral("menu-%1").arg(menu);
}

} // namespace

FlexibleLayout::FlexibleLayout(std::optional<int> selectedIndex, QWidget* parent)
    : QWidget(parent)
    , m_selectedIndex(selectedIndex)
    , m_layout(new AdaptiveLayout(this))
{
    setObjectName(QStringLiteral("flexibleLayout"));
    m_layout->setBodyRatio(kBodyRatio);
    // Set before the signal is connected, so that a notification from it does not start a rebuild
    // here; the first one is the call that ends the constructor.
    AdaptiveLayoutRoute::instance().setSelectedMenu(selectedIndex.value_or(0));
    connect(&AdaptiveLayoutRoute::instance(), &AdaptiveLayoutRoute::changed, this, &FlexibleLayout::rebuild);
    connect(&WsUtils::instance(), &WsUtils::changed, this, &FlexibleLayout::rebuild);
    rebuild();
}

void FlexibleLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the shell is hidden and shown; the connection and the two
    // first requests belong to the first one only.
    if (m_started)
        return;
    m_started = true;
    WsUtils::instance().connect();
    // Both requests one second after the shell first shows, alerts first.
    QTimer::singleShot(1000, this, [] {
        WsUtils::sendMessage(kGetAlerts);
        WsUtils::sendMessage(kGetEfiQueueSize);
    });
}

void FlexibleLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No Qt layout manages the child, so its geometry has to follow the frame's by hand.
    m_layout->setGeometry(rect());
}

void FlexibleLayout::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        scheduleRebuild();
}

// One change of language reaches the frame once for itself and once through each of its parents:
// the slots are picked again once, after all of them.
void FlexibleLayout::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, so that a language change arriving meanwhile can queue
        // another round.
        m_rebuildPending = false;
        rebuild();
    });
}

QList<NavigationDestination> FlexibleLayout::destinations() const
{
    // Read from the active theme at each call, so a rebuild also picks up a changed primary
    // colour.
    const QColor highlight = theme_applier::activeTheme().colorScheme.primary;
    QList<NavigationDestination> result;
    const auto items = MyNavigation::navigationItems(AdaptiveLayoutRoute::instance().selectedMenu());
    for (const MainNavigationItem& item : items) {
        const QIcon icon = item.icon(highlight);
        result << NavigationDestination { icon, icon, item.label, item.enabled(), item.badge };
    }
    return result;
}

QWidget* FlexibleLayout::getBody(SizeClass size, QWidget* reuse) const
{
    const int menu = AdaptiveLayoutRoute::instance().selectedMenu();
    // The kind is the body's identity: it is stored on the widget as a property below and compared
    // at the next build. Anything that should force a new screen has to be part of it.
    const QString kind = bodyKind(menu, size);
    // The same screen stays, so that its state lasts while its menu stays selected.
    if (reuse && reuse->property(kBodyKind).toString() == kind)
        return reuse;
    QWidget* body = nullptr;
    if (menu == 0)
        body = size == small ? static_cast<QWidget*>(new HomePage) : new StandardLayout;
    else
        body = MenuScreens::build(menu, false);
    // A menu for which no screen is built still needs a widget to carry the kind, so an empty one
    // stands in.
    if (!body)
        body = new QWidget;
    body->setProperty(kBodyKind, kind);
    // The bodies' texts can be selected and copied.
    SelectionArea::mark(body);
    return body;
}

void FlexibleLayout::onDestinationSelected(int index, bool enabled)
{
    // The rail and the bar both pass on taps on disabled entries together with their state; this
    // is where such a tap ends without changing the menu.
    if (!enabled)
        return;
    AdaptiveLayoutRoute::instance().setSelectedMenu(index);
    rebuild();
}

void FlexibleLayout::setExtended(bool extended)
{
    m_extended = extended;
    rebuild();
}

// The destinations, the selected menu and the extended state are read now, when rebuild() calls
// this, and not when the layout runs the returned builder. A changed label, badge or right
// therefore reaches the rail only through another rebuild().
SlotLayoutConfig::Builder FlexibleLayout::railBuilder(bool large)
{
    const QList<NavigationDestination> all = destinations();
    QList<NavigationRailDestination> rail;
    // Runs parallel to `rail`, so that the index of a tapped entry finds its enabled state.
    QList<bool> enabled;
    for (const NavigationDestination& destination : all) {
        rail << AdaptiveScaffold::toRailDestination(destination);
        enabled << destination.enabled;
    }
    QPointer<FlexibleLayout> self(this);
    const auto onSelected = [self, enabled](int index) {
        if (self && index >= 0 && index < enabled.size())
            self->onDestinationSelected(index, enabled.at(index));
    };
    AdaptiveScaffold::WidgetFactory trailing;
    // The medium rail stays narrow and has no arrow, yet m_extended keeps its value: a rail
    // widened at 1100 is wide again after the window has been 800 for a while.
    const bool extended = large && m_extended;
    if (large) {
        trailing = [self, extended]() -> QWidget* {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(Scale::margins(8, 8, 8, 8));
            auto* arrow = new QToolButton(box);
            arrow->setObjectName(QStringLiteral("railExtendArrow"));
            arrow->setAutoRaise(true);
            arrow->setIcon(
                Icons::icon(extended ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                    theme_applier::activeTheme().iconColor));
            arrow->setIconSize(Scale::size(24, 24));
            arrow->setAccessibleName(translate(QStringLiteral("toggleMenu")));
            // The click asks for the opposite of the state this arrow was drawn for. setExtended()
            // then rebuilds with a new factory, whose arrow points the other way.
            QObject::connect(arrow, &QToolButton::clicked, box, [self, extended] {
                if (self)
                    self->setExtended(!extended);
            });
            layout->addWidget(arrow);
            return box;
        };
    }
    auto standard = AdaptiveScaffold::standardNavigationRail(
        rail, [] { return new ThemeLogo; }, onSelected, AdaptiveLayoutRoute::instance().selectedMenu(),
        extended, trailing);
    return [standard, large](QWidget* reuse) {
        // The flag is set inside the builder because each rebuild() makes both the medium and the
        // large one, whatever the width; set outside, the last one made would win.
        AdaptiveLayoutRoute::instance().setIsLarge(large);
        return standard(reuse);
    };
}

// Describes the slots for every width range, not just the current one, so that the layout has a
// builder at hand when the window crosses 750 or 1020.
void FlexibleLayout::rebuild()
{
    const int menu = AdaptiveLayoutRoute::instance().selectedMenu();
    QPointer<FlexibleLayout> self(this);

    m_layout->setSlot(SlotId::primaryNavigation,
        SlotLayoutSpec {
            { { mediumBreakpoint(),
                  SlotLayout::from(QStringLiteral("Primary Navigation Medium"), railBuilder(false)) },
                { largeBreakpoint(),
                    SlotLayout::from(QStringLiteral("Primary Navigation Large"), railBuilder(true)) } },
            QString() });

    // Makes the slot builder for a width class. The menu is not captured: getBody() asks the route
    // service for it when the builder runs.
    const auto body = [self](SizeClass size) {
        return
            [self, size](QWidget* reuse) -> QWidget* { return self ? self->getBody(size, reuse) : nullptr; };
    };
    m_layout->setSlot(SlotId::body,
        SlotLayoutSpec { { { smallBreakpoint(), SlotLayout::from(QStringLiteral("Body"), body(small)) },
                             { mediumBreakpoint(), SlotLayout::from(QStringLiteral("Body"), body(medium)) },
                             { largeBreakpoint(), SlotLayout::from(QStringLiteral("Body"), body(large)) } },
            QString() });

    // On the home menu the large layout has no pane: the body takes the whole width beside the rail.
    // The slot stays, empty, so that a pane left from inside one of its own pages goes only once
    // control is back in the event loop.
    SlotMap paneMap;
    if (menu != 0) {
        const auto pane = [](QWidget* reuse) -> QWidget* {
            // A pane already showing is refreshed and kept; a new one is made only when the slot
            // holds none.
            if (auto* shown = qobject_cast<SecondaryPane*>(reuse)) {
                shown->refresh();
                return shown;
            }
            return new SecondaryPane;
        };
        paneMap.emplace_back(
            largeBreakpoint(), SlotLayout::from(QStringLiteral("Secondary Body Large"), pane));
    }
    m_layout->setSlot(SlotId::secondaryBody,
        SlotLayoutSpec { std::move(paneMap), AdaptiveLayoutRoute::secondaryBodyKey() });

    const auto bottom = [self, menu](QWidget* reuse) -> QWidget* {
        AdaptiveLayoutRoute::instance().setIsLarge(false);
        // The bar that shows stays, so that the entry just tapped keeps the keyboard.
        if (auto* shown = qobject_cast<MyNavigation*>(reuse)) {
            // A kept bar still marks the entry of the previous build, so the selection is set on
            // it again.
            shown->setSelectedIndex(menu);
            return shown;
        }
        return new MyNavigation(menu, [self](int index) {
            if (!self)
                return;
            // The items are fetched again at the tap because a kept bar lives through many
            // rebuilds: the enabled state is the current one, not that of the time the bar was
            // made.
            const auto items = MyNavigation::navigationItems(AdaptiveLayoutRoute::instance().selectedMenu());
            if (index >= 0 && index < items.size())
                self->onDestinationSelected(index, items.at(index).enabled());
        });
    };
    m_layout->setSlot(SlotId::bottomNavigation,
        SlotLayoutSpec {
            { { smallBreakpoint(), SlotLayout::from(QStringLiteral("Bottom Navigation Small"), bottom) } },
            QString() });
    // Comes last, once all four slots hold their new description, so that the rail, body, pane and
    // bar agree on the same menu.
    m_layout->build();
}
