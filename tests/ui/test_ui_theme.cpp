#include "adaptive_scaffold/adaptive_scaffold.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/invoice/payment_shortcuts.h"
#include "screens/sales/main_button.h"
#include "screens/transactions/transaction_item_delegate.h"
#include "screens/transactions/transactions_list_model.h"
#include "support/focus_walk.h"
#include "widgets/alert_dialog.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/navigation_badge.h"
#include "widgets/select_dialog.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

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

// The sides of a ringed part on which no ring shows. `before` and `after` hold the part with
// `outside` pixels of what lies around it. From the middle of each side (a third of the way along
// the top and bottom, clear of a switch's thumb or a row's texts) inwards, over what lies outside
// and the part's own edge, a band 2 pixels thick must stand 3:1 apart from what those pixels showed
// before (an outline, a fill) and from the ground where the scan starts.
// `ground` stands for what lies around where that is not the pixel where the scan starts (the
// rows around a list's row, rather than the list's frame).
QString thinSides(const QImage& before, const QImage& after, const QMargins& outside, const QColor& ground = {})
{
    const int w = before.width();
    const int h = before.height();
    const struct {
        const char* side;
        QPoint from, step;
        int depth;
    } sides[] = { { "left", { 0, h / 2 }, { 1, 0 }, outside.left() },
                  { "right", { w - 1, h / 2 }, { -1, 0 }, outside.right() },
                  { "top", { w / 3, 0 }, { 0, 1 }, outside.top() },
                  { "bottom", { w / 3, h - 1 }, { 0, -1 }, outside.bottom() } };
    QStringList thin;
    for (const auto& side : sides) {
        const QColor around = ground.isValid() ? ground : before.pixelColor(side.from);
        int band = 0;
        int widest = 0;
        QPoint at = side.from;
        for (int i = 0; i < side.depth + 8; ++i, at += side.step) {
            const QColor shown = after.pixelColor(at);
            const bool stands = contrast(shown, before.pixelColor(at)) >= 3.0 && contrast(shown, around) >= 3.0;
            band = stands ? band + 1 : 0;
            widest = std::max(widest, band);
        }
        if (widest < 2)
            thin << QStringLiteral("%1 side: a band of %2 px").arg(QLatin1String(side.side)).arg(widest);
    }
    return thin.join(QStringLiteral("; "));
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
    void focusRingWithState_data();
    void focusRingWithState();
    void openPickListRowStandsOut_data();
    void openPickListRowStandsOut();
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
        "QSlider", // the tile size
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
    } else if (kind == QLatin1String("QSlider")) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(75, 160);
        slider->setValue(90);
        slider->setFixedWidth(160);
        widget = slider;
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

    const QString fault = thinSides(unfocused, focused, QMargins(margin, margin, margin, margin));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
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

void TestUiTheme::focusRingWithState_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("states"); // hover, checked, current
    const struct {
        const char* control;
        const char* states;
    } cases[] = {
        { "QToolButton", "hover" },
        { "QPushButton", "hover" },
        { "QCheckBox", "checked" },
        { "QCheckBox", "checked hover" },
        { "ToggleSwitch", "checked" },
        { "SwitchRow", "checked" },
        { "QPushButton[settingsTab]", "current" },
        { "QPushButton[settingsTab]", "current hover" },
        { "QListView[row]", "hover" },
        { "QListView[chosenRow]", "hover" },
        { "railDestination", "hover" }, // the wide layout's rail
        { "railDestination", "current" },
        { "railDestination", "current hover" },
        { "railDestination[extended]", "current" },
        { "mainNavigationItem", "hover" }, // the small layout's bottom bar
        { "mainNavigationItem", "current" },
        { "mainNavigationItem", "current hover" },
    };
    for (const auto& [theme, colours] : themeColorTable()) {
        for (const auto& c : cases) {
            QTest::addRow("%s, %s, %s", qPrintable(theme), c.control, c.states)
                << theme << QString::fromLatin1(c.control)
                << QString::fromLatin1(c.states).split(QLatin1Char(' '));
        }
    }
}

namespace {

// The rail as the wide layout builds it (three destinations, the first chosen) and the bottom bar
// of the small one; `control` names the entry of either that the test focuses.
QWidget* makeNavigation(const QString& control, bool current, QWidget** entry)
{
    const QColor primary = theme_applier::activeTheme().colorScheme.primary;
    const QColor icon = theme_applier::activeTheme().iconColor;
    if (control.startsWith(QLatin1String("railDestination"))) {
        QList<NavigationRailDestination> destinations;
        for (const char* name : { "home", "swap_horiz", "assessment" })
            destinations << NavigationRailDestination { badgedIcon(QString::fromLatin1(name), icon, std::nullopt),
                badgedIcon(QString::fromLatin1(name), primary, std::nullopt), QString::fromLatin1(name) };
        const bool extended = control.endsWith(QLatin1String("[extended]"));
        QWidget* box = AdaptiveScaffold::standardNavigationRail(destinations, {}, [](int) {}, 0, extended)(nullptr);
        *entry = static_cast<NavigationRailBox*>(box)->rail()->destinationButton(current ? 0 : 1);
        box->setFixedHeight(240);
        return box;
    }
    auto* bar = new MyNavigation(MyNavigation::kInfo, [](int) {});
    *entry = bar->itemButton(current ? MyNavigation::kInfo : MyNavigation::kSettings);
    bar->setFixedWidth(450);
    return bar;
}

// A person's pointer resting on `widget` (at `point`, its centre when none).
void hover(QWidget* widget, QPoint point = {})
{
    QTest::mouseMove(widget, point.isNull() ? widget->rect().center() : point);
    QTRY_VERIFY(widget->underMouse());
}

} // namespace

// Focus together with hover, a checked state or the current destination: the ring still stands
// out as a band 2 pixels thick, from what it covers in that state and from the ground around.
void TestUiTheme::focusRingWithState()
{
    QFETCH(QString, theme);
    QFETCH(QString, control);
    QFETCH(QStringList, states);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    theme_applier::apply(*app, getTheme(themeColorsFor(theme)));
    const bool current = states.contains(QLatin1String("current"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    QWidget* widget = nullptr;
    QWidget* ground = &window;
    if (control.startsWith(QLatin1String("railDestination")) || control == QLatin1String("mainNavigationItem")) {
        layout->addWidget(makeNavigation(control, current, &widget), 0, Qt::AlignLeft);
    } else {
        // The other controls on a dialog card, as in focusRingStandsOut.
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("dialogCard"));
        layout->addWidget(card);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 20);
        widget = makeControl(control);
        if (auto* list = qobject_cast<QListView*>(widget))
            list->setFixedSize(400, 3 * list->sizeHintForRow(0));
        else if (qobject_cast<ToggleSwitch*>(widget))
            widget->setFixedSize(ToggleSwitch::defaultSize());
        else
            widget->setFixedSize(160, 60);
        if (current)
            widget->setProperty("current", true);
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && states.contains(QLatin1String("checked")))
            button->setChecked(true);
        if (auto* row = qobject_cast<SwitchRow*>(widget); row && states.contains(QLatin1String("checked")))
            row->toggleSwitch()->setChecked(true);
        column->addWidget(widget);
        ground = card;
    }
    auto* other = new QPushButton(QStringLiteral("other"));
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    // The pointer rests where the state asks, not where an earlier window left it.
    hover(other);
    if (states.contains(QLatin1String("hover"))) {
        if (auto* list = qobject_cast<QListView*>(widget))
            hover(list->viewport(), list->visualRect(list->currentIndex()).center());
        else
            hover(widget);
    }

    const int margin = 4;
    const QRect ringed = ringedPart(widget);
    const QRect area
        = QRect(widget->mapTo(ground, ringed.topLeft()), ringed.size()).adjusted(-margin, -margin, margin, margin);
    const QImage unfocused = ground->grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    QTest::qWait(20);
    const QImage focused = ground->grab(area).toImage();
    const QString fault = thinSides(unfocused, focused, QMargins(margin, margin, margin, margin));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    app->setStyleSheet(QString());
}

void TestUiTheme::openPickListRowStandsOut_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("list");
    const char* const lists[] = {
        "QComboBox", // the forms' drop-downs
        "QComboBox[itemDelegate]", // the login's cashier chooser draws its rows as a plain list
        "QMenu", // the drop-down menus (print options, buyer codes, dates)
        "QMenu#detailsMenuPopup", // menus whose rows the style sheet sizes
        "SelectDialog", // the project's own pick list
        "SelectDialog[selected]", // its chosen row, outlined, with the keyboard on it
    };
    for (const auto& [theme, colours] : themeColorTable()) {
        for (const char* list : lists)
            QTest::addRow("%s, %s", qPrintable(theme), list) << theme << QString::fromLatin1(list);
    }
}

// An open pick list shows the row that Enter would take (the keyboard's, or the one under the
// pointer) as a band 2 pixels thick standing 3:1 apart from the rows around it, or as a fill that
// does so itself, and its text stays readable on it.
void TestUiTheme::openPickListRowStandsOut()
{
    QFETCH(QString, theme);
    QFETCH(QString, list);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    theme_applier::apply(*app, getTheme(themeColorsFor(theme)));
    const QStringList texts { QStringLiteral("Готовина"), QStringLiteral("Картица"), QStringLiteral("Чек"),
        QStringLiteral("Вирман") };

    QWidget window;
    window.resize(400, 400);
    auto* layout = new QVBoxLayout(&window);
    // The pixels of the list: with the second row highlighted, and with the last one instead.
    QWidget* shown = nullptr;
    QRect row;
    std::function<void(int)> highlight;
    std::unique_ptr<QMenu> menu;
    if (list.startsWith(QLatin1String("QComboBox"))) {
        auto* box = new QComboBox;
        box->addItems(texts);
        if (list.endsWith(QLatin1String("[itemDelegate]")))
            box->setItemDelegate(new QStyledItemDelegate(box));
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        shown = view->viewport();
        highlight = [view](int index) { view->setCurrentIndex(view->model()->index(index, 0)); };
        row = view->visualRect(view->model()->index(1, 0));
    } else if (list.startsWith(QLatin1String("QMenu"))) {
        menu = std::make_unique<QMenu>();
        menu->setObjectName(list.section(QLatin1Char('#'), 1));
        QList<QAction*> actions;
        for (const QString& text : texts)
            actions << menu->addAction(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        shown = menu.get();
        QMenu* m = menu.get();
        highlight = [m, actions](int index) { m->setActiveAction(actions.at(index)); };
        row = m->actionGeometry(actions.at(1));
    } else {
        QList<SelectItem> items;
        for (const QString& text : texts)
            items << SelectItem { text.left(2), text, std::nullopt };
        const bool chosen = list.endsWith(QLatin1String("[selected]"));
        auto* dialog = new SelectDialog(items, chosen ? items.at(1).key : QString(), QStringLiteral("Плаћање"));
        layout->addWidget(dialog);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        shown = dialog;
        const QList<QWidget*> rows = dialog->rows();
        highlight = [rows](int index) {
            rows.at(index)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(rows.at(index)->hasFocus());
        };
        row = QRect(rows.at(1)->mapTo(dialog, QPoint(0, 0)), rows.at(1)->size());
    }
    // The part of the row that shows.
    row &= shown->rect();
    QVERIFY(!row.isEmpty());
    // As much of the rows around and of the list's edge as there is, up to 4 pixels.
    const QMargins outside(std::min(4, row.left()), std::min(4, row.top()),
        std::clamp(shown->width() - 1 - row.right(), 0, 4), std::clamp(shown->height() - 1 - row.bottom(), 0, 4));
    const QRect area = row.marginsAdded(outside);
    highlight(texts.size() - 1);
    QTest::qWait(20);
    const QImage plain = shown->grab(area).toImage();
    highlight(1);
    QTest::qWait(20);
    const QImage marked = shown->grab(area).toImage();
    // The rows around: the row's own colour while not highlighted, just inside its top edge.
    const QColor rows = plain.pixelColor(plain.width() / 3, outside.top() + 1);
    const QString fault = thinSides(plain, marked, outside, rows);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The text on the row: some of its pixels stand 4.5:1 apart from the colour that most of the
    // row shows.
    const QImage inner = marked.copy(QRect(QPoint(outside.left(), outside.top()), row.size()).adjusted(4, 2, -4, -2));
    const QColor fill = QColor::fromRgb(focus_walk::groundOf(inner));
    double strongest = 0;
    for (int y = 0; y < inner.height(); ++y) {
        for (int x = 0; x < inner.width(); ++x)
            strongest = std::max(strongest, contrast(inner.pixelColor(x, y), fill));
    }
    QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("text at %1:1 on %2").arg(strongest, 0, 'f', 2).arg(fill.name())));
    if (menu)
        menu->close();
    app->setStyleSheet(QString());
}

QTEST_MAIN(TestUiTheme)
#include "test_ui_theme.moc"
