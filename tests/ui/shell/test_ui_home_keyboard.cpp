// The main navigation at the keyboard: from the home screen's first focus, Tab and Shift+Tab reach
// the rail or the bottom bar within a few presses at every width, the entry wears the focus ring,
// and Enter on the settings entry opens the settings, so that a cashier needs no mouse to leave
// the sale.

#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "localization/json_translator.h"
#include "localization/theme_applier.h"
#include "screens/sales/input_bill.h"
#include "services/translator.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/sim_harness.h"
#include "utils/first_start_preferences.h"
#include "utils/large_route.h"
#include "utils/ws_utils.h"
#include "widgets/home/main_input.h"
#include "widgets/main_navigation_bar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Presses of Tab allowed from the entry field to the navigation: the body's controls in screen
// order lie between (at most 13 on the demo shop's home screen).
constexpr int kMaxPresses = 15;

QString homeKeyboardShotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/shell/keyboard");
    QDir().mkpath(dir);
    return dir;
}

// The five entries of the navigation that shows: the rail's destinations, or the bottom bar's items.
QList<QToolButton*> navigationEntries(QWidget* window)
{
    QList<QToolButton*> entries;
    for (auto* button : window->findChildren<QToolButton*>()) {
        const QString name = button->objectName();
        if (button->isVisible()
            && (name == QLatin1String("railDestination") || name == QLatin1String("mainNavigationItem")))
            entries << button;
    }
    std::sort(entries.begin(), entries.end(), [window](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(window, QPoint(0, 0));
        const QPoint pb = b->mapTo(window, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return entries;
}

QString focusName(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<none>");
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w == widget ? w->objectName()
                               : w->objectName() + QLatin1Char('/') + QString::fromLatin1(widget->metaObject()->className());
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

void pressTab(bool backwards)
{
    QWidget* target = QApplication::focusWidget();
    if (backwards)
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(target, Qt::Key_Tab);
}

} // namespace

class TestUiHomeKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tabReachesTheNavigation_data();
    void tabReachesTheNavigation();
    void shellKeepsTheFocusWhenAStatusArrives_data();
    void shellKeepsTheFocusWhenAStatusArrives();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiHomeKeyboard::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    // As on a platform whose Tab skips the icon buttons; the application's key handling puts them
    // back in the chain.
    QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusTextControls);
    keyboard::install();
}

void TestUiHomeKeyboard::tabReachesTheNavigation_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("backwards");
    for (const int width : { 450, 900, 1400 }) {
        QTest::addRow("%d Tab", width) << width << false;
        QTest::addRow("%d Shift+Tab", width) << width << true;
    }
}

void TestUiHomeKeyboard::tabReachesTheNavigation()
{
    QFETCH(int, width);
    QFETCH(bool, backwards);
    DemoShopWindow road(*m_sim, width, 800, [] {
        // As the application starts: the wide home screen whose panels can be hidden.
        writeFirstStartPreferences(*DataService::instance().prefs, false);
        Translator::install(JsonTranslator::load(
            QStringLiteral(":/translations"), { QStringLiteral("sr"), {}, QStringLiteral("RS") }));
    });
    QPointer<InputBill> bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QWidget* window = road.window.get();
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    const QList<QToolButton*> entries = navigationEntries(window);
    QCOMPARE(entries.size(), 5);

    QStringList walk;
    QToolButton* reached = nullptr;
    for (int press = 0; press < kMaxPresses && !reached; ++press) {
        pressTab(backwards);
        QWidget* now = QApplication::focusWidget();
        walk << focusName(now);
        if (auto* button = qobject_cast<QToolButton*>(now); entries.contains(button))
            reached = button;
    }
    QVERIFY2(reached, qPrintable(walk.join(QStringLiteral(", "))));

    // The entry shows that it has the keyboard: a ring on its edge that stands 3:1 from the ground
    // (its colour is the theme's ring picker's, for the rail and the bottom bar alike).
    const QRgb ground = theme_applier::activeTheme().colorScheme.background.rgb();
    const QImage face = reached->grab().toImage();
    QVERIFY(focus_walk::contrast(face.pixelColor(face.width() / 2, 0).rgb(), ground) >= 3.0);
    QVERIFY(focus_walk::contrast(face.pixelColor(0, face.height() / 2).rgb(), ground) >= 3.0);
    QVERIFY(window->grab().save(homeKeyboardShotDir()
        + QStringLiteral("/navigation_focus_%1%2.png").arg(width).arg(backwards ? QStringLiteral("_back") : QString())));

    // On along the entries to the settings, and Enter (Space, going backwards) opens them.
    QToolButton* settings = entries.at(MyNavigation::kSettings);
    for (int press = 0; press < 2 * entries.size() && QApplication::focusWidget() != settings; ++press)
        pressTab(backwards);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(settings));
    QTest::keyClick(settings, backwards ? Qt::Key_Space : Qt::Key_Return);
    QTRY_COMPARE(AdaptiveLayoutRoute::instance().selectedMenu(), static_cast<int>(MyNavigation::kSettings));
    QTRY_VERIFY(!bill || !bill->isVisible());
}

void TestUiHomeKeyboard::shellKeepsTheFocusWhenAStatusArrives_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("rail entry") << QStringLiteral("railEntry");
    QTest::newRow("widening arrow") << QStringLiteral("railExtendArrow");
    QTest::newRow("pane close button") << QStringLiteral("paneClose");
}

// Every status frame redraws the shell: the control that has the keyboard there keeps it (the
// rail's entries and widening arrow, the wide pane's close button), so that a cashier walking it
// is not thrown out of it.
void TestUiHomeKeyboard::shellKeepsTheFocusWhenAStatusArrives()
{
    QFETCH(QString, control);
    DemoShopWindow road(*m_sim, 1400, 800);
    QPointer<InputBill> bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    QWidget* window = road.window.get();
    // The home screen has settled: the entry field has taken the keyboard and the channel is open.
    QTRY_COMPARE(QApplication::focusWidget(), bill->codeInput()->lineEdit());
    QTRY_VERIFY_WITH_TIMEOUT(WsUtils::instance().isConnected(), 15000);
    QPointer<QToolButton> focused;
    if (control == QLatin1String("railEntry")) {
        focused = navigationEntries(window).value(2);
    } else if (control == QLatin1String("paneClose")) {
        // The transactions keep the close button of their empty pane.
        QTest::mouseClick(navigationEntries(window).value(MyNavigation::kTransactions), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            (focused = window->findChild<QToolButton*>(control)) && focused->isVisible(), 15000);
    } else {
        focused = window->findChild<QToolButton*>(control);
    }
    QVERIFY(focused);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focused.data()));
    const double sum = WsUtils::instance().values().secureElementAmountSum + 7;
    m_sim->pushFrame(QStringLiteral("AmountSumUpdate"), mwsim::Json(QString::number(sum).toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(WsUtils::instance().values().secureElementAmountSum, sum, 15000);
    QVERIFY2(focused, "the control that had the keyboard was made anew");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focused.data()));
}

QTEST_MAIN(TestUiHomeKeyboard)
#include "test_ui_home_keyboard.moc"
