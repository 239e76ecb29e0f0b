/*
 * Exercises the toasts, alerts and yes/no questions that appear over a MainWindow, both through
 * free functions such as showToast and through the installed Notifier. A new window with one page
 * is made for each test; the window, translator and notifier are dropped after it. Alerts and
 * questions are coroutines: a helper starts one and returns at its first suspension, the test
 * finds the dialog among the window's children and presses something, then runs the event loop
 * until the helper has written its result. Tests that use the Notifier have to install a
 * WindowNotifier first.
 */
#include "localization/localization.h"
#include "localization/theme_applier.h"
#include "utils/builders.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/window_notifier.h"
#include "widgets/alert_dialog.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/toast_bar.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {

// With a window open this runs as far as the co_await, so the dialog already exists when the
// caller gets its task back. The message is taken by value and lives in the coroutine frame; done
// is only a pointer, so its target has to outlive the alert.
QCoro::Task<void> awaitAlert(QString message, AlertOptions options, bool* done)
{
    co_await showAlertDialog(std::move(message), std::move(options));
    *done = true;
}

// The optional stays empty while the question is open, which lets a test tell an unanswered
// question from one answered with false.
QCoro::Task<void> awaitQuestion(QString message, std::optional<bool>* answer)
{
    *answer = co_await Notifier::instance().askQuestion(std::move(message), QStringLiteral("printSendAnyway"),
                                                        QStringLiteral("printLookAgain"),
                                                        QStringLiteral("printOutcomePendingTitle"));
}

// Same pattern as awaitAlert, but by way of the Notifier, and with a details text for the dialog
// to show.
QCoro::Task<void> awaitNotifierAlert(QString message, bool* done)
{
    co_await Notifier::instance().showAlert(std::move(message), QStringLiteral("details"));
    *done = true;
}

} // namespace

// QTest calls the private slots in order of declaration, with init() and cleanup() around each
// test and around each row of a _data table, so no test sees the window of another.
class TestUiToastsAlerts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void toastColours_data();
    void toastColours();
    void toastWithContextUsesItsDurationAndMargin();
    void toastsWaitForEachOther();
    void closeButtonClosesAtOnce();
    void toastFromASheetShowsAboveIt();
    void toastWithoutContextLastsThreeSeconds();
    void toastWithoutWindowShowsNothing();
    void alertIsAwaitedUntilOk();
    void alertTitles_data();
    void alertTitles();
    void alertEnterNeedsItsOwnPress();
    void alertWithGoneContextOpensAtTheRoot();
    void alertEndsWhenTheWindowGoes();
    void questionAnswers_data();
    void questionAnswers();
    void questionFitsInSerbianCyrillic_data();
    void questionFitsInSerbianCyrillic();

private:
    // Owned by the test. A test that deletes the window itself has to set this to null, or
    // cleanup() would delete it twice.
    MainWindow* m_window = nullptr;
};

void TestUiToastsAlerts::init()
{
    m_window = new MainWindow;
    m_window->resize(1000, 800);
    // The label becomes currentPage(), which several tests pass as the context of their toasts.
    m_window->navigator()->push(new QLabel("page"));
    m_window->show();
    // Visibility, focus and geometry are checked later and can only be relied on once the window
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestUiToastsAlerts::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Both are process-wide, so one left installed would still answer in the next test. Installing
    // null removes it.
    Translator::install(nullptr);
    Notifier::install(nullptr);
}

void TestUiToastsAlerts::toastColours_data()
{
    QTest::addColumn<std::optional<ToastType>>("type");
    // The values are 0xAARRGGBB, so comparing with rgba() also checks that the colour is fully
    // opaque.
    QTest::addColumn<QRgb>("color");
    QTest::newRow("none is red") << std::optional<ToastType>() << QRgb(0xFFF44336);
    QTest::newRow("error") << std::optional(ToastType::error) << QRgb(0xFFF44336);
    QTest::newRow("success") << std::optional(ToastType::success) << QRgb(0xFF4CAF50);
    QTest::newRow("warning") << std::optional(ToastType::warning) << QRgb(0xFFFF9800);
    QTest::newRow("info is blue grey") << std::optional(ToastType::info) << QRgb(0xFF607D8B);
}

void TestUiToastsAlerts::toastColours()
{
    QFETCH(std::optional<ToastType>, type);
    QFETCH(QRgb, color);
    QCOMPARE(getToastColorByType(type).rgba(), color);
    // With the second argument left empty the spec still carries 3000 ms and margins of 50 at the
    // sides and 300 below, whatever the type.
    const SnackBarSpec spec = prepareSnackBar("m", std::nullopt, type);
    QCOMPARE(spec.color.rgba(), color);
    QCOMPARE(spec.durationMs, 3000);
    QCOMPARE(spec.margin, QMargins(50, 0, 50, 300));
}

void TestUiToastsAlerts::toastWithContextUsesItsDurationAndMargin()
{
    QWidget* page = m_window->navigator()->currentPage();
    showToast("saved", { page, 200, QMargins(5, 0, 5, 300), ToastType::success });
    auto* bar = m_window->findChild<ToastBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->message(), QString("saved"));
    QCOMPARE(bar->color().rgba(), QRgb(0xFF4CAF50));
    // The bar is measured against the navigator's area, not the window's. Margins of 5 left and
    // right leave a width of area.width() - 10.
    const QRect area = m_window->navigator()->rect();
    QCOMPARE(bar->geometry().left(), 5);
    QCOMPARE(bar->geometry().width(), area.width() - 10);
    // QRect::bottom() is top + height - 1, hence the + 1. In an area 800 high, a margin of 300
    // puts the lower edge at 500, so bottom() reads 499.
    QCOMPARE(bar->geometry().bottom() + 1, area.height() - 300);
    // A bar that is deleted and one that is merely hidden both count as gone. The 200 ms toast
    // gets up to two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<ToastBar*>() || !m_window->findChild<ToastBar*>()->isVisible(), 2000);
}

void TestUiToastsAlerts::toastsWaitForEachOther()
{
    QWidget* page = m_window->navigator()->currentPage();
    ToastPresenter* presenter = ToastPresenter::find(page);
    QVERIFY(presenter);
    QStringList shown;
    int mostAtOnce = 0;
    // Counts the visible bars at the moment a new one is shown, so a predecessor still on screen
    // would raise mostAtOnce to 2. The lambda holds locals by reference, so the last toast has to
    // be shown before the test returns.
    connect(presenter, &ToastPresenter::toastShown, this, [&](ToastBar* bar) {
        shown << bar->message();
        int visible = 0;
        for (auto* b : m_window->findChildren<ToastBar*>())
            visible += b->isVisible() ? 1 : 0;
        mostAtOnce = std::max(mostAtOnce, visible);
    });
    showToast("one", { page, 150, std::nullopt, std::nullopt });
    showToast("two", { page, 150, std::nullopt, std::nullopt });
    showToast("three", { page, 150, std::nullopt, ToastType::info });
    // No events have run since the three calls, so the first toast is shown within its own
    // showToast call. waitingCount() leaves out the bar on screen: three toasts, one shown, two
    // waiting.
    QCOMPARE(shown, QStringList({ "one" }));
    QCOMPARE(presenter->waitingCount(), 2);
    QTRY_COMPARE(shown, QStringList({ "one", "two", "three" }));
    QCOMPARE(mostAtOnce, 1);
    QTRY_VERIFY(!presenter->currentBar());
}

void TestUiToastsAlerts::closeButtonClosesAtOnce()
{
    QWidget* page = m_window->navigator()->currentPage();
    // A minute each, far longer than the test runs, so only the close button can bring up the
    // second toast.
    showToast("first", { page, 60000, std::nullopt, std::nullopt });
    showToast("second", { page, 60000, std::nullopt, std::nullopt });
    ToastPresenter* presenter = ToastPresenter::find(page);
    auto* close = presenter->currentBar()->findChild<QToolButton*>("toastClose");
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Compared without a QTRY wait: the next toast has to be the current one as soon as the click
    // returns.
    QCOMPARE(presenter->currentBar()->message(), QString("second"));
}

void TestUiToastsAlerts::toastFromASheetShowsAboveIt()
{
    // A form in a sheet says why it refuses to save: the cashier must be able to read it.
    Navigator* navigator = m_window->navigator();
    auto* form = new QWidget;
    // At 900 by 700 in a window of 1000 by 800, the sheet covers most of the page, so a bar placed
    // beneath it would be hidden.
    form->setMinimumSize(900, 700);
    navigator->showOverlay(form, { OverlayPlacement::Bottom, false });
    showToast("accountNumberRequired", ToastOptions().inContext(form).withType(ToastType::error));
    auto* bar = m_window->findChild<ToastBar*>();
    QVERIFY(bar && bar->isVisible());
    // childAt() returns the topmost child at that point, which may be a part of the bar rather
    // than the bar itself, hence the ancestor check. On failure the message names the class of the
    // widget that covers it.
    QWidget* top = navigator->childAt(bar->geometry().center());
    QVERIFY2(top == bar || bar->isAncestorOf(top), top ? qPrintable(top->metaObject()->className()) : "nothing");
}

void TestUiToastsAlerts::toastWithoutContextLastsThreeSeconds()
{
    Notifier::install(std::make_shared<WindowNotifier>());
    QElapsedTimer clock;
    // The clock is already running here, so the time measured below cannot come out shorter than
    // the toast's real life.
    clock.start();
    // Services have no screen: their duration and margin are not used.
    Notifier::instance().showToast("from a service", ToastType::info, 30000, QMargins(1, 1, 1, 1));
    ToastPresenter* presenter = ToastPresenter::find(m_window->navigator());
    QVERIFY(presenter->currentBar());
    QCOMPARE(presenter->currentBar()->color().rgba(), QRgb(0xFF607D8B));
    // 50 is the default side margin; the 1 passed in would have put the bar at the very edge.
    QCOMPARE(presenter->currentBar()->geometry().left(), 50);
    QTRY_VERIFY_WITH_TIMEOUT(!presenter->currentBar(), 20000);
    // A three-second timer is a coarse one, which Qt may fire up to 5 % early. The upper bound
    // leaves room for a loaded machine and still tells three seconds from the thirty asked for.
    QVERIFY2(clock.elapsed() >= 2850 && clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

void TestUiToastsAlerts::toastWithoutWindowShowsNothing()
{
    // Takes away the window init() made, so that there is no root navigator. The two calls below
    // have nothing to check afterwards: they pass by returning without a crash.
    delete m_window;
    m_window = nullptr;
    QCOMPARE(Navigator::root(), nullptr);
    showToast("nobody sees this");
    Notifier::install(std::make_shared<WindowNotifier>());
    Notifier::instance().showToast("nor this");
}

void TestUiToastsAlerts::alertIsAwaitedUntilOk()
{
    Notifier::install(std::make_shared<WindowNotifier>());
    bool done = false;
    auto task = awaitNotifierAlert("Printer is not ready", &done);
    auto* dialog = m_window->findChild<AlertDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QString("Printer is not ready"));
    QCOMPARE(dialog->details(), QString("details"));
    // The alert is an overlay of the navigator, and the only one. The count going back to 0 at the
    // end shows that OK also removes it.
    QCOMPARE(m_window->navigator()->overlays(), QList<QWidget*>({ dialog }));
    // Runs the event loop for a while, so that an alert completing by itself would be noticed
    // before the button is pressed.
    QTest::qWait(50);
    QVERIFY(!done);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QTRY_VERIFY(done);
    QCOMPARE(m_window->navigator()->overlayCount(), 0);
}

void TestUiToastsAlerts::alertTitles_data()
{
    QTest::addColumn<QString>("languageKey");
    QTest::addColumn<QString>("title");
    QTest::newRow("sr-Cyrl-RS") << "sr-Cyrl-RS" << "Грешка";
    // As a language key, sr-RS means Serbian in Latin script and sr-Cyrl-RS the Cyrillic one.
    // Locale tags differ: there sr-RS is the Cyrillic locale, so keys have to go through
    // localeForLanguageKey().
    QTest::newRow("sr-RS") << "sr-RS" << "Greška";
    QTest::newRow("en-US") << "en-US" << "Error";
    QTest::newRow("ru-RU") << "ru-RU" << "Ошибка";
    QTest::newRow("zh-CN") << "zh-CN" << "错误";
}

void TestUiToastsAlerts::alertTitles()
{
    QFETCH(QString, languageKey);
    QFETCH(QString, title);
    Localization localization;
    localization.initialize();
    // The locale is set before the alerts open, because the default title is expected in that
    // language.
    localization.setLocale(localeForLanguageKey(languageKey));

    bool untitledDone = false;
    auto untitled = awaitAlert("m", {}, &untitledDone);
    bool titledDone = false;
    // Opens while the first alert is still up: alerts stack, unlike toasts, which queue. A title
    // given in the options is shown as it is, whatever the language.
    auto titled = awaitAlert("m", { nullptr, std::nullopt, QStringLiteral("Info") }, &titledDone);
    const auto dialogs = m_window->findChildren<AlertDialog*>();
    QCOMPARE(dialogs.size(), 2);
    QCOMPARE(dialogs[0]->title(), title);
    QCOMPARE(dialogs[1]->title(), QString("Info"));
    for (auto* dialog : dialogs) {
        // The button reads "OK" in every language.
        QCOMPARE(dialog->okButton()->text(), QString("OK"));
        QVERIFY(dialog->details().isEmpty());
    }
    // The upper one closes first; the other stays.
    QTest::mouseClick(dialogs[1]->okButton(), Qt::LeftButton);
    QTRY_VERIFY(titledDone);
    QVERIFY(!untitledDone);
    QCOMPARE(m_window->navigator()->overlays(), QList<QWidget*>({ dialogs[0] }));
    QTest::mouseClick(dialogs[0]->okButton(), Qt::LeftButton);
    QTRY_VERIFY(untitledDone);
}

void TestUiToastsAlerts::alertEnterNeedsItsOwnPress()
{
    bool done = false;
    auto task = awaitAlert("m", {}, &done);
    auto* dialog = m_window->findChild<AlertDialog*>();
    // The keys below are sent straight to the button, so the test first waits until the alert has
    // really given it the focus.
    QTRY_VERIFY(dialog->okButton()->hasFocus());
    // The release of the Enter that opened the alert does not close it.
    QTest::keyRelease(dialog->okButton(), Qt::Key_Return);
    QTest::qWait(20);
    QVERIFY(!done);
    // Held down: repeats do nothing, the release closes it once.
    QTest::keyPress(dialog->okButton(), Qt::Key_Return);
    // The last argument marks the event as an auto-repeat, as the system sends while a key is
    // held. sendEvent() delivers it before returning, so an event on the stack will do.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(dialog->okButton(), &repeat);
    QVERIFY(!done);
    QTest::keyRelease(dialog->okButton(), Qt::Key_Return);
    QTRY_VERIFY(done);
}

void TestUiToastsAlerts::alertWithGoneContextOpensAtTheRoot()
{
    auto* doomed = new QLabel("gone");
    // QPointer turns null when its widget is deleted, so the options carry a context that once
    // existed and is gone by the time the alert opens.
    QPointer<QWidget> context(doomed);
    delete doomed;
    bool done = false;
    auto task = awaitAlert("m", { context, std::nullopt, std::nullopt }, &done);
    QCOMPARE(m_window->navigator()->overlayCount(), 1);
    QTest::mouseClick(m_window->findChild<AlertDialog*>()->okButton(), Qt::LeftButton);
    QTRY_VERIFY(done);
}

void TestUiToastsAlerts::alertEndsWhenTheWindowGoes()
{
    bool done = false;
    auto task = awaitAlert("m", {}, &done);
    QVERIFY(!done);
    // Code awaiting an alert must not hang when the window is destroyed under it: the coroutine
    // has to resume although nobody pressed OK.
    delete m_window;
    m_window = nullptr;
    QTRY_VERIFY(done);
    // Without any window an alert completes at once.
    bool nothing = false;
    // Has to be announced before the warning is logged. QTest also fails the test if the message
    // never comes, so this checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("alert without a window"));
    auto none = awaitAlert("m", {}, &nothing);
    QTRY_VERIFY(nothing);
}


void TestUiToastsAlerts::questionAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirm button") << "confirm" << true;
    QTest::newRow("back button") << "back" << false;
    // Enter gives false because the focus is on the back button, so a stray Enter does not
    // confirm.
    QTest::newRow("Enter on the focused back") << "enter" << false;
    QTest::newRow("Escape") << "escape" << false;
}

// The notifier's question: the back answer holds the focus, Enter presses the focused button,
// Escape answers back, and the card goes when answered.
void TestUiToastsAlerts::questionAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    Notifier::install(std::make_shared<WindowNotifier>());
    std::optional<bool> answered;
    auto task = awaitQuestion("Look again?", &answered);
    auto* dialog = m_window->findChild<YesNoDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QString("Look again?"));
    // No translator is installed in this test; the buttons show the very strings awaitQuestion
    // passed.
    QCOMPARE(dialog->confirmButton()->text(), QString("printSendAnyway"));
    QCOMPARE(dialog->backButton()->text(), QString("printLookAgain"));
    QTRY_VERIFY(dialog->backButton()->hasFocus());
    if (how == "confirm")
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else if (how == "back")
        QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(dialog->backButton(), Qt::Key_Return);
    else
        QTest::keyClick(dialog->backButton(), Qt::Key_Escape);
    // Waits for an answer of either kind first; the value is compared only once there is one,
    // since reading an empty optional is undefined.
    QTRY_VERIFY(answered.has_value());
    QCOMPARE(*answered, answer);
    QCOMPARE(m_window->navigator()->overlayCount(), 0);
}

void TestUiToastsAlerts::questionFitsInSerbianCyrillic_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("1400") << 1400;
}

// The longest texts: every word of the question and both answers shown whole. ESIR_SHOTS_DIR
// keeps a picture of each width.
void TestUiToastsAlerts::questionFitsInSerbianCyrillic()
{
    QFETCH(int, width);
    Localization localization;
    localization.initialize();
    localization.setLocale(localeForLanguageKey("sr-Cyrl-RS"));
    // Applied before the question opens, since style and fonts decide how much room the texts
    // need.
    theme_applier::apply(*qApp, getTheme(std::nullopt));
    Notifier::install(std::make_shared<WindowNotifier>());
    m_window->resize(width, 800);
    // The texts are translated at this call, so the locale has to be set by now. The answer itself
    // does not matter here, only the layout.
    auto task = Notifier::instance().askQuestion(translate("printOutcomePending"), translate("printSendAnyway"),
                                                 translate("printLookAgain"), translate("printOutcomePendingTitle"));
    auto* dialog = m_window->findChild<YesNoDialog*>();
    QVERIFY(dialog);
    // Lets the layout settle; sizes read straight after the call could still be provisional.
    QTest::qWait(50);
    // Makes sure real Cyrillic text was loaded. Bare keys could fit easily and prove nothing.
    QVERIFY(dialog->text().startsWith(QString::fromUtf8("Претходни")));
    // right() is left + width - 1, so a card that fills a window 450 wide exactly, from 0 to 449,
    // still passes.
    QVERIFY2(dialog->geometry().right() < m_window->width() && dialog->geometry().left() >= 0,
             qPrintable(QString::number(dialog->geometry().width())));
    for (QPushButton* button : dialog->buttons()) {
        // Text width plus icon width has to stay strictly below the button's width; otherwise the
        // caption would be cut.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width();
        QVERIFY2(needed < button->width(), qPrintable(button->text()));
        QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(button->text()));
        // Maps the button into the card's coordinates, so the check holds even if the button sits
        // inside a nested container.
        const QRect inCard(button->mapTo(dialog, QPoint(0, 0)), button->size());
        QVERIFY2(dialog->rect().contains(inCard), qPrintable(button->text()));
    }
    auto* text = dialog->findChild<QLabel*>("yesNoText");
    QVERIFY(text);
    // heightForWidth() is the height the wrapped text needs at the label's present width; with
    // less, the last lines would be cut off.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    // With the variable unset or empty no picture is written. Otherwise a width of 450 gives
    // question-450.png in that folder.
    if (const QString dir = qEnvironmentVariable("ESIR_SHOTS_DIR"); !dir.isEmpty())
        m_window->grab().save(QStringLiteral("%1/question-%2.png").arg(dir).arg(width));
    // Answers the question so that its coroutine ends before the test's Localization goes out of
    // scope.
    QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator()->overlayCount(), 0);
}

QTEST_MAIN(TestUiToastsAlerts)
#include "test_ui_toasts_alerts.moc"
