#include "app/app_startup.h"
#include "app/my_app.h"
#include "app/preferences_locale_store.h"
#include "localization/localization.h"
#include "screens/screen_routes.h"
#include "utils/detached_task.h"
#include "utils/window_notifier.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcMain, "esir.main")

// Start-up waits for the network (the cloud login), so it runs inside the event loop; nothing
// shows until it has passed.
QCoro::Task<void> launch(Localization& localization, std::unique_ptr<MyApp>& root)
{
    std::optional<StartupFailure> failure;
    try {
        failure = co_await AppStartup::prepare(localization);
    } catch (const std::exception& error) {
        // The preferences could not be opened even afresh, or the like: nothing can run.
        failure = StartupFailure { QStringLiteral("The application cannot start: %1").arg(QString::fromUtf8(error.what())),
                                   1 };
    }
    if (failure) {
        qCCritical(lcMain).noquote() << failure->message;
        QCoreApplication::exit(failure->exitCode);
        co_return;
    }
    registerScreenRoutes();
    root = std::make_unique<MyApp>(localization);
    root->start();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("esir"));
    QApplication::setOrganizationName(QStringLiteral("Malvo"));

    Notifier::install(std::make_shared<WindowNotifier>());
    Localization localization(Localization::defaultDirectory(), std::make_shared<PreferencesLocaleStore>());
    std::unique_ptr<MyApp> root;
    QTimer::singleShot(0, &app, [&] { startDetached(launch(localization, root), QStringLiteral("start-up")); });

    const int status = QApplication::exec();
    root.reset();
    Notifier::install(nullptr);
    return status;
}
