#include "screens/info/info_screen.h"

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

Info::CashierFormFactory& cashierFormFactory()
{
    // Until the settings screens provide the cashier form, a placeholder stands in.
    static Info::CashierFormFactory factory
        = [](Cashier&) -> QWidget* { return new PlaceholderPage(QStringLiteral("CashiersForm"), QString()); };
    return factory;
}

} // namespace

void Info::setCashierFormFactory(CashierFormFactory factory)
{
    cashierFormFactory() = std::move(factory);
}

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
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("infoScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->addStretch(1);
    m_content->setMaximumWidth(Scale::px(kMaxColumnWidth));
    m_content->setMinimumWidth(qMin(Scale::px(kMaxColumnWidth), Scale::px(300)));
    row->addWidget(m_content, 100);
    row->addStretch(1);
    scroll->setWidget(centring);
    page->addWidget(scroll, 1);
    m_column->setContentsMargins(Scale::px(8), Scale::px(16), Scale::px(8), Scale::px(16));
    m_column->setSpacing(0);

    if (m_showNavigation) {
        m_navigation = new MyNavigation(MyNavigation::kInfo, {}, this);
        page->addWidget(m_navigation);
    }

    connect(&DataService::instance(), &DataService::changed, this, &Info::redraw);
    redraw();
    _getInternalStatus();
}

void Info::_getInternalStatus()
{
    readDevice();
    readDebugInfo();
    readFiscalStatus();
}

QCoro::Task<void> Info::readDevice()
{
    QPointer<Info> self(this);
    try {
        Json device = co_await m_source.getDevice();
        if (!self)
            co_return;
        m_data.device = std::move(device);
    } catch (const std::exception& error) {
        qCInfo(lcInfo) << "device record not read:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    redraw();
}

QCoro::Task<void> Info::readDebugInfo()
{
    QPointer<Info> self(this);
    try {
        Json debug = co_await m_source.getDebugInfo();
        if (!self)
            co_return;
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
        if (const Json* map = std::get_if<Json>(&settings))
            m_data.settings = *map;
        AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
        if (route.isLarge())
            route.push(this, new GeneralInfo(m_data, m_source));
    } catch (const std::exception& error) {
        qCInfo(lcInfo) << "fiscal status not read:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    redraw();
}

void Info::redraw()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_name = nullptr;
    m_logout = nullptr;
    m_changePin = nullptr;
    m_alerts = nullptr;
    m_general = nullptr;

    DataService& state = DataService::instance();
    const std::optional<Cashier>& cashier = state.cashier;

    auto* avatar = new QLabel(m_content);
    avatar->setObjectName(QStringLiteral("infoAvatar"));
    avatar->setPixmap(
        Icons::pixmap(QStringLiteral("account_circle"), theme_applier::activeTheme().iconColor, 64));
    avatar->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(avatar);

    m_name = new QLabel(cashier ? cashier->name.value_or(QString()) : QString(), m_content);
    m_name->setObjectName(QStringLiteral("infoCashierName"));
    m_name->setAlignment(Qt::AlignHCenter);
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(Scale::fontPx(22));
    m_name->setFont(nameFont);
    m_column->addWidget(m_name);
    m_column->addSpacing(Scale::px(10));

    if (!cashier)
        return;

    const bool autologin = state.prefs && state.prefs->isOn(pref::prefAutologinEnabled);
    if (!autologin) {
        auto* buttons = new QWidget(m_content);
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Scale::px(10));
        row->addStretch(1);
        m_logout = new QPushButton(translate(QStringLiteral("logout")), buttons);
        m_logout->setObjectName(QStringLiteral("infoLogout"));
        m_changePin = new QPushButton(translate(QStringLiteral("changePin")), buttons);
        m_changePin->setObjectName(QStringLiteral("infoChangePin"));
        row->addWidget(m_logout);
        row->addWidget(m_changePin);
        row->addStretch(1);
        connect(m_logout, &QPushButton::clicked, this, &Info::logout);
        connect(m_changePin, &QPushButton::clicked, this, &Info::changePin);
        m_column->addWidget(buttons);
        m_column->addSpacing(Scale::px(10));
    }

    if (!cashier->hasRights(QStringLiteral("info")))
        return;
    m_alerts = new AlertCards(m_source, m_content);
    m_column->addWidget(m_alerts);
    if (!AdaptiveLayoutRoute::instance().isLarge()) {
        m_general = new GeneralInfo(m_data, m_source, m_content);
        m_column->addWidget(m_general);
    }
    m_column->addStretch(1);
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
    if (!navigator->pushNamed(QStringLiteral("login")))
        return;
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
