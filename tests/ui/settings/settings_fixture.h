#pragma once

// What the settings suites share: the state service fresh against the in-process simulator (the
// fake translator shows texts as "key(name=value)"), a window with the page stack, the settings
// screens installed and the narrow layout, and cashiers with chosen "settings" rights.

#include "layouts/home_layout.h"
#include "layouts/menu_screens.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_routes.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_screen.h"
#include "widgets/settings_tap_row.h"
#include "screens/settings/settings_tree.h"
#include "support/state_sim_fixture.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/toast_presenter.h"
#include "widgets/toast_bar.h"
#include "widgets/alert_dialog.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

class SettingsFixture : public StateSimFixture {
public:
    explicit SettingsFixture(const QByteArray& env = "SN=SIM-TEST\n")
        : StateSimFixture(env)
    {
        Scale::setFactor(1.0);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            theme_applier::apply(*app, getTheme(std::nullopt));
        ds().mwApiUrl = sim().baseUrl();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        MenuScreens::restoreDefaults();
        SettingsTree::restoreDefaults();
        SettingsForms::restoreDefaults();
        installSettingsScreens();
        m_window = std::make_unique<MainWindow>();
        m_window->resize(900, 900);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the test window was not exposed");
    }
    ~SettingsFixture()
    {
        m_window.reset();
        AdaptiveLayoutRoute::instance().reset();
        RouteRegistry::instance().restoreDefaults();
        MenuScreens::restoreDefaults();
        SettingsTree::restoreDefaults();
        QTest::qWait(100);
    }

    // A cashier holding exactly `rights` of the "settings" section.
    static Cashier cashier(const QStringList& rights, bool admin = false)
    {
        Cashier c;
        c.id = 3;
        c.name = QStringLiteral("Ana");
        c.isAdmin = admin;
        c.accessRights = Cashier::getDefaultAccessRights();
        for (const QString& right : rights)
            c.accessRights["settings"][right.toStdString()] = true;
        return c;
    }

    MainWindow& window() { return *m_window; }
    Navigator* navigator() { return m_window->navigator(); }

    // Opens the route "settings" and waits for its read of the settings map.
    Settings* openSettings()
    {
        if (!navigator()->pushNamed(QStringLiteral("settings")))
            return nullptr;
        auto* screen = qobject_cast<Settings*>(navigator()->currentPage());
        if (screen) {
            QSignalSpy read(screen, &Settings::settingsRead);
            read.wait(15000);
        }
        return screen;
    }

    // The shell at `width` x `height` on its settings menu, as the cashier reaches it: from 1020
    // pixels on, the tree beside the secondary pane. Gives the settings screen of its body.
    Settings* openShellSettings(int width, int height)
    {
        m_window->resize(width, height);
        // Its read of the settings map replaces what the test stored: let it land first. The
        // screen is made inside the shell, so its own signal may come before it can be watched;
        // the landed map is announced on the settings bus.
        QSignalSpy landed(&settings_save::Bus::instance(), &settings_save::Bus::changed);
        auto* shell = new HomeLayout(HomeLayout::kSettingsMenu);
        navigator()->push(shell);
        Settings* screen = nullptr;
        (void)QTest::qWaitFor([&] { return (screen = shell->findChild<Settings*>()) && screen->isVisible(); }, 15000);
        if (!QTest::qWaitFor([&] { return !landed.isEmpty(); }, 15000))
            qWarning("the settings screen did not read the settings");
        return screen;
    }

    // Opens a section's tile on the narrow layout and gives its rows.
    static SettingsRows* openTile(Settings* screen, const QString& key)
    {
        SettingsTapRow* row = screen->entryRow(key);
        if (!row)
            return nullptr;
        QTest::mouseClick(row, Qt::LeftButton);
        return screen->tileRows(key);
    }

    // From now on every toast of the window is noted and closed at once, so that queued ones
    // follow without waiting out their time.
    void recordToasts()
    {
        auto* presenter = ToastPresenter::find(m_window->navigator());
        if (!presenter)
            return;
        QObject::connect(presenter, &ToastPresenter::toastShown, presenter, [this, presenter](ToastBar* bar) {
            m_toasts.append(bar->message());
            QTimer::singleShot(0, presenter, &ToastPresenter::closeCurrent);
        });
    }
    const QStringList& toasts() const { return m_toasts; }
    void clearToasts() { m_toasts.clear(); }

    QStringList alertTexts() const
    {
        QStringList out;
        for (QWidget* overlay : m_window->navigator()->overlays()) {
            if (auto* alert = qobject_cast<AlertDialog*>(overlay))
                out << alert->message();
        }
        return out;
    }
    template <class T> T* overlay(const QString& name = {}) const
    {
        for (QWidget* o : m_window->navigator()->overlays()) {
            if (auto* typed = qobject_cast<T*>(o);
                typed && (name.isEmpty() || typed->property("settingsDialog").toString() == name))
                return typed;
        }
        return nullptr;
    }
    // The content of the newest modal sheet, or nullptr.
    QWidget* sheetContent() const;

    int settingsPosts() const
    {
        return int(requests(QStringLiteral("settings"), QStringLiteral("POST")).size());
    }
    Json lastSettingsPost() const
    {
        const auto posts = requests(QStringLiteral("settings"), QStringLiteral("POST"));
        return posts.isEmpty() ? Json() : bodyOf(posts.last());
    }
    // Waits until the simulator has received `count` settings POSTs and the answer has landed.
    bool waitForPosts(int count)
    {
        const bool got = QTest::qWaitFor([&] { return settingsPosts() >= count; }, 15000);
        QTest::qWait(80);
        return got;
    }

private:
    std::unique_ptr<MainWindow> m_window;
    QStringList m_toasts;
};

#include "widgets/modal_sheet.h"

inline QWidget* SettingsFixture::sheetContent() const
{
    const QList<QWidget*> overlays = m_window->navigator()->overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        if (auto* sheet = qobject_cast<ModalSheet*>(*it))
            return sheet->content();
    }
    return nullptr;
}
