#include "localization/theme_applier.h"

#include "localization/theme_proxy_style.h"
#include "utils/scale.h"

#include <QApplication>

namespace theme_applier {

namespace {

AppTheme& active()
{
    static AppTheme theme = getTheme(std::nullopt);
    return theme;
}

QString css(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb)
                            : QStringLiteral("rgba(%1, %2, %3, %4)")
                                  .arg(c.red())
                                  .arg(c.green())
                                  .arg(c.blue())
                                  .arg(c.alpha());
}

} // namespace

QPalette paletteFor(const AppTheme& theme)
{
    const ColorScheme& s = theme.colorScheme;
    QPalette p;
    p.setColor(QPalette::Window, s.background);
    p.setColor(QPalette::WindowText, theme.textColor);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, s.surfaceVariant);
    p.setColor(QPalette::Text, theme.textColor);
    p.setColor(QPalette::PlaceholderText, theme.secondaryTextColor);
    p.setColor(QPalette::Button, s.surface);
    p.setColor(QPalette::ButtonText, theme.textColor);
    p.setColor(QPalette::BrightText, s.onPrimary);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, theme.primarySwatch.shade(700));
    p.setColor(QPalette::ToolTipBase, QColor(0x61, 0x61, 0x61));
    p.setColor(QPalette::ToolTipText, Qt::white);
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, theme.disabledColor);
    return p;
}

QString styleSheetFor(const AppTheme& theme)
{
    const ColorScheme& s = theme.colorScheme;
    const auto px = [](double v) { return QString::number(Scale::px(v)) + QStringLiteral("px"); };
    QString sheet;
    // Keyboard focus shows on every control in the theme's colours: a ring in the primary colour,
    // and on raised buttons (which are filled with it) in the text colour, which stands out both
    // from the fill and from the ground. Controls keep a transparent ring of the same width when
    // unfocused, so that focus never moves their content.
    const QColor focus = s.primary;
    QColor raisedFocus = theme.textColor;
    raisedFocus.setAlpha(255);
    // Raised buttons; flat buttons opt out with the property flat="true".
    sheet += QStringLiteral("QPushButton { background-color: %1; color: %2; border: %7 solid transparent;"
                            " border-radius: %3; padding: %4 %5; min-height: %6; }\n")
                 .arg(css(theme.raisedButtonBackground), css(theme.raisedButtonText), px(4), px(4), px(14),
                      px(24), px(2));
    sheet += QStringLiteral("QPushButton:hover { background-color: %1; }\n")
                 .arg(css(theme.raisedButtonBackground.lighter(108)));
    sheet += QStringLiteral("QPushButton:pressed { background-color: %1; }\n")
                 .arg(css(theme.primarySwatch.shade(700)));
    sheet += QStringLiteral("QPushButton:disabled { background-color: rgba(0, 0, 0, 31); color: %1; }\n")
                 .arg(css(theme.disabledColor));
    sheet += QStringLiteral("QPushButton[flat=\"true\"] { background-color: transparent; color: %1; }\n")
                 .arg(css(s.primary));
    // Buttons in the theme's tertiary colour (the bill discount presets).
    sheet += QStringLiteral("QPushButton[tone=\"tertiary\"] { background-color: %1; color: %2; }\n")
                 .arg(css(s.tertiary), css(s.onTertiary));
    sheet += QStringLiteral("QPushButton:focus { border-color: %1; }\n").arg(css(raisedFocus));
    sheet += QStringLiteral("QPushButton[flat=\"true\"]:focus { border-color: %1; }\n").arg(css(focus));
    // The question buttons are 30 high, ring included: no padding above and below.
    sheet += QStringLiteral("QPushButton#yesNoButton { padding: 0 %1; min-height: %2; }\n").arg(px(8), px(26));
    sheet += QStringLiteral("QToolButton { border: %2 solid transparent; background: transparent; padding: %1;"
                            " border-radius: %1; }\n")
                 .arg(px(2), px(2));
    sheet += QStringLiteral("QToolButton:hover { background-color: rgba(0, 0, 0, 20); }\n");
    sheet += QStringLiteral("QToolButton:focus { border-color: %1; }\n").arg(css(focus));
    // The invoice panel's print button and its menu arrow: one primary-coloured block, white content.
    sheet += QStringLiteral("QPushButton#printButton, QToolButton#printMenuButton { background-color: %1; color: white;"
                            " border-radius: %2; }\n")
                 .arg(css(s.primary), px(4));
    sheet += QStringLiteral("QPushButton#printButton[withMenu=\"true\"] { border-top-right-radius: 0;"
                            " border-bottom-right-radius: 0; }\n"
                            "QToolButton#printMenuButton { border-top-left-radius: 0; border-bottom-left-radius: 0;"
                            " border-left: 1px solid rgba(255, 255, 255, 90); }\n");
    sheet += QStringLiteral("QPushButton#printButton:pressed, QToolButton#printMenuButton:pressed { background-color: %1; }\n")
                 .arg(css(theme.primarySwatch.shade(700)));
    // The payment dialog's rest button stands out in the tertiary colour.
    sheet += QStringLiteral("QPushButton#denominationRest { background-color: %1; color: %2; }\n")
                 .arg(css(s.tertiary), css(s.onTertiary));
    // Keyboard focus on the sales buttons is always visible.
    sheet += QStringLiteral("QPushButton#printButton:focus, QToolButton#printMenuButton:focus,"
                            " QPushButton#denominationButton:focus, QPushButton#denominationRest:focus"
                            " { border: %1 solid %2; }\n")
                 .arg(px(2), css(s.secondary));
    // The payment rows' rest buttons stand on the dialog's light card: the primary ring.
    sheet += QStringLiteral("QToolButton#paymentRestButton:focus { border: %1 solid %2; }\n").arg(px(2), css(focus));
    // The invoice's details menu: entries of a finger's height.
    sheet += QStringLiteral("QMenu#detailsMenuPopup::item { padding: %1 %2; }\n").arg(px(14), px(24));
    // Toasts paint their own colour by kind; their texts are white.
    sheet += QStringLiteral("QFrame#toastBar QLabel { color: white; }\n");
    // Overlays: the dimmed barrier and the dialog card.
    sheet += QStringLiteral("QFrame#dialogCard, QFrame[dialogCard=\"true\"] { background-color: %1;"
                            " border-radius: %2; }\n")
                 .arg(css(theme.cardColor), px(4));
    sheet += QStringLiteral("QLabel#dialogTitle { font-weight: bold; }\n");
    sheet += QStringLiteral("QLabel#dialogDetails { color: grey; }\n");
    sheet += QStringLiteral("QLabel#placeholderTitle { color: %1; }\n").arg(css(s.primary));
    // The language menu of the settings: rows of a finger's height.
    sheet += QStringLiteral("QMenu#languageMenu::item { padding: %1 %2 %1 %3; }\n").arg(px(12), px(24), px(12));
    // Bordered tabs of the settings (the home start tab); the current one bold in the primary colour.
    sheet += QStringLiteral("QPushButton[settingsTab=\"true\"] { background-color: transparent; color: %1;"
                            " border: %2 solid %3; border-radius: %4; padding: %4 %5; }\n")
                 .arg(css(theme.textColor), px(1), css(theme.secondaryTextColor), px(4), px(10));
    sheet += QStringLiteral("QPushButton[settingsTab=\"true\"][current=\"true\"] { color: %1; border-color: %1;"
                            " font-weight: bold; }\n")
                 .arg(css(s.primary));
    return sheet;
}

void apply(QApplication& app, const AppTheme& theme)
{
    active() = theme;
    QApplication::setStyle(new ThemeProxyStyle(theme.toggleSelected, theme.colorScheme.primary));
    QApplication::setPalette(paletteFor(theme));
    app.setStyleSheet(styleSheetFor(theme));
}

const AppTheme& activeTheme()
{
    return active();
}

} // namespace theme_applier
