/*
 * Builds the information screen once, then drives it by refilling, showing and hiding its widgets.
 * The constructor lays out the column, connects the signals, draws once and starts three
 * independent reads. A read that succeeds stores its result, updates the panel and ends in
 * redraw(), which also answers the state service's changed(). On the wide layout the fiscal read
 * or followWidth() puts a copy of the panel in the secondary pane, while redraw() hides the one in
 * the column.
 */
#include "screens/info/info_screen.h"

#include "widgets/primitives/centred_scroll_column.h"
#include "localization/theme_applier.h"
#include "screens/help/help_icon.h"
#include "screens/info/alert_cards.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/placeholder_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcInfo, "esir.ui.info")

constexpr double kMaxColumnWidth = 600;

// A function-local static, built on first use; the setter and changePin() reach the same object
// through the returned reference.
Info::CashierFormFactory& cashierFormFactory()
{
    // Until the settings screens provide the cashier form, a placeholder stands in.
    static Info::CashierFormFactory factory
        = [](Cashier&) -> QWidget* { return new PlaceholderPage(QStringLiteral("CashiersForm"), QString()); };
    return factory;
}

} // namespace

// Applies to screens already open too, since changePin() looks the factory up at each click. It
// must hold a callable: changePin() invokes it unchecked, and an empty std::function throws.
void Info::setCashierFormFactory(CashierFormFactory factory)
{
    cashierFormFactory() = std::move(factory);
}

// Members initialise in the order the header declares them, so m_content exists when m_column is
// made as its layout. In the body the source argument has been moved from; use m_source.
Info::Info(bool showNavigation, InfoSource source, QWidget* parent)
    : QWidget(parent)
    , m_showNavigation(showNavigation)
    , m_source(std::move(source))
    , m_bar(new ViewerAppBar(this, translate(QStringLiteral("info")),
          showNavigation ? ViewerAppBar::Leading::custom : ViewerAppBar::Leading::none, this,
          [this] { goHome(); }))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("infoScreen"));
    setAutoFillBackground(true);
    m_bar->addTrailing(new HelpIcon(QStringLiteral("info")));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_bar);

    // One scrolling column, centred, at most 600 wide.
    auto* scroll = centredScrollColumn(m_content, Scale::px(kMaxColumnWidth), QStringLiteral("infoScroll"), this);
    page->addWidget(scroll, 1);
    m_column->setContentsMargins(Scale::px(8), Scale::px(16), Scale::px(8), Scale::px(16));
    m_column->setSpacing(0);

    auto* avatar = new QLabel(m_content);
    avatar->setObjectName(QStringLiteral("infoAvatar"));
    avatar->setPixmap(
        Icons::pixmap(QStringLiteral("account_circle"), theme_applier::activeTheme().iconColor, 64));
    avatar->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(avatar);

    m_name = new QLabel(m_content);
    m_name->setObjectName(QStringLiteral("infoCashierName"));
    m_name->setAlignment(Qt::AlignHCenter);
    m_name->setWordWrap(true);
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(Scale::fontPx(22));
    m_name->setFont(nameFont);
    m_column->addWidget(m_name);
    m_column->addSpacing(Scale::px(10));

    m_buttons = new QWidget(m_content);
    auto* buttonRow = new QHBoxLayout(m_buttons);
    // The gap below the buttons is this widget's own margin, so it goes with them when redraw()
    // hides m_buttons.
    buttonRow->setContentsMargins(0, 0, 0, Scale::px(10));
    buttonRow->setSpacing(Scale::px(10));
    buttonRow->addStretch(1);
    m_logout = new QPushButton(translate(QStringLiteral("logout")), m_buttons);
    m_logout->setObjectName(QStringLiteral("infoLogout"));
    m_changePin = new QPushButton(translate(QStringLiteral("changePin")), m_buttons);
    m_changePin->setObjectName(QStringLiteral("infoChangePin"));
    buttonRow->addWidget(m_logout);
    buttonRow->addWidget(m_changePin);
    buttonRow->addStretch(1);
    connect(m_logout, &QPushButton::clicked, this, &Info::logout);
    connect(m_changePin, &QPushButton::clicked, this, &Info::changePin);
    m_column->addWidget(m_buttons);

    m_alerts = new AlertCards(m_source, m_content);
    m_column->addWidget(m_alerts);
    m_general = new GeneralInfo(m_data, m_source, m_content);
    m_column->addWidget(m_general);
    m_column->addStretch(1);

    if (m_showNavigation) {
        m_navigation = new MyNavigation(MyNavigation::kInfo, {}, this);
        page->addWidget(m_navigation);
    }

    connect(&DataService::instance(), &DataService::changed, this, &Info::redraw);
    // Queued: the shell writes the width class while it builds its slots.
    connect(&AdaptiveLayoutRoute::instance(), &AdaptiveLayoutRoute::isLargeChanged, this, &Info::followWidth,
        Qt::QueuedConnection);
    redraw();
    // Last, once every widget exists: QCoro tasks start running at once, so a read whose result is
    // already there can reach m_general and redraw() before the constructor returns.
    _getInternalStatus();
}

QPushButton* Info::logoutButton() const
{
    // isHidden() tells whether redraw() hid the widget itself; isVisible() would also be false
    // while the window is not yet shown.
    return m_buttons->isHidden() ? nullptr : m_logout;
}

QPushButton* Info::changePinButton() const
{
    return m_buttons->isHidden() ? nullptr : m_changePin;
}

AlertCards* Info::alertCards() const
{
    return m_alerts->isHidden() ? nullptr : m_alerts;
}

GeneralInfo* Info::generalInfo() const
{
    return m_general->isHidden() ? nullptr : m_general;
}

void Info::_getInternalStatus()
{
    // None is awaited: the reads may finish in any order, and one that fails leaves the others
    // going.
    readDevice();
    readDebugInfo();
    readFiscalStatus();
}

QCoro::Task<void> Info::readDevice()
{
    // Lives in the coroutine's frame and turns null if the screen is deleted while the read waits,
    // so it is tested after each co_await before a member is touched.
    QPointer<Info> self(this);
    try {
        Json device = co_await m_source.getDevice();
        if (!self)
            co_return;
        m_data.device = std::move(device);
    } catch (const std::exception& error) {
        // The handlers touch no member, since the screen may be gone when the exception arrives. A
        // failed read leaves m_data.device as it was.
        qCInfo(lcInfo) << "device record not read:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    m_general->setData(m_data);
    redraw();
}

QCoro::Task<void> Info::readDebugInfo()
{
    QPointer<Info> self(this);
    try {
        Json debug = co_await m_source.getDebugInfo();
        if (!self)
            co_return;
        // Stays 0 unless the key holds an integer: 7 gives 7, while 7.5 or a quoted "7" gives 0.
        // It has to be taken before debug is moved from.
        int syncQueueSize = 0;
        if (debug.is_object() && debug.contains("syncQueueSize")
            && debug["syncQueueSize"].is_number_integer())
            syncQueueSize = debug["syncQueueSize"].get<int>();
        m_debugInfo = std::move(debug);
        if (m_source.setSyncQueueSize)
            m_source.setSyncQueueSize(syncQueueSize);
    } catch (const std::exception& error) {
        qCInfo(lcInfo) << "debug information not read:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    m_general->refresh();
    redraw();
}

QCoro::Task<void> Info::readFiscalStatus()
{
    QPointer<Info> self(this);
    try {
        Status status = co_await m_source.getStatus();
        if (!self)
            co_return;
        DataService::instance().lpfrStatus = status;
        // Other makes skip this block, so their internal status stays unset and no amount sum is
        // sent on.
        if (status.make == QStringLiteral("Malvo")) {
            std::optional<InternalStatus> internal = co_await m_source.getInternalStatus();
            if (!self)
                co_return;
            m_data.internalStatus = internal;
            if (m_source.setSecureElementAmountSum)
                m_source.setSecureElementAmountSum(
                    internal ? internal->secureElementAmountSum.value_or(0) : 0);
        }
        OrError<Json> settings = co_await m_source.getSettings();
        if (!self)
            co_return;
        // An error result keeps the earlier settings and still counts as a finished read, whereas
        // an exception skips the rest and leaves m_fiscalRead false.
        if (const Json* map = std::get_if<Json>(&settings))
            m_data.settings = *map;
        m_fiscalRead = true;
        // If the layout was wide from the start, this is what first fills the pane, as
        // followWidth() does nothing there until m_fiscalRead is set. The copy is made from
        // m_data, so the settings must be stored first.
        if (AdaptiveLayoutRoute::instance().isLarge())
            putPanelInPane();
    } catch (const std::exception& error) {
        qCInfo(lcInfo) << "fiscal status not read:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    m_general->setData(m_data);
    redraw();
}

void Info::putPanelInPane()
{
    // The pane copy keeps the values of the moment it is made.
    auto* copy = new GeneralInfo(m_data, m_source);
    // A QPointer, so it turns null once the copy is deleted and followWidth() then makes a new
    // one.
    m_paneCopy = copy;
    AdaptiveLayoutRoute::instance().push(this, copy);
}

void Info::followWidth()
{
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    // Back on the wide layout: the pane shows the panel again, unless it still holds the copy
    // made earlier (its history outlives the narrow spell).
    if (route.isLarge() && m_fiscalRead) {
        const auto current = route.current();
        if (!m_paneCopy || !current || current->page != m_paneCopy)
            putPanelInPane();
    }
    redraw();
}

void Info::redraw()
{
    DataService& state = DataService::instance();
    const std::optional<Cashier>& cashier = state.cashier;
    const QString name = cashier ? cashier->name.value_or(QString()) : QString();
    if (m_name->text() != name)
        m_name->setText(name);

    // Missing preferences count as autologin off, so a logged-in cashier then gets both buttons.
    const bool autologin = state.prefs && state.prefs->isOn(pref::prefAutologinEnabled);
    m_buttons->setVisible(cashier && !autologin);
    const bool infoRight = cashier && cashier->hasRights(QStringLiteral("info"));
    m_alerts->setVisible(infoRight);
    m_general->setVisible(infoRight && !AdaptiveLayoutRoute::instance().isLarge());
    if (!m_general->isHidden())
        m_general->refresh();
}

void Info::logout()
{
    DataService::instance().clearInvoice();
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The login screen alone: every other page goes, this one included.
    const QList<QWidget*> previous = navigator->pages();
    AdaptiveLayoutRoute::instance().cleanHistory();
    // The list of pages was taken before this push, so it lacks the login page. If the push fails,
    // the old pages stay.
    if (!navigator->pushNamed(QStringLiteral("login")))
        return;
    // This page is among those removed, so the loop uses locals only and no member may be used
    // after it.
    for (QWidget* page : previous)
        navigator->removePage(page);
}

void Info::changePin()
{
    DataService& state = DataService::instance();
    if (!state.cashier)
        return;
    myModal(this, cashierFormFactory()(*state.cashier));
}

void Info::goHome()
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(QString());
}
