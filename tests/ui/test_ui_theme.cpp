#include "localization/app_theme.h"
#include "localization/theme_applier.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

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

QTEST_MAIN(TestUiTheme)
#include "test_ui_theme.moc"
