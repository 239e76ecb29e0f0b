#pragma once

// The application's real window against the simulator's demo shop, for widget suites that walk the
// cashier's road from the PIN login on: the state service fresh with its preferences in a temporary
// folder, the built screens in the route registry, PIN-only login. Header-only: it needs the ui
// library, which only the widget suites link.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/login/login.h"
#include "screens/sales/input_bill.h"
#include "screens/screen_routes.h"
#include "services/data_service.h"
#include "services/state_middleware.h"
#include "support/keyboard_rest_watch.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/large_route.h"
#include "utils/lpfr_utils.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_rail.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>

class DemoShopWindow {
public:
    // `beforeWindow` runs once the state service is ready and before the window is made: the place
    // for preferences and a translator that the window must see from its start.
    DemoShopWindow(SimHarness& sim, int width, int height, const std::function<void()>& beforeWindow = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        sim.reset();
        Env::loadText("SN=SIM-0001\n");
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        registerScreenRoutes();
        DataService& data = DataService::instance();
        data.reset();
        data.setRetryDelays(std::chrono::milliseconds(5), std::chrono::milliseconds(5));
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.setMiddleware(StateMiddleware::fromMiddleware());
        data.mwApiUrl = sim.baseUrl();
        const QString base = sim.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        LpfrUtils::resetApiUrl();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2000));
        data.prefs->set(pref::pinOnlyLogin, true);
        if (beforeWindow)
            beforeWindow();

        window = std::make_unique<MainWindow>();
        esir_test::keyboard_rest::watchWindow(window.get());
        window->resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
        QApplication::setActiveWindow(window.get());
    }

    ~DemoShopWindow()
    {
        window.reset();
        QTest::qWait(200); // requests of closed screens land here, not in the next test
        DataService::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        AdaptiveLayoutRoute::instance().reset();
        Env::clear();
    }

    DemoShopWindow(const DemoShopWindow&) = delete;
    DemoShopWindow& operator=(const DemoShopWindow&) = delete;

    // Logs in with the PIN typed on the keyboard and waits for the home screen's bill entry.
    InputBill* loginByKeyboard(const QString& pin)
    {
        window->navigator()->pushNamed(QStringLiteral("login"));
        auto* login = qobject_cast<Login*>(window->navigator()->currentPage());
        if (!login || !QTest::qWaitFor([login] { return login->cashiersLoaded(); }, 15000))
            return nullptr;
        QTest::keyClicks(QApplication::focusWidget(), pin);
        InputBill* bill = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                bill = window->findChild<InputBill*>();
                return bill && bill->isVisible();
            },
            10000);
        return shown ? bill : nullptr;
    }

    // Opens a main menu (MyNavigation::kTransactions, ...) by a click on its entry: the rail's where
    // the window is wide enough for one, else the bottom bar's. False when no entry shows.
    bool openMenu(int menu)
    {
        QToolButton* entry = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (auto* rail : window->findChildren<NavigationRail*>()) {
                    if (rail->isVisible())
                        entry = rail->destinationButton(menu);
                }
                for (auto* bar : window->findChildren<MyNavigation*>()) {
                    if (bar->isVisible())
                        entry = bar->itemButton(menu);
                }
                return entry != nullptr;
            },
            5000);
        if (!entry)
            return false;
        QTest::mouseClick(entry, Qt::LeftButton);
        return true;
    }

    // The newest visible T of the window, waiting up to `timeout` ms for one to show.
    template <class T> T* waitForShown(int timeout = 5000)
    {
        T* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = nullptr;
                for (T* candidate : window->findChildren<T*>()) {
                    if (candidate->isVisible())
                        found = candidate;
                }
                return found != nullptr;
            },
            timeout);
        return found;
    }

    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir m_dir;
};
