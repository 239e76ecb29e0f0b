/*
 * Puts the process-wide services that the shell's widgets read into a known state, and clears them
 * again afterwards. The simulator starts first, because its base URL feeds both the data service
 * and the API URL source. The login helpers write the cashier that the home-access rule reads, and
 * a status push opens the channel itself when it is closed. The state is shared, so only one
 * fixture may live at a time.
 */
#include "shell_fixture.h"

#include "layouts/home_panels.h"
#include "layouts/menu_screens.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "utils/large_route.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"
#include "utils/route_registry.h"
#include "utils/ws_utils.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

ShellFixture::ShellFixture()
    : m_sim(std::make_unique<SimHarness>())
{
    QStandardPaths::setTestModeEnabled(true);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        theme_applier::apply(*app, getTheme(std::nullopt));
    DataService& data = DataService::instance();
    data.reset();
    data.mwApiUrl = m_sim->baseUrl();
    data.prefs = Preferences::open(m_dir.filePath(QStringLiteral("prefs.json")));
    const QString base = m_sim->baseUrl();
    // The URL is captured by value, so the source does not reach back into the fixture's
    // simulator.
    PosMwUtils::setApiUrlSource([base] { return base; });
    WsUtils::resetForTests({ std::chrono::milliseconds(200), std::chrono::milliseconds(60000) });
    AdaptiveLayoutRoute::instance().reset();
    // Looks the cashier up at each call, so a later loginCashier() or logout() counts; without a
    // cashier the answer is no.
    AdaptiveLayoutRoute::instance().setHomeAccess([] {
        const auto& cashier = DataService::instance().cashier;
        return cashier && cashier->hasRights(QStringLiteral("invoice"));
    });
    RouteRegistry::instance().restoreDefaults();
    HomePanels::restoreDefaults();
    MenuScreens::restoreDefaults();
}

ShellFixture::~ShellFixture()
{
    // Members are destroyed after this body, so the simulator is still there while the services
    // let go of it.
    WsUtils::resetForTests();
    AdaptiveLayoutRoute::instance().reset();
    PosMwUtils::setApiUrlSource({});
    DataService::instance().reset();
}

void ShellFixture::loginCashier(const QStringList& sections, bool eInvoiceOverview)
{
    Cashier cashier;
    cashier.id = 7;
    cashier.name = QStringLiteral("Ana");
    cashier.isAdmin = false;
    cashier.accessRights = Json::object();
    for (const QString& section : sections)
        cashier.accessRights[section.toStdString()] = Json { { "view", true } };
    // Set after the loop, which would otherwise replace the whole "transactions" entry and drop
    // this right.
    if (eInvoiceOverview)
        cashier.accessRights["transactions"]["eInvoiceOverview"] = true;
    DataService::instance().cashier = cashier;
}

void ShellFixture::logout()
{
    DataService::instance().cashier.reset();
}

bool ShellFixture::connectStatusChannel()
{
    WsUtils::instance().connect();
    // Either end may notice the connection first, so both are asked.
    return QTest::qWaitFor(
        [this] { return WsUtils::instance().isConnected() && m_sim->webSocketClients() > 0; }, 15000);
}

bool ShellFixture::pushStatus(const QString& type, const Json& data)
{
    if (!WsUtils::instance().isConnected() && !connectStatusChannel())
        return false;
    // The answers to "GetAll" go out first on the same channel, so the frame pushed now is the last
    // word; the caller waits for the value it expects.
    const bool askedForAll = QTest::qWaitFor(
        [this] {
            return m_sim->webSocketFramesReceived().join(QString()).contains(QStringLiteral("GetAll"));
        },
        15000);
    // Pushed even when the wait ran out; the caller then gets false.
    m_sim->pushFrame(type, data);
    return askedForAll;
}

QString shellScreenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/shell");
    QDir().mkpath(dir);
    return dir;
}
