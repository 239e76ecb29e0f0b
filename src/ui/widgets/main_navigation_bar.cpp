/*
 * Builds the five-item main navigation bar, its badges and its rights-dependent look.
 * navigationItems() computes the items afresh from the cashier, the device settings, the theme and
 * the WsUtils status values; refresh() copies them onto the buttons and runs on each status
 * change, language change or new selection. A click goes through select() to the owner's callback
 * or, without one, to onIconSelect(), which checks the cashier's rights and pushes a route.
 * Showing the bar for the first time also starts the connection and schedules the first requests.
 */
#include "widgets/main_navigation_bar.h"

#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/ws_utils.h"
#include "widgets/menu_item_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kGetAlerts = QStringLiteral(R"({"type":"Request","data":"GetAlerts"})");
const QString kGetEFakturaUpdate = QStringLiteral(R"({"type":"Request","data":"GetEFakturaUpdate"})");

// Material palette shades the badges and the status dot use.
const QColor kRed = QColor::fromRgba(0xFFF44336);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kOrangeAccent = QColor::fromRgba(0xFFFFAB40);
const QColor kLightBlue = QColor::fromRgba(0xFF03A9F4);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kBlueAccent = QColor::fromRgba(0xFF448AFF);
const QColor kBlack = QColor::fromRgba(0xFF000000);

// A missing cashier holds no right.
bool cashierMay(const QString& section, const std::optional<QString>& right = std::nullopt)
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(section, right);
}

// Null when the settings are not loaded, are no JSON object or lack the key. The pointer leads
// into the live settings, so use it at once and do not keep it.
const Json* setting(const char* key)
{
    const auto& settings = DataService::instance().deviceSettings;
    if (!settings || !settings->is_object())
        return nullptr;
    const auto it = settings->find(key);
    return it == settings->end() ? nullptr : &*it;
}

// Accepts the boolean true and the exact string "true"; a number, "True" or a missing key counts
// as false.
bool settingIsTrue(const char* key)
{
    const Json* value = setting(key);
    return value
        && ((value->is_boolean() && value->get<bool>())
            || (value->is_string() && value->get<std::string>() == "true"));
}

bool eInvoicingConfigured()
{
    const Json* key = setting("eFakturaApiKey");
    return key && key->is_string() && !key->get<std::string>().empty();
}

// Home and transactions write counts up to 9 larger than "10+".
NavigationBadge countBadge(int count, const QColor& color)
{
    return { MyNavigation::countText(count, QStringLiteral("10+")), color, count <= 9 ? 14 : 10 };
}

// Looked up by item index, so the order must match the list navigationItems() returns.
const QStringList& routeNames()
{
    static const QStringList names { QString(), QStringLiteral("transactions"), QStringLiteral("reports"),
        QStringLiteral("info"), QStringLiteral("settings") };
    return names;
}

} // namespace

// The icon colour doubles as the permission mark: navigationItems() gives a forbidden item the
// theme's disabled colour, and this compares against it. A theme whose normal icon colour equals
// its disabled one would make items look forbidden. The selected item has no colour and so counts
// as enabled.
bool MainNavigationItem::enabled() const
{
    const QColor disabled = theme_applier::activeTheme().disabledColor;
    return !iconColor || *iconColor != disabled;
}

QIcon MainNavigationItem::icon(const QColor& highlight) const
{
    return badgedIcon(iconName, iconColor.value_or(highlight), badge);
}

QString MyNavigation::countText(int count, const QString& overflow)
{
    // With "10+" as overflow, 9 stays "9" and 10 becomes "10+".
    return count <= 9 ? QString::number(count) : overflow;
}

// The colour of the settings item's dot, or none for no dot: in the cloud, with "vpfrEnabled" set,
// or in a state not listed here.
std::optional<QColor> MyNavigation::lpfrStatusColor()
{
    if (DataService::instance().isCloud() || settingIsTrue("vpfrEnabled"))
        return std::nullopt;
    const QString state = WsUtils::instance().values().lpfrState;
    if (state == QLatin1String("Stopped"))
        return kGrey;
    if (state == QLatin1String("Failed"))
        return kBlack;
    if (state == QLatin1String("SmartCardNotPresent"))
        return kRed;
    if (state == QLatin1String("PinRequired"))
        return kOrangeAccent;
    if (state == QLatin1String("RunningOffline"))
        return kBlueAccent;
    return std::nullopt;
}

QList<MainNavigationItem> MyNavigation::navigationItems(int selectedIndex)
{
    const AppTheme& theme = theme_applier::activeTheme();
    const WsStatusValues& status = WsUtils::instance().values();
    // Selection is tested before the right, so the selected item has no colour of its own even
    // when the cashier lacks the right; icon() then falls back to the highlight.
    const auto colorFor = [&](int index, bool allowed) -> std::optional<QColor> {
        if (index == selectedIndex)
            return std::nullopt;
        return allowed ? theme.iconColor : theme.disabledColor;
    };
    const auto item = [](const char* icon, const char* key) {
        MainNavigationItem result;
        result.iconName = QString::fromLatin1(icon);
        result.label = translate(QString::fromLatin1(key));
        result.tooltip = result.label;
        return result;
    };

    const bool mayInvoice = cashierMay(QStringLiteral("invoice"));
    MainNavigationItem home = item("home", "homepage");
    home.iconColor = colorFor(kHome, mayInvoice);
    if (mayInvoice && status.taxCoreQueueSize >= 1)
        home.badge = countBadge(status.taxCoreQueueSize, kRed);

    MainNavigationItem transactions = item("swap_horiz", "transactions");
    transactions.iconColor = colorFor(kTransactions, cashierMay(QStringLiteral("transactions")));
    // The badge needs the narrower "eInvoiceOverview" right, while the item itself is enabled by
    // the section right alone.
    if (cashierMay(QStringLiteral("transactions"), QStringLiteral("eInvoiceOverview"))
        && status.purchaseInvoicesUnreadCount >= 1)
        transactions.badge = countBadge(status.purchaseInvoicesUnreadCount, kGreen);

    MainNavigationItem reports = item("assessment", "reports");
    reports.iconColor = colorFor(kReports, cashierMay(QStringLiteral("reports")));

    MainNavigationItem info = item("info", "info");
    info.iconColor = colorFor(kInfo, true);
    // The badge counts all three kinds together and takes the colour of the gravest one present:
    // no criticals, 2 warnings and 9 informations show "9+" in orange.
    const int alerts = status.warningsCount + status.criticalsCount + status.informationsCount;
    if (alerts >= 1) {
        const QColor color = status.criticalsCount >= 1 ? theme.colorScheme.error
            : status.warningsCount >= 1                 ? kOrangeAccent
                                                        : kLightBlue;
        info.badge = NavigationBadge { countText(alerts, QStringLiteral("9+")), color };
    }

    MainNavigationItem settings = item("settings", "settings");
    settings.iconColor = colorFor(kSettings, true);
    if (const auto dot = lpfrStatusColor())
        settings.badge = NavigationBadge { QStringLiteral(" "), *dot };

    // This order is the index used everywhere else: by the buttons, the routes, the selected index
    // and the rights checks in onIconSelect().
    return { home, transactions, reports, info, settings };
}

MyNavigation::MyNavigation(int selectedIndex, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent)
    , m_selectedIndex(selectedIndex)
    , m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("mainNavigationBar"));
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, Scale::px(4), 0, Scale::px(4));
    layout->setSpacing(0);
    // refresh() reads one item for each button, so this count must not exceed the length of the
    // navigationItems() list.
    for (int i = 0; i < 5; ++i) {
        auto* button = new MenuItemButton(this);
        button->setObjectName(QStringLiteral("mainNavigationItem"));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setIconSize(Scale::size(kBadgedIconSide, kBadgedIconSide));
        connect(button, &QToolButton::clicked, this, [this, i] { select(i); });
        layout->addWidget(button);
        m_buttons << button;
    }
    connect(&WsUtils::instance(), &WsUtils::changed, this, &MyNavigation::refresh);
    // The buttons have no icon or label until this first call.
    refresh();
}

QToolButton* MyNavigation::itemButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

QSize MyNavigation::sizeHint() const
{
    // The vertical size policy is Fixed, so this height is what a layout gives the bar: 56 scaled
    // pixels, or more when the buttons need it.
    return { QWidget::sizeHint().width(), std::max(Scale::px(56), QWidget::sizeHint().height()) };
}

void MyNavigation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A bar can be hidden and shown again; the connection and the requests belong to the first
    // time only.
    if (m_started)
        return;
    m_started = true;
    WsUtils::instance().connect();
    // The requests follow connect() after 1 and 1.5 seconds instead of at once. `this` as context
    // drops them if the bar is destroyed first.
    QTimer::singleShot(1000, this, [] { WsUtils::sendMessage(kGetAlerts); });
    // Checked now, not when the timer fires: a key configured after the first show does not
    // trigger this request.
    if (eInvoicingConfigured())
        QTimer::singleShot(1500, this, [] { WsUtils::sendMessage(kGetEFakturaUpdate); });
}

void MyNavigation::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Labels are translated while the items are built, so a new language needs a rebuild.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void MyNavigation::refresh()
{
    const AppTheme& theme = theme_applier::activeTheme();
    const QList<MainNavigationItem> items = navigationItems(m_selectedIndex);
    for (int i = 0; i < m_buttons.size(); ++i) {
        MenuItemButton* button = m_buttons.at(i);
        const MainNavigationItem& item = items.at(i);
        const bool selected = i == m_selectedIndex;
        button->setIcon(item.icon(theme.colorScheme.primary));
        publishBadge(button, item.badge, button->iconSize());
        button->setText(item.label);
        button->setToolTip(item.tooltip);
        // The label follows its icon: primary for the selected item, grey where the cashier may not go.
        const QColor text = selected ? theme.colorScheme.primary : item.iconColor.value_or(theme.textColor);
        // HexArgb keeps the alpha channel, which the plain colour name would drop from a
        // translucent theme colour.
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(text.name(QColor::HexArgb)));
        button->setProperty("selected", selected);
        button->setAvailable(item.enabled());
    }
}

void MyNavigation::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    refresh();
}

// A callback takes over completely: the rights check and the route push in onIconSelect() run only
// without one.
void MyNavigation::select(int index)
{
    if (m_onSelect)
        m_onSelect(index);
    else
        onIconSelect(index);
}

void MyNavigation::onIconSelect(int index)
{
    // Info and settings need no right, matching the `true` that navigationItems() passes for them.
    // Change the two places together, or an item's look and its click will disagree.
    bool allowed = true;
    if (index == kHome)
        allowed = cashierMay(QStringLiteral("invoice"));
    else if (index == kTransactions)
        allowed = cashierMay(QStringLiteral("transactions"));
    else if (index == kReports)
        allowed = cashierMay(QStringLiteral("reports"));
    if (!allowed)
        return;
    const QString route = index >= 0 && index < routeNames().size() ? routeNames().at(index) : QString();
    // Without a navigator around the bar the click has no effect.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamed(route);
}
