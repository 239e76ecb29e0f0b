// Where the keyboard stays around the shell: a shell shown by a long stretch of work on a slow
// machine hands it to a control before anything else runs, the rail's widening arrow keeps it when
// pressed by a key, and a closed menu or pick list tells a screen reader where it is again.

#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "screens/sales/input_bill.h"
#include "support/demo_shop_window.h"
#include "support/focus_walk.h"
#include "support/screen_reader_told.h"
#include "support/sim_harness.h"
#include "utils/navigator.h"
#include "widgets/navigation_rail.h"
#include "widgets/viewers/viewer_menus.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// What a screen reader is told, in order: focus events as "Focus <widget>", the end of a menu
// as "PopupMenuEnd".
QStringList told()
{
    QStringList events;
    for (const screen_reader::Told& event : std::as_const(screen_reader::told())) {
        if (event.type == QAccessible::Focus)
            events << QStringLiteral("Focus ") + focus_walk::describe(qobject_cast<QWidget*>(event.object.data()));
        else if (event.type == QAccessible::PopupMenuEnd)
            events << QStringLiteral("PopupMenuEnd");
    }
    return events;
}

// A window of pages as the application's, shown and active.
std::unique_ptr<Navigator> shownNavigator()
{
    auto navigator = std::make_unique<Navigator>();
    navigator->resize(600, 400);
    navigator->show();
    if (!QTest::qWaitForWindowExposed(navigator.get()))
        qWarning("the navigator was not exposed");
    QApplication::setActiveWindow(navigator.get());
    return navigator;
}

QToolButton* railArrow(QWidget* window)
{
    for (auto* arrow : window->findChildren<QToolButton*>(QStringLiteral("railExtendArrow"))) {
        if (arrow->isVisible())
            return arrow;
    }
    return nullptr;
}

} // namespace

class TestUiShellFocus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void slowShellHandsTheKeyboardOnFirst();
    void railArrowKeepsTheKeyboard_data();
    void railArrowKeepsTheKeyboard();
    void closedPopupAnnouncesTheControl_data();
    void closedPopupAnnouncesTheControl();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiShellFocus::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
}

// On a slow machine the shell is made inside one long stretch of posted work (the loader's answer
// arrives, the shell is pushed and built), which focuses it as a whole. Qt sends what is posted
// meanwhile only on its next round, and may run the timers that fell due meanwhile first (a key's
// repeat, a check that things settled): the keyboard is on the shell's control before any timer
// started after the shell took it. Animation frames keep timers falling due, as on the loader.
void TestUiShellFocus::slowShellHandsTheKeyboardOnFirst()
{
    const std::unique_ptr<Navigator> navigator = shownNavigator();
    auto* login = new QPushButton(QStringLiteral("Пријава"));
    navigator->push(login);
    QTRY_COMPARE(QApplication::focusWidget(), login);

    QTimer frames;
    frames.setInterval(0);
    frames.start();
    QTimer later;
    later.setSingleShot(true);
    later.setInterval(0);
    bool posted = false;
    bool before = false;
    QPointer<QWidget> seen;
    QPointer<QWidget> sale;
    connect(&later, &QTimer::timeout, this, [&] {
        before = !posted;
        seen = QApplication::focusWidget();
    });
    QObject stretch;
    QMetaObject::invokeMethod(
        &stretch,
        [&] {
            auto* shell = new QWidget;
            shell->setObjectName(QStringLiteral("slowShell"));
            shell->setFocusPolicy(Qt::ClickFocus);
            sale = new QPushButton(QStringLiteral("Продаја"), shell);
            navigator->pushReplacement(shell);
            QMetaObject::invokeMethod(&stretch, [&posted] { posted = true; }, Qt::QueuedConnection);
            later.start();
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(!later.isActive() && posted);
    QVERIFY2(before, "the timer ran after the work posted with it: nothing was overtaken");
    QVERIFY2(seen && seen == sale, qPrintable(QStringLiteral("the keyboard rested on ") + focus_walk::describe(seen)));
}

void TestUiShellFocus::railArrowKeepsTheKeyboard_data()
{
    QTest::addColumn<int>("width");
    for (const int width : { 1280, 1400 })
        QTest::addRow("%d", width) << width;
}

// Space on the rail's widening arrow widens the rail, and again narrows it; each time the rail's
// end is made anew, and the keyboard stays on its arrow, so that the next Space presses it again.
void TestUiShellFocus::railArrowKeepsTheKeyboard()
{
    QFETCH(int, width);
    DemoShopWindow road(*m_sim, width, 800);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1234"));
    QVERIFY(bill);
    // The home screen has put the keyboard in its code field.
    QTRY_VERIFY(bill->isAncestorOf(QApplication::focusWidget()));
    auto* rail = road.waitForShown<NavigationRail>();
    QVERIFY(rail);
    QToolButton* arrow = nullptr;
    QTRY_VERIFY((arrow = railArrow(road.window.get())));
    arrow->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), arrow);
    for (const bool widened : { true, false }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(rail->isExtended(), widened);
        QTest::qWait(50);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused && focused->objectName() == QLatin1String("railExtendArrow") && focused->isVisible(),
            qPrintable(QStringLiteral("the keyboard went to ") + focus_walk::describe(focused)));
    }
}

void TestUiShellFocus::closedPopupAnnouncesTheControl_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addRow("menu by Return") << QStringLiteral("actionsMenu");
    QTest::addRow("pick list by Alt+Down") << QStringLiteral("pickList");
}

// Escape closes a menu or pick list and the keyboard is back on the control it dropped from: a
// screen reader is told so, once, and last.
void TestUiShellFocus::closedPopupAnnouncesTheControl()
{
    QFETCH(QString, opener);
    const std::unique_ptr<Navigator> navigator = shownNavigator();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(makeActionsMenuButton({ { { QStringLiteral("one"), QStringLiteral("Једна") } },
                                                { { QStringLiteral("two"), QStringLiteral("Друга") } } },
        {}, page));
    auto* pick = new QComboBox(page);
    pick->setObjectName(QStringLiteral("pickList"));
    pick->setAccessibleName(QStringLiteral("Парност"));
    pick->addItems({ QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even") });
    layout->addWidget(pick);
    navigator->push(page);
    auto* control = page->findChild<QWidget*>(opener);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);

    const screen_reader::Recorder recorder;
    QVERIFY2(recorder.listening(), "Qt's accessibility could not be switched on");
    if (opener == QLatin1String("pickList"))
        QTest::keyClick(control, Qt::Key_Down, Qt::AltModifier);
    else
        QTest::keyClick(control, Qt::Key_Return);
    QWidget* popup = nullptr;
    QTRY_VERIFY((popup = QApplication::activePopupWidget()));
    screen_reader::told().clear();
    // To the pop-up, which holds the keys while it is open.
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::qWait(50);
    // The window's own: the offscreen platform may leave the closed pop-up as the active window,
    // which a real one does not.
    QCOMPARE(navigator->focusWidget(), control);
    // Once, after the menu said it closed.
    const QString focus = QStringLiteral("Focus ") + focus_walk::describe(control);
    QCOMPARE(told().filter(QStringLiteral("Focus ")), QStringList { focus });
    QVERIFY2(told().indexOf(QStringLiteral("PopupMenuEnd")) < told().indexOf(focus), qPrintable(told().join(", ")));
}

QTEST_MAIN(TestUiShellFocus)
#include "test_ui_shell_focus.moc"
