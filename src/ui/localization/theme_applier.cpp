#include "localization/theme_applier.h"

#include "localization/focus_ring_colour.h"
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

QColor focusRingColour(const AppTheme& theme)
{
    return focus_ring::onLight(theme);
}

QColor outlinedFocusRingColour(const AppTheme& theme)
{
    return focus_ring::onLight(theme, { outlineColour(theme) });
}

QColor outlineColour(const AppTheme& theme)
{
    // Fusion outlines its frames in the window colour darkened by as much.
    return theme.colorScheme.background.darker(140);
}

QString styleSheetFor(const AppTheme& theme)
{
    const ColorScheme& s = theme.colorScheme;
    const auto px = [](double v) { return QString::number(Scale::px(v)) + QStringLiteral("px"); };
    QString sheet;
    // Keyboard focus shows on every control as a 2 px ring that stands 3:1 apart from what it
    // covers. On the light grounds: the primary colour, or a darker shade of it where the primary
    // is too light. On a filled control the ring meets the fill inside and the ground outside: the
    // darkest shade, or the text colour where that shade is too close to the fill, or on a dark
    // fill a light shade that still stands out on the white. Controls keep a transparent ring of
    // the same width when unfocused, so that focus never moves their content.
    const QColor ground = theme.cardColor;
    const QColor ink = focus_ring::over(theme.textColor, ground);
    const MaterialSwatch& shades = theme.primarySwatch;
    const QColor focus = focusRingColour(theme);
    // Where no colour stands apart from both a fill and the ground (a fill of middle darkness),
    // the fill stays inside the ring (the transparent border shows the ground, not the fill) and
    // the ring is set off from the ground alone.
    struct FilledRing {
        QColor colour;
        QString clip; // the background-clip of the filled control
    };
    const auto ringOn = [&](const QList<QColor>& fills) -> FilledRing {
        const QList<QColor> grounds = fills + QList<QColor> { ground, s.background };
        const QColor best = focus_ring::pick(
            { shades.shade(900), ink, shades.shade(400), shades.shade(300), shades.shade(200) }, grounds);
        if (focus_ring::standsOut(best, grounds))
            return { best, QStringLiteral("border") };
        return { focus, QStringLiteral("padding") };
    };
    // The ring holds under the pointer too, on the lighter fill of a hovered button.
    const QColor raisedHover = theme.raisedButtonBackground.lighter(108);
    const FilledRing raised = ringOn({ theme.raisedButtonBackground, raisedHover });
    // Raised buttons; flat buttons opt out with the property flat="true".
    sheet += QStringLiteral("QPushButton { background-color: %1; color: %2; border: %7 solid transparent;"
                            " border-radius: %3; padding: %4 %5; min-height: %6; background-clip: %8; }\n")
                 .arg(css(theme.raisedButtonBackground), css(theme.raisedButtonText), px(4), px(4), px(14),
                      px(24), px(2), raised.clip);
    sheet += QStringLiteral("QPushButton:hover { background-color: %1; }\n")
                 .arg(css(raisedHover));
    sheet += QStringLiteral("QPushButton:pressed { background-color: %1; }\n")
                 .arg(css(theme.primarySwatch.shade(700)));
    sheet += QStringLiteral("QPushButton:disabled { background-color: rgba(0, 0, 0, 31); color: %1; }\n")
                 .arg(css(theme.disabledColor));
    sheet += QStringLiteral("QPushButton[flat=\"true\"] { background-color: transparent; color: %1; }\n")
                 .arg(css(s.primary));
    // Buttons in the theme's tertiary colour (the bill discount presets).
    const FilledRing tertiary = ringOn({ s.tertiary });
    sheet += QStringLiteral("QPushButton[tone=\"tertiary\"] { background-color: %1; color: %2; background-clip: %3; }\n")
                 .arg(css(s.tertiary), css(s.onTertiary), tertiary.clip);
    sheet += QStringLiteral("QPushButton:focus { border-color: %1; }\n").arg(css(raised.colour));
    sheet += QStringLiteral("QPushButton[tone=\"tertiary\"]:focus { border-color: %1; }\n")
                 .arg(css(tertiary.colour));
    sheet += QStringLiteral("QPushButton[flat=\"true\"]:focus { border-color: %1; }\n").arg(css(focus));
    // The question buttons are 30 high, ring included: no padding above and below.
    sheet += QStringLiteral("QPushButton#yesNoButton { padding: 0 %1; min-height: %2; }\n").arg(px(8), px(26));
    sheet += QStringLiteral("QToolButton { border: %2 solid transparent; background: transparent; padding: %1;"
                            " border-radius: %1; }\n")
                 .arg(px(2), px(2));
    // A calendar's month button draws its menu arrow at its right end: room there keeps the arrow
    // off the month's last letter.
    sheet += QStringLiteral("QToolButton#qt_calendar_monthbutton { padding-right: %1; }\n").arg(px(14));
    // Under the pointer a tool button turns a little grey; its ring stands apart from that grey too,
    // on a card and on the window's ground (the navigation rail).
    const QColor toolHover(0, 0, 0, 20);
    sheet += QStringLiteral("QToolButton:hover { background-color: %1; }\n").arg(css(toolHover));
    sheet += QStringLiteral("QToolButton:focus { border-color: %1; }\n").arg(css(focus));
    // The bottom bar's items touch: a ring there stands beside a neighbour under the pointer too.
    sheet += QStringLiteral("QToolButton:hover:focus, QToolButton#mainNavigationItem:focus { border-color: %1; }\n")
                 .arg(css(focus_ring::onLight(theme, { toolHover, focus_ring::over(toolHover, s.background) })));
    // The invoice panel's print button and its menu arrow: one primary-coloured block, white content.
    const FilledRing primary = ringOn({ s.primary });
    sheet += QStringLiteral("QPushButton#printButton, QToolButton#printMenuButton { background-color: %1; color: white;"
                            " border-radius: %2; background-clip: %3; }\n")
                 .arg(css(s.primary), px(4), primary.clip);
    sheet += QStringLiteral("QPushButton#printButton[withMenu=\"true\"] { border-top-right-radius: 0;"
                            " border-bottom-right-radius: 0; }\n"
                            "QToolButton#printMenuButton { border-top-left-radius: 0; border-bottom-left-radius: 0;"
                            " border-left: 1px solid rgba(255, 255, 255, 90); }\n");
    sheet += QStringLiteral("QPushButton#printButton:pressed, QToolButton#printMenuButton:pressed { background-color: %1; }\n")
                 .arg(css(theme.primarySwatch.shade(700)));
    // The payment dialog's rest button stands out in the tertiary colour.
    sheet += QStringLiteral("QPushButton#denominationRest { background-color: %1; color: %2; background-clip: %3; }\n")
                 .arg(css(s.tertiary), css(s.onTertiary), tertiary.clip);
    // The filled sales buttons: a ring set off from their own fill.
    sheet += QStringLiteral("QPushButton#printButton:focus, QToolButton#printMenuButton:focus,"
                            " QPushButton#denominationButton:focus { border: %1 solid %2; }\n")
                 .arg(px(2), css(primary.colour));
    sheet += QStringLiteral("QPushButton#denominationRest:focus { border: %1 solid %2; }\n")
                 .arg(px(2), css(tertiary.colour));
    // Text fields: a thin outline, and the focus ring of the same outer size in its place. The ring
    // covers the outline too, so it must stand apart from it as well as from the white.
    const QColor fieldOutline = outlineColour(theme);
    const QColor fieldFocus = outlinedFocusRingColour(theme);
    const int ring = Scale::px(2);
    const int outline = Scale::px(1);
    const QString fields = QStringLiteral("QLineEdit[frame=\"true\"], QPlainTextEdit[readOnly=\"false\"],"
                                          " QTextEdit[readOnly=\"false\"]");
    sheet += fields
        + QStringLiteral(" { border: %1px solid %2; padding: %3px; border-radius: %4; background-color: %5; }\n")
              .arg(outline)
              .arg(css(fieldOutline))
              .arg(ring - outline)
              .arg(px(2), css(Qt::white));
    // One more pixel above and below keeps the line fields as high as the style's own frame had them.
    sheet += QStringLiteral("QLineEdit[frame=\"true\"] { padding-top: %1px; padding-bottom: %1px; }\n")
                 .arg(ring - outline + 1);
    QString focusedFields = fields;
    focusedFields.replace(QLatin1String("\"]"), QLatin1String("\"]:focus"));
    sheet += focusedFields + QStringLiteral(" { border: %1px solid %2; padding: 0; }\n").arg(ring).arg(css(fieldFocus));
    sheet += QStringLiteral("QLineEdit[frame=\"true\"]:focus { padding-top: 1px; padding-bottom: 1px; }\n");
    // The invoice's details menu: entries of a finger's height, the ring's room included.
    sheet += QStringLiteral("QMenu#detailsMenuPopup::item { padding: %1 %2; }\n").arg(px(12), px(22));
    // Toasts paint their own colour by kind; their texts are white.
    sheet += QStringLiteral("QFrame#toastBar QLabel { color: white; }\n");
    // Overlays: the dimmed barrier and the dialog card.
    sheet += QStringLiteral("QFrame#dialogCard, QFrame[dialogCard=\"true\"] { background-color: %1;"
                            " border-radius: %2; }\n")
                 .arg(css(theme.cardColor), px(4));
    sheet += QStringLiteral("QLabel#dialogTitle { font-weight: bold; }\n");
    sheet += QStringLiteral("QLabel#dialogDetails { color: grey; }\n");
    sheet += QStringLiteral("QLabel#placeholderTitle { color: %1; }\n").arg(css(s.primary));
    // The language menu of the settings: rows of a finger's height; the language shown bold.
    sheet += QStringLiteral("QMenu#languageMenu::item { padding: %1 %2 %1 %3; }\n").arg(px(10), px(22), px(10));
    sheet += QStringLiteral("QMenu#languageMenu::item:checked { font-weight: bold; }\n");
    // The rows of these menus are drawn by the style sheet: the row that Enter would take shows as
    // in any other menu, on a light tint inside a ring.
    QColor menuTint = s.primary;
    menuTint.setAlpha(40);
    const QColor menuFill = focus_ring::over(menuTint, Qt::white);
    sheet += QStringLiteral("QMenu#detailsMenuPopup::item, QMenu#languageMenu::item { border: %1 solid transparent;"
                            " margin: 0 %5; }\n"
                            "QMenu#detailsMenuPopup::item:selected, QMenu#languageMenu::item:selected {"
                            " background-color: %2; color: %3; border-color: %4; }\n")
                 .arg(px(2), css(menuFill), css(focus_ring::over(theme.textColor, menuFill)),
                     css(focus_ring::onLight(theme, { menuFill })), px(1));
    // Bordered tabs of the settings (the home start tab); the current one bold in the primary colour.
    sheet += QStringLiteral("QPushButton[settingsTab=\"true\"] { background-color: transparent; color: %1;"
                            " border: %2 solid %3; border-radius: %4; padding: %4 %5; }\n")
                 .arg(css(theme.textColor), px(1), css(theme.secondaryTextColor), px(4), px(10));
    sheet += QStringLiteral("QPushButton[settingsTab=\"true\"][current=\"true\"] { color: %1; border-color: %1;"
                            " font-weight: bold; }\n")
                 .arg(css(s.primary));
    // Their focus ring covers the outline and two pixels of white inside it: the padding gives way,
    // so that the text stays put.
    const int tabGrowth = Scale::px(3) - Scale::px(1);
    sheet += QStringLiteral("QPushButton[settingsTab=\"true\"]:focus { border: %1 solid %2; padding: %3px %4px; }\n")
                 .arg(px(3), css(focus))
                 .arg(Scale::px(4) - tabGrowth)
                 .arg(Scale::px(10) - tabGrowth);
    return sheet;
}

void apply(QApplication& app, const AppTheme& theme)
{
    active() = theme;
    // The style's rings cover the outlines of the frames they go round (pick lists, spin boxes).
    QApplication::setStyle(new ThemeProxyStyle(theme.toggleSelected, outlinedFocusRingColour(theme)));
    QApplication::setPalette(paletteFor(theme));
    app.setStyleSheet(styleSheetFor(theme));
}

const AppTheme& activeTheme()
{
    return active();
}

} // namespace theme_applier
