#include "localization/app_theme.h"
#include "localization/configured_theme_colors.h"
#include "localization/localization.h"
#include "localization/theme_applier.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/window_notifier.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("esir"));
    QApplication::setOrganizationName(QStringLiteral("Malvo"));

    // The theme key comes from the environment file once start-up reads it; until then the default.
    const QString themeKey = QStringLiteral("orange");
    theme_applier::apply(app, getTheme(themeColorsFor(themeKey)));
    ThemeColors::install(std::make_shared<ConfiguredThemeColors>(themeKey));

    Localization localization;
    localization.initialize();
    Notifier::install(std::make_shared<WindowNotifier>());

    MainWindow window;
    window.navigator()->pushNamed(QStringLiteral("intro"));
    window.show();
    const int status = QApplication::exec();
    Notifier::install(nullptr);
    return status;
}
