#include "layouts/home_layout.h"

#include "keyboard/escape_route.h"
#include "layouts/bill_sheet.h"
#include "layouts/flexible_layout.h"
#include "layouts/home_page.h"
#include "layouts/print_key_watcher.h"
#include "services/data_service.h"
#include "utils/large_route.h"
#include "utils/navigator.h"

#include <QVariant>

HomeLayout::HomeLayout(std::optional<int> selectedIndex, QWidget* parent)
    : QWidget(parent)
    , m_menu(resolveMenu(selectedIndex))
{
    setObjectName(QStringLiteral("homeLayout"));
    // The shell is where every way out ends: Escape that reaches it has nothing left to close.
    escape_route::refuse(this);
    // Receives the keys while no control inside has focus; Tab passes it by, as it shows no focus.
    setFocusPolicy(Qt::ClickFocus);
    new PrintKeyWatcher(this, [this] { showBillToPrint(); });
}

void HomeLayout::showBillToPrint()
{
    // Only the small layout keeps the bill out of sight, behind its total button; the wider ones
    // show it beside the entry. Nothing opens over a dialog or a page above the shell.
    Navigator* navigator = Navigator::of(this);
    if (!m_flexible || !navigator || navigator->currentPage() != this || navigator->overlayCount() > 0)
        return;
    for (HomePage* page : m_flexible->findChildren<HomePage*>()) {
        if (page->isVisible()) {
            bill_sheet::show(page);
            return;
        }
    }
}

void HomeLayout::registerRoute()
{
    RouteRegistry::instance().setHomeBuilder(
        [](const RouteArguments& arguments) { return new HomeLayout(selectedIndexFrom(arguments)); });
}

std::optional<int> HomeLayout::selectedIndexFrom(const RouteArguments& arguments)
{
    const QVariant value = arguments.value(QStringLiteral("selectedIndex"));
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!value.isValid() || !ok || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return index;
}

int HomeLayout::resolveMenu(std::optional<int> selectedIndex)
{
    const int menu = selectedIndex.value_or(0);
    if (menu != 0)
        return menu;
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("invoice")) ? 0 : kSettingsMenu;
}

void HomeLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_flexible)
        return;
    // The shell is made when it first shows, once it is known not to be a second one.
    if (HomeLayout* older = olderShell()) {
        QPointer<HomeLayout> target(older);
        const int menu = m_menu;
        QMetaObject::invokeMethod(
            older,
            [target, menu] {
                if (target)
                    target->returnTo(menu);
            },
            Qt::QueuedConnection);
        return;
    }
    m_flexible = new FlexibleLayout(m_menu, this);
    m_flexible->setGeometry(rect());
    m_flexible->show();
}

void HomeLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_flexible)
        m_flexible->setGeometry(rect());
}

HomeLayout* HomeLayout::olderShell() const
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return nullptr;
    for (QWidget* page : navigator->pages()) {
        if (page == this)
            return nullptr;
        if (auto* shell = qobject_cast<HomeLayout*>(page))
            return shell;
    }
    return nullptr;
}

void HomeLayout::returnTo(int menu)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    const QList<QWidget*> pages = navigator->pages();
    const auto self = pages.indexOf(this);
    if (self < 0)
        return;
    for (auto i = pages.size() - 1; i > self; --i)
        navigator->removePage(pages.at(i));
    m_menu = menu;
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    route.setSelectedMenu(menu);
    route.updateClients();
    setFocus();
}
