/*
 * Builds the main window and replaces it when the device record changes the model test. At start a
 * frame is shown from whatever record is at hand, then two detached coroutines run: one fetches
 * the token and the record, sets the language and builds again, the other writes preference
 * defaults and copies flags from them. m_frameKey holds the model test behind the window on show,
 * which tells a title refresh from a full rebuild.
 */
#include "app/my_app.h"

#include "keyboard/keyboard.h"
#include "localization/app_theme.h"
#include "localization/configured_theme_colors.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "localization/screen_retranslator.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "utils/detached_task.h"
#include "utils/env.h"
#include "utils/first_start_preferences.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/scale.h"

#include <QApplication>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "esir.app")

} // namespace

MyApp::MyApp(Localization& localization, QObject* parent)
    : QObject(parent)
    , m_localization(localization)
{
    keyboard::install();
    // Screens built before a change of language follow it.
    new ScreenRetranslator(m_localization, this);
}

MyApp::~MyApp() = default;

QString MyApp::title()
{
    return Env::value(QStringLiteral("TITLE"), QStringLiteral("Malvo ESIR"));
}

QString MyApp::themeKey()
{
    return Env::value(QStringLiteral("THEME"), QStringLiteral("orange"));
}

bool MyApp::isP8Model(const std::optional<Json>& deviceData)
{
    // A missing or malformed record counts as not P8, so the first frame can be built before the
    // record arrives.
    if (!deviceData || !deviceData->is_object())
        return false;
    const auto info = deviceData->find("info");
    if (info == deviceData->end() || !info->is_string())
        return false;
    // The comma is part of the match: "Model: P80," fails.
    return QString::fromStdString(info->get<std::string>()).contains(QLatin1String("Model: P8,"));
}

void MyApp::start()
{
    build();
    startDetached(authData(), QStringLiteral("device data at start"));
    startDetached(initPrefs(), QStringLiteral("preference defaults"));
}

QCoro::Task<void> MyApp::initPrefs()
{
    DataService& data = DataService::instance();
    // Must precede the dereference of prefs; the flags are read only once the defaults are
    // written.
    data.ensureInitialized();
    writeFirstStartPreferences(*data.prefs, data.isCloud());
    data.reverseReceiptItems = data.prefs->isOn(pref::reverseReceiptItems);
    data.postPrintLogout = data.prefs->isOn(pref::postPrintLogout);
    co_await data.selectDefaultPosition();
}

QCoro::Task<void> MyApp::authData()
{
    // The object may be destroyed while the coroutine is suspended, so self is checked after a
    // wait before members are touched.
    QPointer<MyApp> self(this);
    DataService& data = DataService::instance();
    try {
        if (!data.authData) {
            co_await data.getAuthData(false);
            if (!self)
                co_return;
            applyDeviceLanguage();
        }
        if (!data.deviceData)
            co_await data.getDeviceData();
    } catch (...) {
        // The device record could not be had after every retry: the intro keeps waiting until the
        // cashier asks again.
        if (self)
            Q_EMIT self->authDataDone();
        throw;
    }
    if (!self)
        co_return;
    // Before the signal, because this call may replace the window: listeners then find the frame
    // that stays.
    build();
    Q_EMIT authDataDone();
}

void MyApp::applyDeviceLanguage()
{
    const auto& device = DataService::instance().deviceData;
    if (!device || !device->is_object() || device->empty())
        return;
    QString key;
    const auto language = device->find("applicationLanguage");
    if (language != device->end() && language->is_string())
        key = QString::fromStdString(language->get<std::string>());
    // An unknown or missing language key gives Serbian for Serbia without a script.
    m_localization.setLocale(localeForLanguageKey(key));
}

void MyApp::build()
{
    const bool p8 = isP8Model(DataService::instance().deviceData);
    // An unset m_frameKey equals neither true nor false. If the first frame was built with false
    // and the record then names a P8, the test fails and a new frame follows.
    if (m_window && m_frameKey == p8) {
        m_window->setWindowTitle(title());
        return;
    }
    const bool rebuilding = m_window != nullptr;
    if (rebuilding)
        qCInfo(lcApp) << "model changed: the frame is built afresh";
    m_frameKey = p8;
    // Scale and theme are set before the window is constructed below.
    Scale::setFactor(p8 ? kP8Scale : 1.0);

    const QString key = themeKey();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        theme_applier::apply(*app, getTheme(themeColorsFor(key)));
    ThemeColors::install(std::make_shared<ConfiguredThemeColors>(key));

    // Taken before the old window is destroyed; on the first build the rectangle is invalid and
    // the window keeps its own size.
    const QRect geometry = rebuilding ? m_window->geometry() : QRect();
    // Without this reset, the assignment below would construct the new window while the old one
    // still existed.
    m_window.reset();
    m_window = std::make_unique<MainWindow>(title());
    if (geometry.isValid())
        m_window->setGeometry(geometry);
    m_window->navigator()->pushNamed(QStringLiteral("intro"));
    m_window->show();
    Q_EMIT frameBuilt();
}
