// The keyboard's ways in and out, found by pressing: the demo shop in Serbian Cyrillic, logged in
// as the administrator, at the narrow, the medium and the wide layout, on a real X server with the
// keys sent by the server (the suite runs under Xvfb, see tests.cmake, and the crawl skips
// elsewhere). From each main-menu screen every stop that Tab reaches is pressed; whatever opens
// must take the keyboard on a named control that shows its ring, close on Escape and give the
// keyboard back to the stop pressed, and is crawled the same way a level deeper; a menu's entry
// chosen by Return runs its action once and nothing beneath takes the key. Every pick list met is
// opened by Alt+Down after a field before it was typed in, moved by an arrow and closed by Escape:
// the list alone closes, nothing typed or chosen is lost, the keyboard is back on it; opened again,
// its item is taken by Return or keypad Enter, and the key does no more than the choice itself
// (what holds the list stays, nothing is saved or sent because of the key). The keyboard never
// rests on nothing or on a nameless frame. One press, one action: in every text field met, one
// Return and one keypad Enter send at most what the form's default button sends; at the medium
// layout the same keys are held down too (the server repeating them), and so is Escape on every
// pick list, menu, calendar editor and file dialog opened (not once more with a screen reader's
// client: the keys' table of test_ui_popup_keys_xcb holds them with one). After every layer
// closed, and after a key pressed in one window and let go in another, the next Return acts; a
// menu of choices keeps its choice on Return and takes the next on Down, Return. With a screen
// reader's client, after every choice the first control the reader is told of is the one where
// the keyboard rests. One run lists every fault it meets.
#include "keyboard/combo_wheel_focus.h"
#include "keyboard/keyboard.h"
#include "screens/help/help_navigation.h"
#include "screens/reports/reports_screen.h"
#include "support/focus_listener.h"
#include "support/keyboard_crawl.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>

namespace {

struct CrawledScreen {
    int menu;
    const char* title;
};

const CrawledScreen kCrawledScreens[] = {
    { MyNavigation::kHome, "Почетна" },
    { MyNavigation::kTransactions, "Трансакције" },
    { MyNavigation::kReports, "Извештаји" },
    { MyNavigation::kInfo, "Инфо" },
    { MyNavigation::kSettings, "Подешавања" },
};

// Levels of what opens that are crawled in turn: the screen's stops open the first, whose stops
// open the second, and so on; what the last level's stops open is checked, not crawled.
constexpr int kCrawlLevels = 3;
// Presses per screen: enough for every stop of the largest one, a bound for a screen that keeps
// showing new stops.
constexpr int kPressesPerScreen = 600;
// The width whose crawl also holds keys down: each costs about a second and a half (some six minutes
// a crawl), and what a held key does depends on the layers, not on the layout.
constexpr int kHeldKeysWidth = 900;

} // namespace

class TestUiKeyboardCrawl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void crawl_data();
    void crawl();
    void railToggleLeavesANamedControl_data();
    void railToggleLeavesANamedControl();

private:
    std::unique_ptr<SimHarness> m_sim;
    esir_test::FocusListener m_listener;
    bool m_listening = false;
    std::unique_ptr<focus_told::Watch> m_told;
};

void TestUiKeyboardCrawl::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    // Behind what the application does with the news of the keyboard: what a screen reader hears.
    m_told = std::make_unique<focus_told::Watch>();
    // What the application installs for every tool button and drop-down.
    keyboard::install();
    // The server repeats a held key only with its auto-repeat on.
    if (const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset")); !xset.isEmpty())
        (void)esir_test::runTool(xset, { QStringLiteral("r"), QStringLiteral("on") });
    // Nothing leaves the test: no browser for the help, no file dialog for a spreadsheet.
    setUrlLauncher([](QUrl) -> QCoro::Task<bool> { co_return false; });
    Reports::fileSaver() = [](QByteArray, QString) -> QCoro::Task<SaveOutcome> { co_return SaveOutcome {}; };
}

void TestUiKeyboardCrawl::crawl_data()
{
    QTest::addColumn<int>("width");
    // The narrow layout, the medium one (750 to 1020) and the wide one.
    for (const int width : { 450, 900, 1400 })
        QTest::addRow("%d", width) << width;
}

void TestUiKeyboardCrawl::crawl()
{
    QFETCH(int, width);
    focus_walk::WalkRoad road(*m_sim, width);
    keyboard_crawl::Crawler crawler(road, kCrawlLevels, kPressesPerScreen);
    if (!crawler.keysMissing().isEmpty())
        QSKIP(qPrintable(crawler.keysMissing()));
    crawler.holdKeys(width == kHeldKeysWidth && !esir_test::FocusListener::isWanted());
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    // Then the server's keyboard goes to the window, as a window manager would give it: the window
    // waits for the server with a page to hold the keyboard.
    road.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(road.window.get()));
    // A screen reader that comes while the application runs: its bridge then takes the keys
    // before any filter of the application and hands each on later.
    if (esir_test::FocusListener::isWanted() && !m_listening) {
        QString why;
        QVERIFY2((m_listening = m_listener.listen(why)), qPrintable(why));
    }
    // The keys the bridge still holds reach the window before it closes.
    const auto drain = qScopeGuard([this] {
        if (m_listening)
            (void)esir_test::FocusListener::waitForHeldKeys();
    });
    int openedInAll = 0;
    for (const CrawledScreen& screen : kCrawledScreens) {
        QElapsedTimer clock;
        clock.start();
        const QString title = QString::fromUtf8(screen.title);
        crawler.crawlScreen(screen.menu, title);
        const QStringList opened = crawler.openedPerScreen.value(title);
        const QStringList pickLists = crawler.pickListsPerScreen.value(title);
        const keyboard_crawl::Crawler::Choices choices = crawler.choicesPerScreen.value(title);
        openedInAll += int(opened.size());
        qInfo().noquote() << QStringLiteral("%1 %2: %3 opened; pick lists: %4 closed by Escape, %5 taken by Return, "
                                            "%6 by keypad Enter, %7 requests sent by those keys (%8 by the choices "
                                            "themselves); %9 menu entries chosen by Return; in %10 s")
                .arg(width)
                .arg(title)
                .arg(opened.size())
                .arg(choices.escaped)
                .arg(choices.byReturn)
                .arg(choices.byEnter)
                .arg(choices.requests)
                .arg(choices.ownRequests)
                .arg(choices.menuEntries)
                .arg(clock.elapsed() / 1000)
                         << (opened.isEmpty() ? QString() : QStringLiteral("\n  ") + opened.join(QStringLiteral("\n  ")))
                         << (pickLists.isEmpty() ? QString()
                                                 : QStringLiteral("\n  pick lists: ") + pickLists.join(QStringLiteral(", ")));
    }
    for (const QString& note : std::as_const(crawler.notes))
        qInfo().noquote() << "note:" << note;
    qInfo().noquote() << QStringLiteral("%1: %2 keys read from the server that their window did not take")
                             .arg(width)
                             .arg(crawler.keysUntaken());
    qInfo().noquote() << crawler.onePress.summary(width);
    qInfo().noquote() << crawler.nextPress.summary(width);
    // Each on its own line: a failure message is cut short, and the list is long. The ways out fail
    // the test: a trap (Escape does nothing where something opened), a keyboard on nothing, an
    // Escape on a pop-up that costs more than the pop-up, a pick list whose Escape loses anything
    // or leaves the keyboard elsewhere, a pick list's item taken by Return or keypad Enter that
    // acts on more than the box (what holds it closes, a request goes out, something opens), a
    // menu's entry chosen by Return that acts twice or on the stop or frame beneath, a key that
    // acts more than once (one press, one action), and a key that reached no window. The rest (where exactly the keyboard lands, rings, names of Qt's own
    // views) is listed to look at.
    QStringList traps;
    for (const QString& fault : std::as_const(crawler.faults)) {
        const bool trap = (fault.contains(QLatin1String(": Escape on ")) && fault.contains(QLatin1String(" does nothing"))
                              && !fault.contains(QLatin1String("(shown part)")))
            || fault.endsWith(QLatin1String("the keyboard rests on nothing"))
            || fault.contains(QLatin1String("(pop-up): Escape closes it and ")) || fault.contains(QLatin1String(" (pick list): "))
            || fault.contains(QLatin1String(" (menu entry): ")) || fault.contains(QLatin1String(" (one press): "))
            || fault.contains(QLatin1String(" (next press): ")) || fault.contains(QLatin1String(" (choice menu): "))
            || fault.contains(QLatin1String(" (told): "))
            || fault.contains(QLatin1String(" reached no window of the application"));
        qInfo().noquote() << (trap ? "FAULT" : "to look at:") << fault;
        if (trap)
            traps << fault;
    }
    QVERIFY2(traps.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(traps.size())));
    // Keys that act after the crawl has looked would leave it nothing to crawl, and nothing to find.
    QVERIFY2(openedInAll > 0, "the keys opened nothing on any screen");
}

void TestUiKeyboardCrawl::railToggleLeavesANamedControl_data()
{
    QTest::addColumn<int>("width");
    for (const int width : { 1280, 1400 })
        QTest::addRow("%d", width) << width;
}

// A click on the rail's arrow that widens or narrows it: the keyboard stays on a control a screen
// reader can name.
void TestUiKeyboardCrawl::railToggleLeavesANamedControl()
{
    QFETCH(int, width);
    focus_walk::WalkRoad road(*m_sim, width);
    QVERIFY(road.loginByKeyboard(QStringLiteral("1234")));
    QVERIFY(focus_walk::openMenu(road, MyNavigation::kTransactions));
    for (int click = 0; click < 2; ++click) {
        QWidget* arrow = nullptr;
        QTRY_VERIFY((arrow = road.window->findChild<QWidget*>(QStringLiteral("railExtendArrow")))
            && arrow->isVisible());
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTest::qWait(100);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "the keyboard rests on nothing");
        const QStringList faults = focus_walk::faultsOf(focus);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(TestUiKeyboardCrawl)
#include "test_ui_keyboard_crawl.moc"
