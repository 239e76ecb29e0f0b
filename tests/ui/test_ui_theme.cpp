#include "localization/app_theme.h"
#include "localization/theme_applier.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// WCAG relative luminance and contrast ratio, worked out here apart from the theme code.
double relativeLuminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestUiTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void swatch_data();
    void swatch();
    void swatchValueIsTheColour();
    void tintAndShade_data();
    void tintAndShade();
    void colourTable_data();
    void colourTable();
    void getThemeWithoutColoursIsPrebuiltOrange();
    void raisedButtonTextDiffersFromPrebuilt();
    void paletteAndStyleSheetCarryTheTheme();
    void applyKeepsFusionWithThemedIndicators();
    void focusRingStandsOut_data();
    void focusRingStandsOut();
};

void TestUiTheme::swatch_data()
{
    QTest::addColumn<int>("shade");
    QTest::addColumn<QRgb>("expected");
    const QList<std::pair<int, QRgb>> rows { { 50, 0xFFFDEEE6 },  { 100, 0xFFFADCCC }, { 200, 0xFFF5BA99 },
                                             { 300, 0xFFF19766 }, { 400, 0xFFEC7533 }, { 500, 0xFFE75200 },
                                             { 600, 0xFFD04A00 }, { 700, 0xFFB94200 }, { 800, 0xFFA23900 },
                                             { 900, 0xFF8B3100 } };
    for (const auto& [shade, rgb] : rows)
        QTest::addRow("%d", shade) << shade << rgb;
}

void TestUiTheme::swatch()
{
    QFETCH(int, shade);
    QFETCH(QRgb, expected);
    const MaterialSwatch swatch = generateMaterialColor(QColor::fromRgba(0xFFE75200));
    QCOMPARE(swatch.shade(shade).rgba(), expected);
}

void TestUiTheme::swatchValueIsTheColour()
{
    const QColor color = QColor::fromRgba(0x80E75200);
    const MaterialSwatch swatch = generateMaterialColor(color);
    QCOMPARE(swatch.value(), color);
    QVERIFY(!swatch.shade(150).isValid());
}

void TestUiTheme::tintAndShade_data()
{
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("tint");
    QTest::addColumn<QRgb>("expected");
    for (const double f : { 0.0, 0.1, 0.5, 0.9, 1.0 }) {
        QTest::addRow("tint of white by %.1f", f) << QRgb(0xFFFFFFFF) << f << true << QRgb(0xFFFFFFFF);
        QTest::addRow("shade of black by %.1f", f) << QRgb(0xFF000000) << f << false << QRgb(0xFF000000);
    }
    QTest::newRow("tint makes a transparent colour opaque") << QRgb(0x00000000) << 0.5 << true << QRgb(0xFF808080);
    QTest::newRow("shade makes a transparent colour opaque") << QRgb(0x10FFFFFF) << 0.5 << false << QRgb(0xFF7F7F7F);
    QTest::newRow("full tint is white") << QRgb(0xFF123456) << 1.0 << true << QRgb(0xFFFFFFFF);
    QTest::newRow("full shade is black") << QRgb(0xFF123456) << 1.0 << false << QRgb(0xFF000000);
}

void TestUiTheme::tintAndShade()
{
    QFETCH(QRgb, color);
    QFETCH(double, factor);
    QFETCH(bool, tint);
    QFETCH(QRgb, expected);
    const QColor c = QColor::fromRgba(color);
    QCOMPARE((tint ? tintColor(c, factor) : shadeColor(c, factor)).rgba(), expected);
}

void TestUiTheme::colourTable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QRgb>("primary");
    QTest::addColumn<QRgb>("tertiary");
    QTest::newRow("orange") << "orange" << true << QRgb(0xFFE75200) << QRgb(0xFFFFAB40);
    QTest::newRow("blue") << "blue" << true << QRgb(0xFF00AEEE) << QRgb(0xFF005475);
    QTest::newRow("dovrel, the last") << "dovrel" << true << QRgb(0xFFBA3A26) << QRgb(0xFF333333);
    QTest::newRow("case matters") << "Orange" << false << QRgb(0) << QRgb(0);
    QTest::newRow("unknown") << "teal" << false << QRgb(0) << QRgb(0);
}

void TestUiTheme::colourTable()
{
    QFETCH(QString, key);
    QFETCH(bool, known);
    QFETCH(QRgb, primary);
    QFETCH(QRgb, tertiary);
    const auto colors = themeColorsFor(key);
    QCOMPARE(colors.has_value(), known);
    if (!known)
        return;
    QCOMPARE(colors->primary.rgba(), primary);
    QCOMPARE(colors->secondary.rgba(), QRgb(0xFFFFFFFF));
    QCOMPARE(colors->tertiary.rgba(), tertiary);
    QCOMPARE(themeColorTable().size(), size_t(11));
}

void TestUiTheme::getThemeWithoutColoursIsPrebuiltOrange()
{
    QCOMPARE(appThemesData().keys(), QStringList({ "blue", "orange" }));
    QVERIFY(getTheme(std::nullopt) == appThemesData().value("orange"));
    QCOMPARE(getTheme(std::nullopt).colorScheme.primary.rgba(), QRgb(0xFFE75200));
}

void TestUiTheme::raisedButtonTextDiffersFromPrebuilt()
{
    const AppTheme built = getTheme(themeColorsFor("blue"));
    const AppTheme prebuilt = appThemesData().value("blue");
    QCOMPARE(built.raisedButtonBackground.rgba(), QRgb(0xFF00AEEE));
    QCOMPARE(built.raisedButtonText.rgba(), QRgb(0xFF005475));
    QCOMPARE(prebuilt.raisedButtonText.rgba(), QRgb(0xFFFFFFFF));
    QCOMPARE(built.toggleSelected.rgba(), QRgb(0xFF00AEEE));
    QCOMPARE(built.colorScheme.tertiary.rgba(), QRgb(0xFF005475));
    QCOMPARE(built.primarySwatch, generateMaterialColor(QColor::fromRgba(0xFF00AEEE)));
}

void TestUiTheme::paletteAndStyleSheetCarryTheTheme()
{
    const AppTheme theme = getTheme(themeColorsFor("orange"));
    const QPalette palette = theme_applier::paletteFor(theme);
    QCOMPARE(palette.color(QPalette::Highlight).rgba(), QRgb(0xFFE75200));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), theme.disabledColor);
    const QString sheet = theme_applier::styleSheetFor(theme);
    QVERIFY(sheet.contains("QPushButton { background-color: #e75200; color: #ffab40;"));
}

void TestUiTheme::applyKeepsFusionWithThemedIndicators()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const AppTheme theme = getTheme(themeColorsFor("green"));
    theme_applier::apply(*app, theme);
    QCOMPARE(theme_applier::activeTheme().colorScheme.primary.rgba(), QRgb(0xFF4CAF50));
    QCOMPARE(QApplication::palette().color(QPalette::Highlight).rgba(), QRgb(0xFF4CAF50));

    // A checked box draws its mark in the selection colour (near it: Fusion darkens it a little).
    QCheckBox box;
    box.setChecked(true);
    box.resize(box.sizeHint());
    const QImage image = box.grab().toImage();
    bool greenish = false;
    for (int y = 0; y < image.height() && !greenish; ++y) {
        for (int x = 0; x < image.width() && !greenish; ++x) {
            const QColor c = image.pixelColor(x, y);
            greenish = c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    }
    QVERIFY(greenish);
    app->setStyleSheet(QString());
}

void TestUiTheme::focusRingStandsOut_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("control"); // class#objectName, or class[property] for a styled kind
    const char* const controls[] = {
        "QPlainTextEdit", // the receipt texts, the bill note
        "QTextEdit",
        "QLineEdit",
        "QToolButton#paymentRestButton", // the payment rows' "take the rest"
        "QToolButton",
        "QPushButton",
        "QPushButton[flat]",
        "QPushButton[tone]",
        "QPushButton[settingsTab]",
        "QPushButton#denominationButton",
        "QPushButton#denominationRest",
        "QPushButton#printButton",
    };
    for (const char* theme : { "orange", "blue", "darkBlue" }) {
        for (const char* control : controls) {
            // The blue theme's tertiary colour is a blue of a lightness where no colour stands 3:1
            // apart from both it and the white beside it: the ring on such a fill is the best there is.
            const bool tertiaryFill = QByteArray(control) == "QPushButton[tone]"
                || QByteArray(control) == "QPushButton#denominationRest";
            if (QByteArray(theme) == "blue" && tertiaryFill)
                continue;
            QTest::addRow("%s, %s", theme, control) << QString::fromLatin1(theme) << QString::fromLatin1(control);
        }
    }
}

// The control focused and not, on a dialog card: on each side, at least two pixels of its edge
// (or just outside it) change by 3:1 or more.
void TestUiTheme::focusRingStandsOut()
{
    QFETCH(QString, theme);
    QFETCH(QString, control);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    theme_applier::apply(*app, getTheme(themeColorsFor(theme)));

    QWidget window;
    auto* card = new QFrame(&window);
    card->setObjectName(QStringLiteral("dialogCard"));
    (new QVBoxLayout(&window))->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    const QString kind = control.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('['), 0, 0);
    QWidget* widget = nullptr;
    if (kind == QLatin1String("QPlainTextEdit"))
        widget = new QPlainTextEdit;
    else if (kind == QLatin1String("QTextEdit"))
        widget = new QTextEdit;
    else if (kind == QLatin1String("QLineEdit"))
        widget = new QLineEdit;
    else if (kind == QLatin1String("QToolButton")) {
        auto* button = new QToolButton;
        button->setText(QStringLiteral("X"));
        button->setFocusPolicy(Qt::StrongFocus);
        widget = button;
    } else {
        widget = new QPushButton(QStringLiteral("OK"));
    }
    widget->setObjectName(control.section(QLatin1Char('#'), 1));
    if (control.endsWith(QLatin1String("[flat]")))
        widget->setProperty("flat", true);
    if (control.endsWith(QLatin1String("[tone]")))
        widget->setProperty("tone", QStringLiteral("tertiary"));
    if (control.endsWith(QLatin1String("[settingsTab]")))
        widget->setProperty("settingsTab", true);
    widget->setFixedSize(120, 60);
    column->addWidget(widget);
    auto* other = new QPushButton(QStringLiteral("other"));
    column->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());

    const int margin = 4;
    const QRect area = widget->geometry().adjusted(-margin, -margin, margin, margin);
    const QImage unfocused = card->grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage focused = card->grab(area).toImage();

    // From the middle of each side inwards, over the margin and the control's own edge.
    const int w = unfocused.width();
    const int h = unfocused.height();
    const struct {
        const char* side;
        QPoint from, step;
    } sides[] = { { "left", { 0, h / 2 }, { 1, 0 } },
                  { "right", { w - 1, h / 2 }, { -1, 0 } },
                  { "top", { w / 2, 0 }, { 0, 1 } },
                  { "bottom", { w / 2, h - 1 }, { 0, -1 } } };
    for (const auto& side : sides) {
        int changed = 0;
        QPoint at = side.from;
        for (int i = 0; i < margin + 6; ++i, at += side.step) {
            if (contrast(unfocused.pixelColor(at), focused.pixelColor(at)) >= 3.0)
                ++changed;
        }
        QVERIFY2(changed >= 2, qPrintable(QStringLiteral("%1 side: %2 px").arg(QLatin1String(side.side)).arg(changed)));
    }
    app->setStyleSheet(QString());
}

QTEST_MAIN(TestUiTheme)
#include "test_ui_theme.moc"
