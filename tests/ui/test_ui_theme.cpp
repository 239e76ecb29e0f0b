#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/invoice/payment_shortcuts.h"
#include "screens/sales/main_button.h"
#include "screens/transactions/transaction_item_delegate.h"
#include "screens/transactions/transactions_list_model.h"
#include "widgets/alert_dialog.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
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
    void alertOkHasOneRing_data();
    void alertOkHasOneRing();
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
        "QComboBox", // the device forms' pick lists, the receipt search's buyer code
        "QCheckBox",
        "QToolButton#paymentRestButton", // the payment rows' "take the rest"
        "QToolButton",
        "QPushButton",
        "QPushButton[flat]",
        "QPushButton[tone]",
        "QPushButton[settingsTab]",
        "QPushButton#denominationButton",
        "QPushButton#denominationRest",
        "QPushButton#printButton",
        "SettingsTapRow", // the settings lists
        "SwitchRow",
        "ToggleSwitch", // a switch of its own (the payment types, the IPS code)
        "QListView[chosenRow]", // the open receipt's or e-invoice's row, filled while it shows
        "QListView[row]",
        "PaymentShortcutButton",
        "PaymentShortcutButton[highlighted]", // the tertiary fill of the payment type the bill has
        "MainButton", // the small layout's total button
    };
    // Every theme the environment file can choose.
    for (const auto& [theme, colours] : themeColorTable()) {
        for (const char* control : controls)
            QTest::addRow("%s, %s", qPrintable(theme), control) << theme << QString::fromLatin1(control);
    }
}

namespace {

QWidget* makeControl(const QString& control)
{
    const QString kind = control.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('['), 0, 0);
    QWidget* widget = nullptr;
    if (kind == QLatin1String("QPlainTextEdit")) {
        widget = new QPlainTextEdit;
    } else if (kind == QLatin1String("QTextEdit")) {
        widget = new QTextEdit;
    } else if (kind == QLatin1String("QLineEdit")) {
        widget = new QLineEdit;
    } else if (kind == QLatin1String("QComboBox")) {
        auto* box = new QComboBox;
        box->addItems({ QStringLiteral("-"), QStringLiteral("10: JMBG") });
        widget = box;
    } else if (kind == QLatin1String("QCheckBox")) {
        widget = new QCheckBox(QStringLiteral("OK"));
    } else if (kind == QLatin1String("QToolButton")) {
        auto* button = new QToolButton;
        button->setText(QStringLiteral("X"));
        button->setFocusPolicy(Qt::StrongFocus);
        widget = button;
    } else if (kind == QLatin1String("SettingsTapRow")) {
        auto* row = new SettingsTapRow;
        row->setTitle(QStringLiteral("Артикли"));
        widget = row;
    } else if (kind == QLatin1String("SwitchRow")) {
        auto* row = new SwitchRow;
        row->setTitle(QStringLiteral("Штампач"));
        widget = row;
    } else if (kind == QLatin1String("ToggleSwitch")) {
        widget = new ToggleSwitch;
    } else if (kind == QLatin1String("PaymentShortcutButton")) {
        auto* button = new PaymentShortcutButton(QStringLiteral("payments"), QPixmap());
        button->setHighlighted(control.endsWith(QLatin1String("[highlighted]")));
        widget = button;
    } else if (kind == QLatin1String("MainButton")) {
        widget = new MainButton(160);
    } else if (kind == QLatin1String("QListView")) {
        // Three receipts; the middle one is current, and chosen (filled) in the first kind.
        auto* list = new QListView;
        list->setFrameShape(QFrame::NoFrame);
        auto* model = new QStandardItemModel(list);
        for (const char* number : { "AB12-CD34-1", "AB12-CD34-2", "AB12-CD34-3" }) {
            auto* item = new QStandardItem;
            item->setData(QString::fromLatin1(number), TransactionsListModel::NumberRole);
            item->setData(QStringLiteral("180,00"), TransactionsListModel::AmountTextRole);
            model->appendRow(item);
        }
        list->setModel(model);
        list->setItemDelegate(new TransactionItemDelegate(list));
        list->setCurrentIndex(model->index(1, 0));
        if (control.endsWith(QLatin1String("[chosenRow]")))
            list->selectionModel()->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect);
        else
            list->selectionModel()->clearSelection();
        widget = list;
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
    return widget;
}

// The part of `widget` that its ring goes round, in its own coordinates: a list's current row.
QRect ringedPart(QWidget* widget)
{
    if (auto* list = qobject_cast<QListView*>(widget))
        return list->visualRect(list->currentIndex()).translated(list->viewport()->pos());
    return widget->rect();
}

} // namespace

// The control focused and not, on a dialog card: on each side, from just outside its edge (or its
// current row's) inwards, a band 2 pixels thick stands 3:1 apart from what those pixels showed
// before (an outline, a fill) and from the ground outside.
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
    QWidget* widget = makeControl(control);
    if (auto* list = qobject_cast<QListView*>(widget))
        list->setFixedSize(400, 3 * list->sizeHintForRow(0));
    else if (qobject_cast<ToggleSwitch*>(widget))
        widget->setFixedSize(ToggleSwitch::defaultSize());
    else
        widget->setFixedSize(160, 60);
    column->addWidget(widget);
    auto* other = new QPushButton(QStringLiteral("other"));
    column->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());

    const int margin = 4;
    const QRect ringed = ringedPart(widget);
    const QRect area = QRect(widget->mapTo(card, ringed.topLeft()), ringed.size()).adjusted(-margin, -margin, margin, margin);
    const QImage unfocused = card->grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    QTest::qWait(20);
    const QImage focused = card->grab(area).toImage();

    // From the middle of each side (a third of the way along the top and bottom, clear of a
    // switch's thumb or a row's texts) inwards, over the margin and the control's own edge.
    const int w = unfocused.width();
    const int h = unfocused.height();
    const struct {
        const char* side;
        QPoint from, step;
    } sides[] = { { "left", { 0, h / 2 }, { 1, 0 } },
                  { "right", { w - 1, h / 2 }, { -1, 0 } },
                  { "top", { w / 3, 0 }, { 0, 1 } },
                  { "bottom", { w / 3, h - 1 }, { 0, -1 } } };
    for (const auto& side : sides) {
        const QColor ground = unfocused.pixelColor(side.from);
        int band = 0;
        int widest = 0;
        QPoint at = side.from;
        for (int i = 0; i < margin + 8; ++i, at += side.step) {
            const QColor after = focused.pixelColor(at);
            const bool stands = contrast(after, unfocused.pixelColor(at)) >= 3.0 && contrast(after, ground) >= 3.0;
            band = stands ? band + 1 : 0;
            widest = std::max(widest, band);
        }
        QVERIFY2(widest >= 2, qPrintable(QStringLiteral("%1 side: a band of %2 px").arg(QLatin1String(side.side)).arg(widest)));
    }
    app->setStyleSheet(QString());
}

void TestUiTheme::alertOkHasOneRing_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("1280") << 1280;
}

// The alert's "OK" with the keyboard: its ring along its edge, and nothing more drawn round its
// label (a second frame there would cut into the letters).
void TestUiTheme::alertOkHasOneRing()
{
    QFETCH(int, width);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    theme_applier::apply(*app, getTheme(std::nullopt));
    QWidget window;
    window.resize(width, 600);
    auto* alert = new AlertDialog(QStringLiteral("Грешка"), QStringLiteral("Назив је обавезан."), {}, &window);
    alert->setGeometry(QRect(QPoint(0, 0), alert->sizeHint()));
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    other->move(0, alert->height() + 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    QPushButton* ok = alert->okButton();
    const QImage unfocused = ok->grab().toImage();
    // By the keyboard, as the alert takes it when it opens.
    alert->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ok->hasFocus());
    const QImage focused = ok->grab().toImage();

    // The ring: 2 pixels along the edge, and as much again where its corners round off.
    const int ring = 2;
    const int band = 2 * ring;
    int onEdge = 0;
    QStringList inside;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) < 3.0)
                continue;
            const bool edge = x < ring || y < ring || x >= focused.width() - ring || y >= focused.height() - ring;
            const bool nearEdge = x < band || y < band || x >= focused.width() - band || y >= focused.height() - band;
            if (edge)
                ++onEdge;
            else if (!nearEdge && inside.size() < 5)
                inside << QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    // Three quarters of a full ring at least.
    QVERIFY2(onEdge >= 3 * (focused.width() + focused.height()), qPrintable(QString::number(onEdge)));
    QVERIFY2(inside.isEmpty(), qPrintable(QStringLiteral("changed inside the ring at ") + inside.join(QStringLiteral(", "))));
    app->setStyleSheet(QString());
}

QTEST_MAIN(TestUiTheme)
#include "test_ui_theme.moc"
