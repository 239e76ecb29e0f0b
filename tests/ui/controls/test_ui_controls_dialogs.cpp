/*
 * Drives confirmation, alert, pick-list, spinner and modal-sheet widgets in a real window, along
 * with saving to a file and building a reference number prefix. Most tests open content on the
 * window's navigator, send synthetic mouse or key events, and then judge the outcome by which
 * callbacks ran and how many overlays are left. Calls that wait for the user are coroutines: the
 * test keeps the task, acts on the overlay that the call has already put up, and only then awaits
 * the task. The window is new for each test, but the layout route and the help icon factory are
 * shared by the whole process, so cleanup has to reset them.
 */
#include "support/await_task.h"
#include "keyboard/first_focus.h"
#include "utils/builders.h"
#include "utils/builders_files.h"
#include "utils/builders_sheets.h"
#include "utils/large_route.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/close_indicator.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/select_dialog.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace {

// Suspends on a 20 ms timer before throwing, so the caller gets an unfinished task first and meets
// the exception only when it awaits the result. The co_await alone makes this a coroutine, which
// is why no value has to be returned.
QCoro::Task<int> failingLater()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20);
    co_await timer;
    throw std::runtime_error("print failed");
}

// The succeeding twin of failingLater(): the same 20 ms pause, then the given value. The pause
// gives a test time to look at the state while the work is still running.
QCoro::Task<int> answerLater(int value)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20);
    co_await timer;
    co_return value;
}

// A key typed where the keyboard is: press and release on the focused control.
void typeKey(Qt::Key key)
{
    // Looked up again on each call, so in a sequence such as Tab, Return the second key goes to
    // the control that Tab moved to.
    QWidget* target = QApplication::focusWidget();
    // QVERIFY leaves only this helper when it fails. The failure is recorded, but the calling test
    // runs on.
    QVERIFY(target);
    QTest::keyPress(target, key);
    QTest::keyRelease(target, key);
}

} // namespace

class TestUiControlsDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function, and around each data row of
    // those that have a _data() partner.
    void init();
    void cleanup();
    void yesNoDefaults();
    void dialogKeys_data();
    void dialogKeys();
    void doubleClickOnConfirmRunsOnce();
    void keepOpenStaysWithButtonsDisabled();
    void backRunsBeforeClosing();
    void extraActionsAndHideBack();
    void actionButtonsSplitTheRow();
    void hideNeverClosesAForeignRoute();
    void hideWithoutShowDoesNothing();
    void duringRemovesSpinnerOnSuccessAndFailure();
    void selectDialogRowsAndChoice();
    void selectDialogDismissCallsNothing();
    void overwriteAnswers_data();
    void overwriteAnswers();
    void saveWritesNewFile();
    void refNrPrefix_data();
    void refNrPrefix();
    void modalOpensSheetOrPanePage();
    void sheetHelpIconAndCloseBar();
    void sheetContentHasTheKeyboard();
    void pageShownLaterGivesItsFirstFieldTheKeyboard();

private:
    // Valid only between init() and cleanup(), since it reads the window of the running test.
    Navigator* navigator() const { return m_window->navigator(); }
    MainWindow* m_window = nullptr;
};

void TestUiControlsDialogs::init()
{
    m_window = new MainWindow;
    m_window->resize(1000, 800);
    // The pushed page is not counted by overlayCount(), which is why the tests expect exactly 1
    // after opening one dialog.
    navigator()->push(new QLabel("page"));
    m_window->show();
    // If this fails, Qt Test skips the test function and reports the failure from here.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestUiControlsDialogs::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Without this, the large layout and the selected menu set by modalOpensSheetOrPanePage()
    // would carry over into the next test. The help icon factory is static for the same effect, so
    // it is replaced by an empty one.
    AdaptiveLayoutRoute::instance().reset();
    ModalSheet::setHelpIconFactory({});
}

void TestUiControlsDialogs::yesNoDefaults()
{
    // The dialog is neither shown nor given to the navigator, so texts and the 220 by 30 button
    // size must hold straight after construction, without relying on being displayed.
    YesNoDialog dialog;
    QCOMPARE(dialog.text(), QString("areYouSure"));
    QCOMPARE(dialog.buttons().size(), 2);
    QCOMPARE(dialog.confirmButton()->text(), QString("confirm"));
    QCOMPARE(dialog.backButton()->text(), QString("back"));
    for (QPushButton* button : dialog.buttons())
        QCOMPARE(button->size(), QSize(220, 30));
}

// "kind" picks how dialogKeys() builds the dialog, and "keys" are typed in order. Only the kinds
// "alert", "pickList", "question" and "information" are tested for by name there; another value is
// built like "confirmOnly".
void TestUiControlsDialogs::dialogKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("ran"); // the callback run, "" for none
    QTest::addColumn<bool>("closed");

    const QList<int> enter { Qt::Key_Return };
    const QList<int> escape { Qt::Key_Escape };
    QTest::newRow("question: Enter confirms") << "question" << enter << "confirm" << true;
    QTest::newRow("question: keypad Enter confirms")
        << "question" << QList<int> { Qt::Key_Enter } << "confirm" << true;
    QTest::newRow("question: Escape goes back") << "question" << escape << "back" << true;
    // Tab moves from the confirm button to the back button, so Return must act on the focused
    // button and not on a fixed default.
    QTest::newRow("question: Tab to back, Enter") << "question" << QList<int> { Qt::Key_Tab, Qt::Key_Return }
                                                   << "back" << true;
    QTest::newRow("information: Enter closes") << "information" << enter << "" << true;
    QTest::newRow("information: Escape closes") << "information" << escape << "" << true;
    // Unlike "information", this kind has an onConfirm, and its onBack is set although the back
    // button is hidden. An empty result therefore proves that Escape ran neither of them.
    QTest::newRow("confirm only, with an action: Escape closes without it")
        << "confirmOnly" << escape << "" << true;
    QTest::newRow("confirm only, with an action: Enter confirms") << "confirmOnly" << enter << "confirm" << true;
    QTest::newRow("alert: Escape closes") << "alert" << escape << "" << true;
    QTest::newRow("pick list: Escape dismisses") << "pickList" << escape << "" << true;
    QTest::newRow("pick list: other keys leave it") << "pickList" << QList<int> { Qt::Key_A } << "" << false;
}

void TestUiControlsDialogs::dialogKeys()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, keys);
    QFETCH(QString, ran);
    QFETCH(bool, closed);

    // QApplication::focusWidget() is null while no window of the application is active, so the key
    // steps below depend on this.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The callbacks write to this by reference. It is declared before the task so that it is
    // destroyed after it.
    QString result;
    QWidget* dialog = nullptr;
    // Stays empty for the kinds that build a YesNoDialog directly. It is not awaited: the test
    // judges the callback result and the overlay count instead.
    std::optional<QCoro::Task<void>> task;
    if (kind == QLatin1String("alert")) {
        AlertOptions options;
        options.context = navigator();
        // The coroutine runs up to its first suspension during the call, so the overlay can be
        // read on the next line. value(0) yields null on an empty list, which the QVERIFY below
        // turns into a plain failure.
        task.emplace(showAlertDialog(QStringLiteral("m"), options));
        dialog = navigator()->overlays().value(0);
    } else if (kind == QLatin1String("pickList")) {
        // No row expects "chosen", so a key that picks the item by mistake shows up as a wrong
        // result.
        task.emplace(showSelectDialog(navigator(), { { "a", std::nullopt, std::nullopt } }, [&](const SelectItem&) { result = "chosen"; },
            QString(), QStringLiteral("t")));
        dialog = navigator()->overlays().value(0);
    } else {
        YesNoOptions options;
        options.hideBack = kind != QLatin1String("question");
        // Leaves "information" with nothing to run on Enter, so that it can only close.
        if (kind != QLatin1String("information"))
            options.onConfirm = [&] { result = "confirm"; };
        options.onBack = [&] { result = "back"; };
        dialog = new YesNoDialog(options);
        navigator()->showOverlay(dialog);
    }
    QVERIFY(dialog);
    // The card's first button holds the focus, and shows it.
    QTRY_VERIFY(QApplication::focusWidget()
        && (QApplication::focusWidget() == dialog || dialog->isAncestorOf(QApplication::focusWidget())));
    // The release of a key pressed before the dialog opened does nothing.
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(navigator()->overlayCount(), 1);

    for (int key : keys)
        typeKey(Qt::Key(key));
    // Compared without waiting: the callback must have run by the time the key event returns. The
    // closing may come later, so it is polled for below.
    QCOMPARE(result, ran);
    if (closed)
        QTRY_COMPARE(navigator()->overlayCount(), 0);
    else {
        // Polling for a count of 1 would pass at once, before a late close had a chance to happen.
        // Letting the event loop run first makes the check mean that the dialog really stayed.
        QTest::qWait(20);
        QCOMPARE(navigator()->overlayCount(), 1);
        // Takes the overlay down while the local variable its callback refers to still exists.
        navigator()->removeOverlay(navigator()->overlays().value(0));
    }
}

void TestUiControlsDialogs::doubleClickOnConfirmRunsOnce()
{
    int runs = 0;
    YesNoOptions options;
    options.onConfirm = [&] { ++runs; };
    auto* dialog = new YesNoDialog(options);
    navigator()->showOverlay(dialog);
    // The button is used again after the first click has confirmed, so the dialog object has to
    // outlive its own closing until control returns to the event loop.
    QTest::mouseDClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QTRY_COMPARE(navigator()->overlayCount(), 0);
}

void TestUiControlsDialogs::keepOpenStaysWithButtonsDisabled()
{
    int runs = 0;
    YesNoOptions options;
    options.keepOpen = true;
    options.onConfirm = [&] { ++runs; };
    auto* dialog = new YesNoDialog(options);
    navigator()->showOverlay(dialog);
    // The first click runs the callback and disables both buttons; the second one lands on a
    // disabled button and is dropped, so the count stays at 1.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(dialog->isPressed());
    QVERIFY(!dialog->confirmButton()->isEnabled());
    QVERIFY(!dialog->backButton()->isEnabled());
    QCOMPARE(navigator()->overlayCount(), 1);
}

void TestUiControlsDialogs::backRunsBeforeClosing()
{
    // Starting at -1 tells a callback that never ran from one that saw 0 overlays, which is the
    // expected count for confirm.
    int overlaysDuringBack = -1;
    int overlaysDuringConfirm = -1;
    YesNoOptions back;
    // Back runs while its dialog is still on the navigator, hence 1; the dialog goes afterwards.
    back.onBack = [&] { overlaysDuringBack = navigator()->overlayCount(); };
    auto* first = new YesNoDialog(back);
    navigator()->showOverlay(first);
    QTest::mouseClick(first->backButton(), Qt::LeftButton);
    QCOMPARE(overlaysDuringBack, 1);
    QTRY_COMPARE(navigator()->overlayCount(), 0);

    YesNoOptions confirm;
    // Confirm works the other way round: the dialog has left the navigator before the callback
    // runs, hence 0. A callback that opens another overlay or counts them depends on this order.
    confirm.onConfirm = [&] { overlaysDuringConfirm = navigator()->overlayCount(); };
    auto* second = new YesNoDialog(confirm);
    navigator()->showOverlay(second);
    QTest::mouseClick(second->confirmButton(), Qt::LeftButton);
    QCOMPARE(overlaysDuringConfirm, 0);
}

void TestUiControlsDialogs::extraActionsAndHideBack()
{
    int extra = 0;
    YesNoOptions options;
    options.hideBack = true;
    YesNoAction action;
    // With an empty icon the button must still get a picture, as the non-null icon check below
    // shows, while its text stays empty.
    action.icon.clear();
    action.action = [&] { ++extra; };
    options.actions = { action };
    auto* dialog = new YesNoDialog(options);
    navigator()->showOverlay(dialog);
    QCOMPARE(dialog->buttons().size(), 2);
    QVERIFY(!dialog->backButton());
    // With the back button hidden the confirm button is at index 0, so the first extra action is
    // at index 1.
    QPushButton* extraButton = dialog->buttons().at(1);
    QCOMPARE(extraButton->text(), QString());
    QVERIFY(!extraButton->icon().isNull());
    QTest::mouseClick(extraButton, Qt::LeftButton);
    QTest::mouseClick(extraButton, Qt::LeftButton);
    QCOMPARE(extra, 1);
    // The action did not close it; the dialog waits with its buttons disabled.
    QCOMPARE(navigator()->overlayCount(), 1);
    QVERIFY(!dialog->confirmButton()->isEnabled());
}

void TestUiControlsDialogs::actionButtonsSplitTheRow()
{
    int ok = 0;
    ActionButtons buttons([&] { ++ok; });
    buttons.resize(400, 30);
    buttons.show();
    // The two buttons share the width left by a gap of 10: (400 - 10) / 2 = 195 each, and the
    // second starts at 195 + 10 = 205.
    QCOMPARE(buttons.okButton()->geometry(), QRect(0, 0, 195, 30));
    QCOMPARE(buttons.cancelButton()->geometry(), QRect(205, 0, 195, 30));
    QCOMPARE(buttons.okButton()->text(), QString("OK"));
    QCOMPARE(buttons.cancelButton()->text(), QString("cancel"));
    QTest::mouseClick(buttons.okButton(), Qt::LeftButton);
    // Cancel without a callback does nothing at all.
    QTest::mouseClick(buttons.cancelButton(), Qt::LeftButton);
    QCOMPARE(ok, 1);
    // A cashier who tabbed to a button confirms it with Enter, as with Space.
    buttons.okButton()->setFocus();
    // Return and the keypad's Enter are different key codes, and each has to click once: 1 from
    // the mouse plus 2 from the keys gives the 3 below.
    QTest::keyClick(buttons.okButton(), Qt::Key_Return);
    QTest::keyClick(buttons.okButton(), Qt::Key_Enter);
    QCOMPARE(ok, 3);
}

void TestUiControlsDialogs::hideNeverClosesAForeignRoute()
{
    LoadingOverlay spinner(navigator());
    spinner.show();
    QCOMPARE(navigator()->overlayCount(), 1);
    // An alert opens above the spinner, as the print flow does on an error.
    bool alertDone = false;
    // The flag is passed as a parameter, not captured. Parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object and would dangle if that object went away
    // before the coroutine resumed.
    auto alert = [](bool* done) -> QCoro::Task<void> {
        co_await showAlertDialog("printer offline");
        *done = true;
    };
    // The returned task is dropped on purpose of the flow here: the coroutine carries on without
    // it, and its end is seen through the flag.
    alert(&alertDone);
    QCOMPARE(navigator()->overlayCount(), 2);
    QWidget* alertContent = navigator()->overlays().constLast();
    // The spinner is now the lower of two overlays, so hide() must remove its own one and not
    // simply the topmost.
    spinner.hide();
    QTRY_COMPARE(navigator()->overlayCount(), 1);
    QCOMPARE(navigator()->overlays().constLast(), alertContent);
    QVERIFY(!alertDone);
    // The spinner is already gone, so a repeated hide() must leave the alert alone.
    spinner.hide();
    QCOMPARE(navigator()->overlayCount(), 1);
    // Removing the overlay is what lets the waiting coroutine resume and set the flag.
    navigator()->removeOverlay(alertContent);
    QTRY_VERIFY(alertDone);
}

void TestUiControlsDialogs::hideWithoutShowDoesNothing()
{
    auto* dialog = new YesNoDialog;
    navigator()->showOverlay(dialog);
    LoadingOverlay::of(navigator()).hide();
    // Gives a removal that is put off to the event loop time to show itself before the count is
    // checked.
    QTest::qWait(10);
    QCOMPARE(navigator()->overlayCount(), 1);
}

void TestUiControlsDialogs::duringRemovesSpinnerOnSuccessAndFailure()
{
    LoadingOverlay spinner(navigator());
    // during() has the spinner up by the time it returns its task, and the task passes on the
    // inner result, here 7.
    auto task = spinner.during(answerLater(7));
    QCOMPARE(navigator()->overlayCount(), 1);
    QCOMPARE(awaitTask(std::move(task)), 7);
    QTRY_COMPARE(navigator()->overlayCount(), 0);

    LoadingOverlay failing(navigator());
    auto failed = failing.during(failingLater());
    QCOMPARE(navigator()->overlayCount(), 1);
    // The exception has to come through during() unchanged, with the spinner taken down on the
    // way.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(std::move(failed)));
    // The spinner's own state must be settled as soon as the exception arrives, whereas its
    // overlay may leave the navigator a little later.
    QVERIFY(!failing.isShowing());
    QTRY_COMPARE(navigator()->overlayCount(), 0);
}

void TestUiControlsDialogs::selectDialogRowsAndChoice()
{
    QList<SelectItem> items = { { "", std::nullopt, std::nullopt }, { "A", QString("first"), std::nullopt },
                                { "B", std::nullopt, std::nullopt } };
    QStringList chosen;
    auto task = showSelectDialog(navigator(), items, [&](const SelectItem& item) { chosen.append(item.key); }, "A",
                                 "title");
    QCOMPARE(navigator()->overlayCount(), 1);
    auto* dialog = qobject_cast<SelectDialog*>(navigator()->overlays().constFirst());
    QVERIFY(dialog);
    QCOMPARE(dialog->width(), 500);
    QCOMPARE(dialog->height(), 600);
    const QList<QWidget*> rows = dialog->rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]->findChild<QLabel*>()->text(), QString("Izaberi"));
    // The second item carries an extra text, "first", so its row has two labels. Its key "A" is
    // also the one passed as the current choice, which marks this row as selected.
    QCOMPARE(rows[1]->findChildren<QLabel*>().size(), 2);
    QVERIFY(rows[1]->property("selected").toBool());
    QVERIFY(!rows[2]->property("selected").toBool());
    QTest::mouseClick(rows[2], Qt::LeftButton);
    // The choice is reported during the click itself, before the task is awaited.
    QCOMPARE(chosen, QStringList { "B" });
    awaitTask(std::move(task));
    // Not polled: once the task has finished, the dialog must already be off the navigator.
    QCOMPARE(navigator()->overlayCount(), 0);
}

void TestUiControlsDialogs::selectDialogDismissCallsNothing()
{
    int calls = 0;
    auto task = showSelectDialog(navigator(), { { "A", std::nullopt, std::nullopt } },
                                 [&](const SelectItem&) { ++calls; }, {}, "title");
    // The overlay's parent is the barrier around it, and a click there near the corner dismisses
    // the dialog. The task must still finish, or awaiting it below would not end.
    QWidget* barrier = navigator()->overlays().constFirst()->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(navigator()->overlayCount(), 0);
    awaitTask(std::move(task));
    QCOMPARE(calls, 0);
}

// A click outside counts as "no". The file content is what tells the answers apart, because none
// of them is reported as an error.
void TestUiControlsDialogs::overwriteAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no keeps the file") << "no" << QByteArray("old");
    QTest::newRow("outside click keeps the file") << "outside" << QByteArray("old");
    QTest::newRow("yes replaces it") << "yes" << QByteArray("new");
}

void TestUiControlsDialogs::overwriteAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, content);
    // saveToChosenFile() is given no navigator, so this window's one is made the root, where the
    // question is then expected.
    Navigator::setRoot(navigator());
    QTemporaryDir folder;
    const QString path = folder.filePath("receipt.pdf");
    {
        // The inner scope closes the file, so "old" is written out before the save looks at the
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // The file exists, so the call stops at the question and nothing is decided until a button or
    // the barrier is clicked.
    auto task = saveToChosenFile("new", path);
    QCOMPARE(navigator()->overlayCount(), 1);
    auto* question = qobject_cast<YesNoDialog*>(navigator()->overlays().constFirst());
    QVERIFY(question);
    QCOMPARE(question->text(), QString("overwriteFile"));
    QCOMPARE(question->confirmButton()->text(), QString("yes"));
    QCOMPARE(question->backButton()->text(), QString("no"));
    if (answer == "yes")
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    else if (answer == "no")
        QTest::mouseClick(question->backButton(), Qt::LeftButton);
    else
        QTest::mouseClick(question->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    const auto error = awaitTask(std::move(task));
    QVERIFY(!error);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void TestUiControlsDialogs::saveWritesNewFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("new.pdf");
    // The result holds a value only on failure, so the negation means that the save succeeded. No
    // file is there yet, hence no question and no overlay.
    QVERIFY(!awaitTask(saveToChosenFile("bytes", path)));
    QCOMPARE(navigator()->overlayCount(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("bytes"));
    // A folder that does not exist is an error for the caller.
    QVERIFY(awaitTask(saveToChosenFile("bytes", folder.filePath("missing/x.pdf"))).has_value());
}

// A number of exactly three parts joined by dashes gives its first two parts with a closing dash,
// so "AB12CD34-EF56GH78-17" becomes "AB12CD34-EF56GH78-". With any other count in these rows, or
// no number, the uid is used twice, as in "UID1-UID1-"; without a uid the prefix is empty.
void TestUiControlsDialogs::refNrPrefix_data()
{
    QTest::addColumn<std::optional<QString>>("number");
    QTest::addColumn<bool>("withTransaction");
    QTest::addColumn<std::optional<QString>>("uid");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("three parts") << std::optional<QString>("AB12CD34-EF56GH78-17") << true
                                 << std::optional<QString>("UID1") << "AB12CD34-EF56GH78-";
    QTest::newRow("two parts falls back to uid") << std::optional<QString>("A-B") << true
                                                 << std::optional<QString>("UID1") << "UID1-UID1-";
    QTest::newRow("four parts falls back to uid") << std::optional<QString>("A-B-C-D") << true
                                                  << std::optional<QString>("UID1") << "UID1-UID1-";
    QTest::newRow("no number, no status") << std::optional<QString>() << true << std::optional<QString>() << "";
    QTest::newRow("no transaction, uid") << std::optional<QString>() << false << std::optional<QString>("U")
                                         << "U-U-";
    QTest::newRow("nothing at all") << std::optional<QString>() << false << std::optional<QString>() << "";
}

void TestUiControlsDialogs::refNrPrefix()
{
    QFETCH(std::optional<QString>, number);
    QFETCH(bool, withTransaction);
    QFETCH(std::optional<QString>, uid);
    QFETCH(QString, prefix);
    // Kept apart from the number so that a row can tell a missing transaction from one that has no
    // invoice number.
    std::optional<TransactionResponse> transaction;
    if (withTransaction) {
        transaction.emplace();
        transaction->invoiceResponse.invoiceNumber = number;
    }
    // A row without a uid passes no status at all, not a status whose uid is unset.
    std::optional<Status> status;
    if (uid) {
        status.emplace();
        status->uid = uid;
    }
    QCOMPARE(getRefNrPrefix(transaction, status), prefix);
}

void TestUiControlsDialogs::modalOpensSheetOrPanePage()
{
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    // The large layout and the selected menu together decide where myModal() puts its content:
    // menu 0 gives a sheet, menu 1 the secondary pane.
    route.setIsLarge(true);
    route.setSelectedMenu(0);
    int closes = 0;
    ModalOptions options;
    options.onClose = [&] { ++closes; };
    // Home on the large layout: a sheet.
    auto sheetTask = myModal(navigator(), new QLabel("content"), options);
    QCOMPARE(navigator()->overlayCount(), 1);
    auto* sheet = qobject_cast<ModalSheet*>(navigator()->overlays().constFirst());
    QVERIFY(sheet);
    QVERIFY(sheet->panel()->width() <= ModalSheet::kMaxWidth);
    // A sheet's task stays pending until the sheet is closed, unlike the pane's task further down.
    QVERIFY(!sheetTask.isReady());
    QTest::mouseClick(sheet->closeIndicator(), Qt::LeftButton);
    awaitTask(std::move(sheetTask));
    QCOMPARE(closes, 1);
    QTRY_COMPARE(navigator()->overlayCount(), 0);

    // Any other menu: a page of the secondary pane, complete at once, onClose never runs.
    route.setSelectedMenu(1);
    QCOMPARE(route.selectedMenu(), 1);
    auto* page = new QLabel("pane page");
    auto paneTask = myModal(navigator(), page, options);
    QVERIFY(paneTask.isReady());
    QCOMPARE(navigator()->overlayCount(), 0);
    QVERIFY(route.current().has_value());
    // The route must refer to the very widget handed over, not to a wrapper around it.
    QCOMPARE(route.current()->page.data(), page);

    ModalOptions modal;
    // Overrides the pane although menu 1 is still selected. These options carry no onClose, so the
    // counter must still be 1 at the end.
    modal.asModalOnLarge = true;
    auto forced = myModal(navigator(), new QLabel("sheet"), modal);
    QCOMPARE(navigator()->overlayCount(), 1);
    navigator()->removeOverlay(navigator()->overlays().constFirst());
    awaitTask(std::move(forced));
    QCOMPARE(closes, 1);
}

void TestUiControlsDialogs::sheetHelpIconAndCloseBar()
{
    // Built before a factory is set, so the anchor alone gives no icon. The last sheet below shows
    // the reverse: a factory without an anchor gives none either.
    ModalSheet plain(new QLabel("content"), "anchor", std::nullopt);
    QVERIFY(!plain.helpIcon());
    ModalSheet::setHelpIconFactory([](const QString& anchor) { return new QLabel("?" + anchor); });
    ModalSheet withHelp(new QLabel("content"), "anchor", std::nullopt);
    withHelp.resize(500, 600);
    withHelp.show();
    QVERIFY(withHelp.helpIcon());
    QCOMPARE(withHelp.helpIcon()->width(), ModalSheet::kHelpIconWidth);
    QCOMPARE(withHelp.closeIndicator()->leftInset(), double(ModalSheet::kHelpIconWidth));
    // The bar is centred on the panel, not on the strip left of the icon.
    const QRect bar = withHelp.closeIndicator()->barRect();
    // A bar 44 wide in a panel of 500 starts at (500 - 44) / 2 = 228. QRect::center() rounds down
    // for an even width, so the centre lies 21 and not 22 further on, at 249.
    QCOMPARE(withHelp.closeIndicator()->mapTo(withHelp.panel(), bar.center()).x(), (500 - 44) / 2 + 21);
    ModalSheet noAnchor(new QLabel("content"), {}, std::nullopt);
    QVERIFY(!noAnchor.helpIcon());
}

void TestUiControlsDialogs::sheetContentHasTheKeyboard()
{
    // A form in a sheet types and hears its keys at once, without a click into it.
    auto* form = new QWidget;
    auto* field = new QLineEdit(form);
    // Focus given to the form itself is passed on to the field, so the sheet need not know which
    // child takes the typing.
    form->setFocusProxy(field);
    auto task = myModal(navigator(), form);
    QCOMPARE(navigator()->overlayCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    // The keys go to whatever has the focus, not to the field by name, so the text check also
    // proves where the keyboard is.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QCOMPARE(field->text(), QStringLiteral("12"));
    navigator()->removeOverlay(navigator()->overlays().constFirst());
    awaitTask(std::move(task));
}

void TestUiControlsDialogs::pageShownLaterGivesItsFirstFieldTheKeyboard()
{
    // A settings page opened into the wide pane is shown after it is handed over; its first field
    // (not the scroll area around the fields) takes the keyboard then, and stays the page's focus.
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    auto* other = new QLineEdit;
    column->addWidget(other);
    auto* page = new QWidget;
    auto* scroll = new QScrollArea(page);
    auto* fields = new QWidget;
    auto* first = new QLineEdit(fields);
    new QVBoxLayout(fields);
    fields->layout()->addWidget(first);
    fields->layout()->addWidget(new QLineEdit);
    // Set only after the inner widget has its layout and fields, because QScrollArea does not show
    // the contents properly when the layout is added later.
    scroll->setWidget(fields);
    (new QVBoxLayout(page))->addWidget(scroll);
    // Hidden explicitly, or showing the holder would show the page along with it.
    page->hide();
    column->addWidget(page);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    other->setFocus();
    focusFirstChildWhenShown(page);
    // Time for a focus change that comes too early to happen; the keyboard must stay where it was
    // while the page is hidden.
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other));
    page->show();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
    other->setFocus();
    // Focusing the page again must lead straight to its first field, so the link between the two
    // has to last beyond the first showing.
    page->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
}

// Supplies main() with a QApplication and runs the private slots as tests. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiControlsDialogs)
#include "test_ui_controls_dialogs.moc"
