#pragma once

// What the start-up screen suites share: the state service fresh with its preferences in a
// temporary folder, the client pointed at the in-process simulator, the fake translator (texts show
// as "key(name=value)"), the built screens in the route registry, and a window with the page stack.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/screen_routes.h"
#include "services/data_service.h"
#include "support/fake_translator.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/lpfr_utils.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "widgets/placeholder_page.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

class StartupFixture {
public:
    explicit StartupFixture(SimHarness& sim, const QByteArray& env = {})
        : m_sim(sim)
    {
        QStandardPaths::setTestModeEnabled(true);
        m_sim.reset();
        Env::loadText("SN=SIM-0001\n" + env);
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        RouteRegistry::instance().restoreDefaults();
        registerScreenRoutes();
        // The home route as a placeholder that remembers its arguments: these suites test where
        // the start-up screens go, not the home layout.
        RouteRegistry::instance().setHomeBuilder([this](const RouteArguments& arguments) {
            m_homeArguments = arguments;
            return new PlaceholderPage(QStringLiteral("HomeLayout"), QString());
        });

        DataService& data = DataService::instance();
        data.reset();
        data.setRetryDelays(std::chrono::milliseconds(5), std::chrono::milliseconds(5));
        data.ensureInitialized(m_dir.filePath(QStringLiteral("preferences.json")));
        data.mwApiUrl = m_sim.baseUrl();
        const QString base = m_sim.baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        PosMwUtils::resetCachedStatus();
        LpfrUtils::resetApiUrl();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));

        m_window = std::make_unique<MainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
    }

    ~StartupFixture()
    {
        m_window.reset();
        // Requests that closed screens started still run to their end: let them land here rather
        // than in the next test, where they would take that test's scripted answers.
        QTest::qWait(200);
        DataService::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
        Env::clear();
    }

    StartupFixture(const StartupFixture&) = delete;
    StartupFixture& operator=(const StartupFixture&) = delete;

    static DataService& data() { return DataService::instance(); }
    Preferences& prefs() { return *data().prefs; }
    MainWindow& window() { return *m_window; }
    Navigator* navigator() { return m_window->navigator(); }

    // Opens the route `name` as the only page.
    template <class Screen>
    Screen* open(const QString& name)
    {
        navigator()->pushNamed(name);
        return qobject_cast<Screen*>(navigator()->currentPage());
    }

    // The route of the page on top: the screen's route when it is a placeholder, its object name
    // otherwise.
    QString topRoute() const
    {
        QWidget* page = m_window->navigator()->currentPage();
        if (!page)
            return QStringLiteral("<none>");
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page))
            return QStringLiteral("route:") + placeholder->routeName();
        return page->objectName();
    }

    // The arguments the home route was last opened with.
    RouteArguments homeArguments() const { return m_homeArguments; }

    // Writes the window's picture into the build folder, for people to look at.
    void screenshot(const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/startup");
        QDir().mkpath(dir);
        m_window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The window's picture of `control` and the few pixels around it, where a focus ring is drawn.
    QImage grabAround(QWidget* control) const
    {
        const QRect area(control->mapTo(m_window.get(), QPoint(0, 0)), control->size());
        return m_window->grab(area.adjusted(-4, -4, 4, 4)).toImage();
    }

    // How far the most changed pixel of `after` stands out from the same pixel of `before`, as a
    // contrast ratio: 1 when nothing changed, 3 or more for a ring a person can see.
    static double strongestChange(const QImage& before, const QImage& after)
    {
        // Relative luminance and contrast ratio as the web's accessibility guidelines define them.
        const auto luminance = [](const QColor& c) {
            const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        double strongest = 1.0;
        for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
            for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
                const double a = luminance(before.pixelColor(x, y));
                const double b = luminance(after.pixelColor(x, y));
                strongest = std::max(strongest, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        }
        return strongest;
    }

private:
    SimHarness& m_sim;
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    std::unique_ptr<MainWindow> m_window;
    RouteArguments m_homeArguments;
};
