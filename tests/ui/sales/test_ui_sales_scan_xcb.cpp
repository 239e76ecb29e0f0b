// A barcode scanned straight after the Escape that closes a dialog or menu of the sale screen, by
// keys from a real X server: the layer may still be on its way out when the first digits come, and
// none of them may be lost on it. Only a real server delivers keys while the application is busy
// closing; the suite runs under Xvfb on the xcb platform (see tests.cmake) and skips elsewhere.
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "sales_road.h"
#include "support/sim_harness.h"
#include "support/x_tools.h"
#include "utils/navigator.h"
#include "widgets/navigation_rail.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <memory>

using sales_road::addBurek;
using sales_road::openTill;
using sales_road::setUpTill;
using sales_road::shownNamed;

namespace {

const QString kScanned = QStringLiteral("8600000079192");

// How many of the scanned article the bill holds.
double scannedOnBill()
{
    for (const Item& line : DataService::instance().invoice.items) {
        if (line.gtin == std::optional(kScanned))
            return line.quantity;
    }
    return 0;
}

} // namespace

class TestUiSalesScanXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void scanRightAfterEscape_data();
    void scanRightAfterEscape();
    void scanSentToAMenuThatClosedBeforeItCame_data();
    void scanSentToAMenuThatClosedBeforeItCame();
    void railArrowTapLeavesTheKeyboardInTheCodeField();

private:
    // The till open with a line on the bill, the X server's keyboard on its window; null when not.
    InputBill* tillWithAKeyboard(DemoShopWindow& road);
    // Keys from the X server, as the keyboard and the reader send them.
    bool keys(const QStringList& arguments) { return esir_test::runTool(m_xdotool, arguments).has_value(); }

    QString m_xdotool;
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiSalesScanXcb::initTestCase()
{
    QString skip;
    m_xdotool = esir_test::xdotoolOnRealX(skip);
    if (m_xdotool.isEmpty())
        QSKIP(qPrintable(skip));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

void TestUiSalesScanXcb::cleanupTestCase()
{
    m_sim.reset();
}

InputBill* TestUiSalesScanXcb::tillWithAKeyboard(DemoShopWindow& road)
{
    InputBill* bill = openTill(road);
    QWidget* window = road.window.get();
    if (!bill || !keys({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId()) }))
        return nullptr;
    return QTest::qWaitForWindowActive(window) && addBurek(window) ? bill : nullptr;
}

void TestUiSalesScanXcb::scanRightAfterEscape_data()
{
    // opener: the control that opens the layer by Return; entry: the entry of its pop-up menu that
    // opens the dialog, none when Escape closes the menu itself.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("entry");
    QTest::newRow("payment") << QStringLiteral("shortcutOthers") << QString();
    QTest::newRow("bill line") << QStringLiteral("invoiceTableView") << QString();
    QTest::newRow("clearing the bill") << QStringLiteral("clearInvoice") << QString();
    QTest::newRow("details menu") << QStringLiteral("detailsMenu") << QString();
    QTest::newRow("invoice details") << QStringLiteral("detailsMenu") << QStringLiteral("invoiceDetails");
    QTest::newRow("final invoice") << QStringLiteral("detailsMenu") << QStringLiteral("finalInvoice");
    QTest::newRow("bill discount") << QStringLiteral("detailsMenu") << QStringLiteral("discount");
    QTest::newRow("order") << QStringLiteral("detailsMenu") << QStringLiteral("order");
    QTest::newRow("sending options") << QStringLiteral("printMenuButton") << QString();
    QTest::newRow("e-mail") << QStringLiteral("printMenuButton") << QStringLiteral("sendOptionEmail");
}

// Each time the layer opens by keys, and one run of the tool sends Escape, then 30 ms later the
// reader's digits (2 ms apart) and its Enter: the article goes on the bill, and the code field is
// empty and has the keyboard again. A few rounds, busy and idle, as the race does not show every time.
void TestUiSalesScanXcb::scanRightAfterEscape()
{
    QFETCH(QString, opener);
    QFETCH(QString, entry);
    DemoShopWindow road(*m_sim, 1280, 800, setUpTill);
    InputBill* bill = tillWithAKeyboard(road);
    QVERIFY(bill);
    QWidget* window = road.window.get();
    Navigator* navigator = road.window->navigator();
    QLineEdit* code = bill->codeInput()->lineEdit();

    const bool menuOnly = entry.isEmpty() && (opener == QLatin1String("detailsMenu") || opener == QLatin1String("printMenuButton"));
    for (int round = 1; round <= 4; ++round) {
        QWidget* control = shownNamed(window, opener);
        QVERIFY2(control, qPrintable(opener));
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QVERIFY(keys({ QStringLiteral("key"), QStringLiteral("Return") }));
        if (menuOnly || !entry.isEmpty()) {
            QMenu* menu = nullptr;
            QVERIFY(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
            if (!entry.isEmpty()) {
                QAction* action = menu->findChild<QAction*>(entry);
                QVERIFY2(action, qPrintable(entry));
                menu->setActiveAction(action);
                QVERIFY(keys({ QStringLiteral("key"), QStringLiteral("Return") }));
            }
        }
        if (!menuOnly) {
            // The dialog has the keyboard in one of its own controls.
            QTRY_COMPARE(navigator->overlayCount(), 1);
            QTRY_VERIFY(navigator->overlays().constLast()->isAncestorOf(QApplication::focusWidget()));
        }

        const double before = scannedOnBill();
        QStringList scan { QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("sleep"), QStringLiteral("0.03"),
            QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("2") };
        for (const QChar digit : kScanned)
            scan << QString(digit);
        scan << QStringLiteral("Return");
        // Every other round the application is busy while the keys come (the tool is waited for
        // without taking events), so that they all reach it at once, the Escape first.
        if (round % 2 == 1)
            QCOMPARE(QProcess::execute(m_xdotool, scan), 0);
        else
            QVERIFY(keys(scan));
        const bool added = QTest::qWaitFor([&] { return scannedOnBill() == before + 1; }, 10000);
        const QWidget* holder = QApplication::focusWidget();
        QVERIFY2(added,
            qPrintable(QStringLiteral("round %1: the code field holds \"%2\", the keyboard is on %3 \"%4\"")
                           .arg(round)
                           .arg(code->text(), holder ? QString::fromLatin1(holder->metaObject()->className()) : QString(),
                               holder ? holder->objectName() : QString())));
        QTRY_VERIFY(code->text().isEmpty());
        QCOMPARE(navigator->overlayCount(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(code));
    }
}

void TestUiSalesScanXcb::scanSentToAMenuThatClosedBeforeItCame_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("details menu") << QStringLiteral("detailsMenu");
    QTest::newRow("sending options") << QStringLiteral("printMenuButton");
}

// The reader's keys reach the X server while a menu still has the keyboard, so the server sends
// them to the menu's window; the menu closes by Escape before the application reads them, and its
// window goes with it. None of the keys may be lost: the article goes on the bill. The race that
// the test above meets only now and then, under load, made certain.
void TestUiSalesScanXcb::scanSentToAMenuThatClosedBeforeItCame()
{
    QFETCH(QString, opener);
    DemoShopWindow road(*m_sim, 1280, 800, setUpTill);
    InputBill* bill = tillWithAKeyboard(road);
    QVERIFY(bill);
    QWidget* window = road.window.get();
    esir_test::XKeyboard keyboard;
    QVERIFY2(keyboard.isReady(), qPrintable(keyboard.why()));

    QWidget* control = shownNamed(window, opener);
    QVERIFY2(control, qPrintable(opener));
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    QVERIFY(keyboard.click(Qt::Key_Return));
    QMenu* menu = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));

    QList<Qt::Key> reader;
    for (const QChar digit : kScanned)
        reader << Qt::Key(digit.unicode());
    reader << Qt::Key_Return;
    const double before = scannedOnBill();
    QVERIFY(keyboard.sendUnread(reader));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());

    QLineEdit* code = bill->codeInput()->lineEdit();
    QVERIFY2(QTest::qWaitFor([&] { return scannedOnBill() == before + 1; }, 10000),
        qPrintable(QStringLiteral("the code field holds \"%1\"").arg(code->text())));
    QTRY_VERIFY(code->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(code));
}

// A tap on the rail's arrow widens the rail, and a second one soon after (as quick as a double
// click) narrows it; neither takes the keyboard, which stays in the code field. The tap makes the
// rail's end, the arrow with it, anew, and the second tap reaches the arrow as a double click.
void TestUiSalesScanXcb::railArrowTapLeavesTheKeyboardInTheCodeField()
{
    DemoShopWindow road(*m_sim, 1280, 800, setUpTill);
    InputBill* bill = tillWithAKeyboard(road);
    QVERIFY(bill);
    QWidget* code = bill->codeInput()->lineEdit();
    QTRY_COMPARE(QApplication::focusWidget(), code);
    auto* rail = road.waitForShown<NavigationRail>();
    QVERIFY(rail);
    for (const bool widened : { true, false }) {
        QToolButton* arrow = nullptr;
        QTRY_VERIFY((arrow = qobject_cast<QToolButton*>(shownNamed(road.window.get(), QStringLiteral("railExtendArrow")))));
        const QPoint at = arrow->mapToGlobal(arrow->rect().center());
        QVERIFY(keys({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1") }));
        QTRY_COMPARE(rail->isExtended(), widened);
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), code);
    }
}

QTEST_MAIN(TestUiSalesScanXcb)
#include "test_ui_sales_scan_xcb.moc"
