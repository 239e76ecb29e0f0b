// The main screens at 450, 900 and 1400 pixels wide in Serbian Cyrillic, the longest texts: no
// text is cut, no badge hides its icon, and the pictures land in screenshots/shell/widths beside
// the test executables for people to look at.
#include "shell_fixture.h"

#include "layouts/flexible_layout.h"
#include "layouts/home_layout.h"
#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "localization/theme_applier.h"
#include "screens/card_pin/card_pin.h"
#include "screens/info/general_info.h"
#include "screens/info/info_screen.h"
#include "screens/login/login.h"
#include "screens/screen_routes.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "support/layout_checks.h"
#include "utils/builders.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/ws_utils.h"
#include "widgets/alert_dialog.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <memory>
#include <optional>

namespace {

// Drives the main window against a simulated server and checks its screens row by row. For each
// data row init builds a fresh fixture, locale and cashier; screens then pushes status frames,
// shows the window, hands control to one of the open helpers, saves a picture and runs the layout
// checks. The helpers share m_window and m_fixture and report through failed checks, so their
// caller asks for a failure before it goes on. A second test walks the Tab order at 1400 pixels
// and reads the focus ring from pixels. Cleanup takes the window down before the fixture it talks
// to.
const QString kLongName = QStringLiteral("Јелена Милошевић-Станковановић");

// Asked for again with each picture: mkpath succeeds when the directory exists. Its result is not
// looked at, so a directory that can't be made shows up as a failed save in the caller.
QString widthsDir()
{
    const QString dir = shellScreenshotDir() + QStringLiteral("/widths");
    QDir().mkpath(dir);
    return dir;
}

// The window with the open popups drawn over it where they stand, as a person sees it.
QImage grabWithPopups(QWidget* window)
{
    // A popup is a top-level window of its own, so grabbing the main window leaves it out. The
    // loop below adds the login screen's open list to the picture.
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !(top->windowFlags() & Qt::Popup))
            continue;
        // The popup's corner goes through screen coordinates into the window's own, in which the
        // painter draws: a popup at screen (300, 200) over a window at (100, 50) lands at (200,
        // 150).
        painter.drawPixmap(window->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), top->grab());
    }
    return image;
}

// Gives one cashier record for the simulated users answer. The id also decides the admin flag: 1
// is an admin, 2 and 3 in openLogin are not.
Json cashierJson(const QString& name, const char* pin, int id)
{
    return Json { { "id", id }, { "pin", pin }, { "name", name.toStdString() }, { "isAdmin", id == 1 },
        { "accessRights", nullptr } };
}

} // namespace

class TestUiShellWidths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void screens_data();
    void screens();
    void focusShowsOnEveryControl();

private:
    // A failed QVERIFY returns only from the helper it stands in, so whoever calls one of these
    // has to check currentTestFailed afterwards.
    void openLogin();
    void openShell(int menu);
    void openAlert();
    void openCardPinInformation();

    // Members are destroyed in reverse order, window, localization, fixture, which is the order
    // cleanup uses. Keep the fixture first when adding members.
    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<Localization> m_localization;
    std::unique_ptr<MainWindow> m_window;
};

void TestUiShellWidths::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    Env::loadText("SN=SIM-0001\n");
    DataService::instance().mwApiUrl = m_fixture->sim().baseUrl();
    // These two hold static state that outlives a fixture, so it is reset for each row, before a
    // screen can ask for it.
    PosMwUtils::resetCachedStatus();
    LpfrUtils::resetApiUrl();
    // Two seconds: the argument is in milliseconds although the function's name speaks of seconds.
    HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2000));
    registerScreenRoutes();
    std::optional<AppLocale> serbian;
    for (const auto& [key, locale] : kSupportedLocales()) {
        if (locale.tag() == QLatin1String("sr-RS"))
            serbian = locale;
    }
    // Stops here if the supported list has no sr-RS; the dereference of an empty optional below
    // would be undefined behaviour.
    QVERIFY(serbian);
    m_localization = std::make_unique<Localization>();
    m_localization->setLocale(*serbian);
    ShellFixture::loginCashier({ "invoice", "transactions", "reports", "info", "settings" }, true);
    DataService::instance().cashier->name = kLongName;
    DataService::instance().deviceData = Json { { "posId", "ESIR-SIM/2.4.1" }, { "branch", "main" } };
}

void TestUiShellWidths::cleanup()
{
    // The window goes first, while the locale and the simulator its screens use still stand. The
    // static navigator root pointed into that window, so it is cleared next.
    m_window.reset();
    Navigator::setRoot(nullptr);
    // Requests that closed screens started land here rather than in the next row.
    QTest::qWait(200);
    m_localization.reset();
    m_fixture.reset();
    Env::clear();
}

void TestUiShellWidths::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    // Five screens at three widths give 15 rows, named like "login 450". The names must match the
    // comparisons in screens(): one that matches no branch there falls to the last else and opens
    // the card PIN page.
    for (const char* screen : { "login", "home", "info", "alert", "cardPinInformation" }) {
        for (const int width : { 450, 900, 1400 })
            QTest::addRow("%s %d", screen, width) << QString::fromLatin1(screen) << width;
    }
    // The rail widens only on the large layout.
    QTest::addRow("widened rail 1400") << QStringLiteral("widenedRail") << 1400;
}

void TestUiShellWidths::screens()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    // Badges with their widest texts: "10+" at home, "1" on transactions, "9+" on info.
    QVERIFY(m_fixture->pushStatus(QStringLiteral("AlertsUpdate"),
        Json::parse(R"({"criticals": ["secureElementNotAvailable"], "warnings": [1500, 1300, 1400, 1100, 1500, 1300],
                        "informations": ["0210", "0220", "0100", "0000", "0210"]})")));
    QVERIFY(m_fixture->pushStatus(QStringLiteral("TaxCoreQueueSizeUpdate"), Json("12")));
    QVERIFY(m_fixture->pushStatus(
        QStringLiteral("EFakturaUpdate"), Json { { "purchaseInvoicesUnreadCount", 1 } }));
    // This frame was pushed last, so its arrival stands for the two before it, and the window is
    // built with the counts in place.
    QTRY_COMPARE(WsUtils::instance().values().purchaseInvoicesUnreadCount, 1);

    m_window = std::make_unique<MainWindow>();
    Navigator::setRoot(m_window->navigator());
    m_window->resize(width, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    if (screen == QLatin1String("login"))
        openLogin();
    else if (screen == QLatin1String("home"))
        openShell(0);
    else if (screen == QLatin1String("widenedRail")) {
        openShell(1);
        auto* arrow = m_window->findChild<QToolButton*>(QStringLiteral("railExtendArrow"));
        QVERIFY(arrow);
        arrow->click();
        QTRY_VERIFY(m_window->findChild<HomeLayout*>()->flexibleLayout()->isExtended());
    }
    else if (screen == QLatin1String("info"))
        openShell(3);
    else if (screen == QLatin1String("alert"))
        openAlert();
    else
        openCardPinInformation();
    // The helper may have left early on a failed check; without this the row would go on to a
    // picture of a half-opened screen.
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(100);

    const QImage picture = grabWithPopups(m_window.get());
    // Gives names such as home_450.png. It is saved before the layout checks, so a row that fails
    // them still leaves its picture.
    QVERIFY(picture.save(QStringLiteral("%1/%2_%3.png").arg(widthsDir(), screen).arg(width)));
    const QString problems = layout_checks::problems(m_window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestUiShellWidths::openLogin()
{
    // failNext sets the answer to the next users request; with status 200 it is a success that
    // carries these three cashiers. It has to be in place before the login page opens and asks.
    m_fixture->sim().failNext(QStringLiteral("users"), 200,
        Json::array({ cashierJson(QStringLiteral("Ана"), "1234", 1), cashierJson(kLongName, "1111", 2),
            cashierJson(QStringLiteral("Бојан"), "2222", 3) }));
    QVERIFY(m_window->navigator()->pushNamed(QStringLiteral("login")));
    auto* login = qobject_cast<Login*>(m_window->navigator()->currentPage());
    QVERIFY(login);
    QTRY_VERIFY(login->cashiersLoaded());
    QComboBox* chooser = login->chooser();
    QTRY_VERIFY(chooser->isVisible());
    chooser->showPopup();
    QWidget* popup = chooser->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // The open list shows every name whole, however narrow the field.
    const int needed = chooser->view()->sizeHintForColumn(0);
    QVERIFY2(chooser->view()->viewport()->width() >= needed,
        qPrintable(QStringLiteral("list %1 wide for a name of %2").arg(chooser->view()->viewport()->width()).arg(needed)));
    // ... and stays inside the window.
    const QRect list(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const QRect window(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    // Only the horizontal span counts, as the tested rectangle takes the window's top and a height
    // of 1. With a window covering 100 to 549, a list 300 wide passes at 120 (up to 419) and fails
    // at 300 (up to 599).
    QVERIFY2(window.contains(QRect(list.left(), window.top(), list.width(), 1)),
        qPrintable(QStringLiteral("list from %1 to %2").arg(list.left()).arg(list.right())));
}

void TestUiShellWidths::openShell(int menu)
{
    auto* shell = new HomeLayout(menu);
    m_window->navigator()->push(shell);
    QTRY_VERIFY(shell->flexibleLayout());
    if (menu != 3)
        return;
    // The info screen has read what it shows: on the wide layout the panel stands in the pane.
    Info* info = nullptr;
    // The assignment is repeated on each try, so info ends up at the screen once it exists.
    QTRY_VERIFY((info = m_window->findChild<Info*>()) != nullptr);
    const auto panelShown = [this] {
        for (GeneralInfo* panel : m_window->findChildren<GeneralInfo*>()) {
            if (panel->isVisible() && panel->data().settings)
                return true;
        }
        return false;
    };
    if (AdaptiveLayoutRoute::instance().isLarge())
        QTRY_VERIFY(panelShown());
    else
        QTRY_VERIFY(info->generalInfo() && info->state().settings);
}

void TestUiShellWidths::openAlert()
{
    m_window->navigator()->push(new QWidget);
    AlertOptions options;
    options.title = translate(QStringLiteral("error"));
    options.details = QStringLiteral("Timeout: посредник није одговорио за 60 секунди (POST /api/invoices)");
    auto task = showAlertDialog(translate(QStringLiteral("wrongPIN")) + QLatin1Char(' ')
            + translate(QStringLiteral("sharedPIN")) + QLatin1Char(' ') + translate(QStringLiteral("sharedPIN")),
        options);
    AlertDialog* alert = nullptr;
    QTRY_VERIFY((alert = m_window->findChild<AlertDialog*>()) != nullptr);
    QTest::qWait(50);
    // The message and the grey details show whole, without scrolling, while the window has room.
    auto* body = alert->findChild<QScrollArea*>(QStringLiteral("dialogBody"));
    QVERIFY(body);
    // A maximum of 0 means that the content fits: 300 pixels of text in a 260 pixel viewport would
    // give 40.
    QCOMPARE(body->verticalScrollBar()->maximum(), 0);
    alert->okButton()->click();
    // The first dialog must be gone before the second is asked for, or the last wait would find
    // the old one and pass at once.
    QTRY_VERIFY(!m_window->findChild<AlertDialog*>());
    // Shown again for the picture.
    auto again = showAlertDialog(translate(QStringLiteral("wrongPIN")) + QLatin1Char(' ')
            + translate(QStringLiteral("sharedPIN")) + QLatin1Char(' ') + translate(QStringLiteral("sharedPIN")),
        options);
    QTRY_VERIFY(m_window->findChild<AlertDialog*>());
}

void TestUiShellWidths::openCardPinInformation()
{
    QVERIFY(m_fixture->sim().setModes(Json { { "pinRequired", true } }));
    QVERIFY(m_window->navigator()->pushNamed(QStringLiteral("cardPin")));
    auto* cardPin = qobject_cast<CardPin*>(m_window->navigator()->currentPage());
    QVERIFY(cardPin);
    QTRY_VERIFY(cardPin->dataLoaded());
    cardPin->headerButton()->click();
    YesNoDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<YesNoDialog*>()) != nullptr);
    QTest::qWait(50);
    // The card paints its own background: its text never stands on the dimmed keypad.
    const QImage image = m_window->grab().toImage();
    // A point in the middle across and 3 pixels under the top edge, on the card but clear of its
    // corners, mapped to the window because the image shows the whole window.
    const QPoint inside = dialog->mapTo(m_window.get(), QPoint(dialog->width() / 2, 3));
    QCOMPARE(image.pixelColor(inside).rgb(), theme_applier::activeTheme().cardColor.rgb());
    QVERIFY(dialog->confirmButton()->hasFocus());
    QCOMPARE(dialog->confirmButton()->size(), QSize(220, 30));
}

void TestUiShellWidths::focusShowsOnEveryControl()
{
    m_window = std::make_unique<MainWindow>();
    Navigator::setRoot(m_window->navigator());
    m_window->resize(1400, 800);
    m_window->show();
    // QApplication::focusWidget() gives null while no window of the application is active, and the
    // walk depends on it.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* shell = new HomeLayout(0);
    m_window->navigator()->push(shell);
    QTRY_VERIFY(shell->flexibleLayout());
    // Every status frame builds the rail anew. The shell asks for the alerts and the queue a second
    // after it shows: the walk starts once their answers are in, which a frame of the test's own,
    // pushed after them on the same channel, shows when it arrives.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->sim().webSocketFramesReceived().join(QString()).contains(
                                 QStringLiteral("GetEfiQueueSize")),
        15000);
    QVERIFY(m_fixture->pushStatus(QStringLiteral("AmountSumUpdate"), Json("4321.5")));
    // 4321.5 has an exact binary form, so plain equality holds after the trip as text.
    QTRY_VERIFY_WITH_TIMEOUT(WsUtils::instance().values().secureElementAmountSum == 4321.5, 15000);

    // Tab walks the rail from the top, then on; every control it reaches wears the ring.
    const QColor ring = theme_applier::activeTheme().colorScheme.primary;
    QStringList visited;
    // Buttons are told apart by pointer, as several share an object name: the five destinations
    // are all railDestination.
    QList<QWidget*> seen;
    m_window->navigator()->currentPage()->setFocus();
    // Tab goes round in a circle, so the walk is bounded by a number of steps. Stops that are not
    // tool buttons, and buttons met before, are passed over.
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_Tab);
        // The pointer turns null if the button is deleted while the wait below runs events, which
        // the check after it reports in place of a crash.
        QPointer<QToolButton> button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        if (!button || seen.contains(button))
            continue;
        seen << button;
        visited << button->objectName();
        QTest::qWait(10);
        QVERIFY2(button, "the focused button went while the walk went on");
        const QImage image = button->grab().toImage();
        // Samples the middle of the left edge, then of the top edge: (0, 24) and (24, 0) on a
        // button of 48 by 48.
        QCOMPARE(image.pixelColor(0, image.height() / 2).rgb(), ring.rgb());
        QCOMPARE(image.pixelColor(image.width() / 2, 0).rgb(), ring.rgb());
    }
    QVERIFY(m_window->grab().save(widthsDir() + QStringLiteral("/focus_1400.png")));
    // The five destinations in reading order, the rail's arrow, then on to the help icon.
    QVERIFY2(visited.size() >= 7, qPrintable(visited.join(QLatin1Char(' '))));
    QCOMPARE(visited.mid(0, 5), QStringList(5, QStringLiteral("railDestination")));
    QCOMPARE(visited.value(5), QStringLiteral("railExtendArrow"));
    QVERIFY(visited.contains(QStringLiteral("helpIcon")));
}

QTEST_MAIN(TestUiShellWidths)
#include "test_ui_shell_widths.moc"
