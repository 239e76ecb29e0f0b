// Keys around the application's own layers, by keys from a real X server: a key typed while a
// file dialog or a question closes acts once, where the keyboard went; a key typed in the window a
// file dialog blocks never acts in the dialog. The layers are the shop's: the backup's "Извези" and
// "Увези" and the article form's image "Датотека" with their system file dialogs, the backup's
// questions, the e-mail address sheet's question, the
// question that clears the bill, and the sale's e-mail question, confirmed by Return with a scan
// right behind it. What they send is read in the simulator's journal. The suite runs under Xvfb on
// the xcb platform (see tests.cmake) and skips elsewhere; run under tests/support/a11y_session.sh,
// a client of the accessibility bus follows the focus meanwhile.
#include "keyboard/keyboard.h"
#include "screens/invoice/invoice_top.h"
#include "screens/invoice/print_panel.h"
#include "screens/sales/input_bill.h"
#include "screens/settings/settings_screen.h"
#include "support/busy_cores.h"
#include "support/focus_listener.h"
#include "support/focus_walk_road.h"
#include "support/x_tools.h"
#include "utils/window_notifier.h"
#include "widgets/email_dialog.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

QFileDialog* shownFileChooser()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

YesNoDialog* shownQuestionIn(const QWidget* window)
{
    for (YesNoDialog* question : window->findChildren<YesNoDialog*>()) {
        if (question->isVisible())
            return question;
    }
    return nullptr;
}

// The backup's rows, by their translation keys.
enum class BackupLink { exportFile, importFile };
const char* backupLinkKey(BackupLink row)
{
    return row == BackupLink::exportFile ? "export" : "import";
}

// What opens a system file dialog: the backup's rows, and the article form's image from a file.
enum class FileOpener { backupExport, backupImport, articleImage };

// The questions, by what asks them.
enum class QuestionAsker { cloudBackup, emailAddress, clearBill };

enum class ShopCloser { escape, button };

} // namespace

class TestUiLayerKeysXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keysAfterABackupDialogAct_data();
    void keysAfterABackupDialogAct();
    void returnInTheBlockedWindowSavesNothing_data();
    void returnInTheBlockedWindowSavesNothing();
    void keysAfterAQuestionAct_data();
    void keysAfterAQuestionAct();
    void scanAfterTheSaleEmailQuestionLands_data();
    void scanAfterTheSaleEmailQuestionLands();

private:
    // A fresh window at 900, logged in, the server's keyboard on it.
    bool startRow();
    // The backup section opened by Return on its entry; its row `key`, none when it did not open.
    QWidget* openBackupRow(const char* key);
    // The bill with one article on it.
    bool fillBill();
    // Puts the keyboard on `control` and presses Return there, as a cashier opens what it opens.
    bool returnOn(QWidget* control);
    // Where Tab takes the keyboard from `control`: asked of the window itself.
    QWidget* tabFrom(QWidget* control);
    int backupRequests() const;
    // What opens the dialog of `opener`, on its screen; none when it did not show.
    QWidget* openFileOpener(FileOpener opener);
    // The requests since the journal held `before` that change something (not reads).
    int writesSince(qsizetype before) const;

    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<esir_test::XKeyboard> m_keys;
    std::unique_ptr<focus_walk::WalkRoad> m_road;
    esir_test::FocusListener m_listener;
    bool m_listening = false;
};

void TestUiLayerKeysXcb::initTestCase()
{
    m_keys = std::make_unique<esir_test::XKeyboard>();
    if (!m_keys->isReady())
        QSKIP(qPrintable(m_keys->why()));
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
    keyboard::install();
    Notifier::install(std::make_shared<WindowNotifier>());
}

void TestUiLayerKeysXcb::cleanupTestCase()
{
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_road.reset();
    Notifier::install(nullptr);
}

bool TestUiLayerKeysXcb::startRow()
{
    if (m_listening)
        (void)esir_test::FocusListener::waitForHeldKeys();
    m_road.reset();
    m_sim->reset();
    m_road = std::make_unique<focus_walk::WalkRoad>(*m_sim, 900);
    if (!m_road->loginByKeyboard(QStringLiteral("1234")))
        return false;
    m_road->window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_road->window.get()))
        return false;
    QString why;
    if (!m_listening && esir_test::FocusListener::isWanted() && !(m_listening = m_listener.listen(why)))
        qWarning("%s", qPrintable(why));
    focus_walk::settle(*m_road);
    // Listened, a client follows the focus in every row.
    return m_listening || !esir_test::FocusListener::isWanted();
}

QWidget* TestUiLayerKeysXcb::openBackupRow(const char* key)
{
    if (!focus_walk::openMenu(*m_road, MyNavigation::kSettings))
        return nullptr;
    auto* settings = m_road->waitForShown<Settings>();
    SettingsTapRow* entry = settings ? settings->entryRow(QStringLiteral("backup")) : nullptr;
    if (!entry || !returnOn(entry))
        return nullptr;
    const QString name = QStringLiteral("settingsRow_") + QLatin1String(key);
    QWidget* row = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            row = nullptr;
            for (auto* candidate : m_road->window->findChildren<SettingsTapRow*>(name)) {
                if (candidate->isVisible())
                    row = candidate;
            }
            return row != nullptr;
        },
        5000);
    focus_walk::settle(*m_road);
    return row;
}

bool TestUiLayerKeysXcb::fillBill()
{
    return focus_walk::open(*m_road, QStringLiteral("bill"));
}

bool TestUiLayerKeysXcb::returnOn(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([control] { return control->hasFocus(); }, 2000) && m_keys->click(Qt::Key_Return);
}

QWidget* TestUiLayerKeysXcb::tabFrom(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([control] { return control->hasFocus(); }, 2000))
        return nullptr;
    // Sent, not typed: a screen reader's bridge would hold a typed key back.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QWidget* next = QApplication::focusWidget();
    control->setFocus(Qt::TabFocusReason);
    return next != control ? next : nullptr;
}

QWidget* TestUiLayerKeysXcb::openFileOpener(FileOpener opener)
{
    if (opener != FileOpener::articleImage)
        return openBackupRow(backupLinkKey(opener == FileOpener::backupExport ? BackupLink::exportFile : BackupLink::importFile));
    if (!focus_walk::open(*m_road, QStringLiteral("articleForm")))
        return nullptr;
    QWidget* button = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            button = m_road->window->findChild<QWidget*>(QStringLiteral("articleImageFile"));
            return button && button->isVisible();
        },
        5000);
    focus_walk::settle(*m_road);
    return button && button->isVisible() ? button : nullptr;
}

int TestUiLayerKeysXcb::writesSince(qsizetype before) const
{
    const QList<mwsim::JournalEntry> journal = m_sim->journal();
    int writes = 0;
    for (qsizetype i = before; i < journal.size(); ++i)
        writes += int(journal.at(i).method != QLatin1String("GET"));
    return writes;
}

int TestUiLayerKeysXcb::backupRequests() const
{
    return int(m_sim->journal(QStringLiteral("device/backup")).size()
        + m_sim->journal(QStringLiteral("device/backup/cloud")).size()
        + m_sim->journal(QStringLiteral("device/restore")).size());
}

void TestUiLayerKeysXcb::keysAfterABackupDialogAct_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("closer");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("loaded");
    for (const auto& [row, rowName] : { std::pair(FileOpener::backupExport, "Извези"), std::pair(FileOpener::backupImport, "Увези"),
             std::pair(FileOpener::articleImage, "Слика: Датотека") }) {
        for (const auto& [closer, closerName] : { std::pair(ShopCloser::escape, "Escape"), std::pair(ShopCloser::button, "Cancel") }) {
            for (const auto& [key, keyName] : { std::pair(Qt::Key_Return, "Return"), std::pair(Qt::Key_Tab, "Tab") })
                QTest::addRow("%s, %s, %s", rowName, closerName, keyName) << int(row) << int(closer) << int(key) << false;
        }
        QTest::addRow("%s, Escape, Return, busy", rowName) << int(row) << int(ShopCloser::escape) << int(Qt::Key_Return) << true;
    }
}

// A file dialog closed by Escape or its Cancel button, the server's keyboard given to the window
// beneath at once (as a window manager gives it), and Return or Tab 0 or 10 ms after: the keyboard
// is back on what opened the dialog, where Return opens it anew ("Увези" asks its question first)
// and Tab moves one stop on. Nothing is written to the middleware.
void TestUiLayerKeysXcb::keysAfterABackupDialogAct()
{
    QFETCH(int, row);
    QFETCH(int, closer);
    QFETCH(int, key);
    QFETCH(bool, loaded);
    QVERIFY2(startRow(), "the window did not start");
    const bool asks = FileOpener(row) == FileOpener::backupImport;
    const QPointer<QWidget> opener = openFileOpener(FileOpener(row));
    QVERIFY2(opener, "what opens the file dialog did not show");
    const qsizetype journalBefore = m_sim->journal().size();
    const QPointer<QWidget> next = tabFrom(opener);
    QVERIFY(next);
    QWidget* window = m_road->window.get();
    // What opens the dialog: Return on the row, and the question's confirm for "Увези".
    const auto openDialog = [&]() -> bool {
        if (!returnOn(opener))
            return false;
        if (asks) {
            if (!QTest::qWaitFor([window] { return shownQuestionIn(window) != nullptr; }, 5000))
                return false;
            QTest::mouseClick(shownQuestionIn(window)->confirmButton(), Qt::LeftButton);
        }
        if (!QTest::qWaitFor([] { return shownFileChooser() != nullptr; }, 5000))
            return false;
        // The server's keyboard goes to the dialog, as a window manager would give it.
        shownFileChooser()->activateWindow();
        return QTest::qWaitFor(
            [this] {
                QFileDialog* dialog = shownFileChooser();
                return dialog && QApplication::activeWindow() == dialog && m_keys->focusOn(dialog->windowHandle())
                    && dialog->isAncestorOf(QApplication::focusWidget());
            },
            5000);
    };
    for (const int gapMs : { 0, 10 }) {
        const QString where = QStringLiteral("%1 ms after: ").arg(gapMs);
        QVERIFY2(openDialog(), qPrintable(where + QStringLiteral("the dialog did not open with the keyboard")));
        const QPointer<QFileDialog> closed = shownFileChooser();
        {
            std::optional<BusyCores> busy;
            if (loaded)
                busy.emplace();
            bool sent = false;
            if (ShopCloser(closer) == ShopCloser::escape) {
                sent = m_keys->closeThen(Qt::Key_Escape, Qt::Key(key), gapMs, window->windowHandle());
            } else {
                QAbstractButton* cancel = closed->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
                sent = m_keys->clickThen(cancel->mapToGlobal(cancel->rect().center()), Qt::Key(key), gapMs,
                                         window->windowHandle());
            }
            QVERIFY2(sent, qPrintable(where + QStringLiteral("the keys were not read")));
            const auto acted = [&] {
                if (key == Qt::Key_Tab)
                    return !shownFileChooser() && QApplication::focusWidget() == next;
                return asks ? shownQuestionIn(window) != nullptr : !closed && shownFileChooser() != nullptr;
            };
            QVERIFY2(QTest::qWaitFor(acted, 3000),
                qPrintable(where + QStringLiteral("the key did not act where the keyboard went; it is on ")
                    + focus_walk::describe(QApplication::focusWidget())));
        }
        QTest::qWait(100);
        QCOMPARE(writesSince(journalBefore), 0);
        // Closed again without a key, for the next round.
        if (QFileDialog* dialog = shownFileChooser())
            dialog->reject();
        if (YesNoDialog* question = shownQuestionIn(window))
            question->backButton()->click();
        window->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == window && !shownFileChooser() && !shownQuestionIn(window));
    }
}

void TestUiLayerKeysXcb::returnInTheBlockedWindowSavesNothing_data()
{
    QTest::addColumn<bool>("held");
    QTest::addRow("Return once") << false;
    QTest::addRow("Return held") << true;
}

// "Извези"'s save dialog is open, proposing a file, and the main window gets the server's
// keyboard from outside (a click there, a window manager's choice): a Return typed there, once or
// held a second, saves nothing and leaves the dialog open.
void TestUiLayerKeysXcb::returnInTheBlockedWindowSavesNothing()
{
    QFETCH(bool, held);
    QVERIFY2(startRow(), "the window did not start");
    const QPointer<QWidget> opener = openBackupRow(backupLinkKey(BackupLink::exportFile));
    QVERIFY2(opener, "the backup section did not open");
    QVERIFY(returnOn(opener));
    QTRY_VERIFY(shownFileChooser());
    const QPointer<QFileDialog> dialog = shownFileChooser();
    dialog->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == dialog && m_keys->focusOn(dialog->windowHandle()));

    QVERIFY(m_keys->giveKeyboardTo(m_road->window->windowHandle()));
    if (held)
        QVERIFY(m_keys->hold(Qt::Key_Return, 1000) > 1);
    else
        QVERIFY(m_keys->click(Qt::Key_Return));
    QTest::qWait(500);
    QCOMPARE(backupRequests(), 0);
    QVERIFY2(dialog && dialog->isVisible(), "the Return closed the dialog");
    dialog->reject();
    QTRY_VERIFY(!shownFileChooser());
    QTest::qWait(100);
    QCOMPARE(backupRequests(), 0);
}

void TestUiLayerKeysXcb::keysAfterAQuestionAct_data()
{
    QTest::addColumn<int>("asker");
    QTest::addColumn<int>("closer");
    QTest::addColumn<int>("key");
    const QList<std::pair<QuestionAsker, const char*>> askers { { QuestionAsker::cloudBackup, "Сачувај у облак" },
        { QuestionAsker::emailAddress, "e-mail address" }, { QuestionAsker::clearBill, "clear the bill" } };
    for (const auto& [asker, askerName] : askers) {
        for (const auto& [closer, closerName] : { std::pair(ShopCloser::escape, "Escape"), std::pair(ShopCloser::button, "Назад") }) {
            for (const auto& [key, keyName] : { std::pair(Qt::Key_Return, "Return"), std::pair(Qt::Key_Tab, "Tab") })
                QTest::addRow("%s, %s, %s", askerName, closerName, keyName) << int(asker) << int(closer) << int(key);
        }
    }
}

// A question closed by Escape or its back button, and Return or Tab 0 or 10 ms after: the key
// acts once where the keyboard went back, on what asked the question: Return asks it anew, Tab
// moves one stop on. Nothing the question guards is done.
void TestUiLayerKeysXcb::keysAfterAQuestionAct()
{
    QFETCH(int, asker);
    QFETCH(int, closer);
    QFETCH(int, key);
    QVERIFY2(startRow(), "the window did not start");
    QWidget* window = m_road->window.get();
    QPointer<QWidget> opener;
    switch (QuestionAsker(asker)) {
    case QuestionAsker::cloudBackup:
        opener = openBackupRow("exportToCloud");
        break;
    case QuestionAsker::emailAddress: {
        QVERIFY(focus_walk::open(*m_road, QStringLiteral("email")));
        auto* sheet = m_road->waitForShown<EmailDialog>();
        QVERIFY(sheet);
        sheet->field()->setText(QStringLiteral("kupac@example.rs"));
        opener = sheet->field();
        break;
    }
    case QuestionAsker::clearBill: {
        QVERIFY(fillBill());
        auto* top = m_road->waitForShown<InvoiceTop>();
        QVERIFY(top);
        opener = top->clearButton();
        break;
    }
    }
    QVERIFY2(opener, "what asks the question did not show");
    const int itemsBefore = int(DataService::instance().invoice.items.size());
    const QPointer<QWidget> next = tabFrom(opener);
    QVERIFY(next);
    for (const int gapMs : { 0, 10 }) {
        const QString where = QStringLiteral("%1 ms after: ").arg(gapMs);
        QVERIFY(returnOn(opener));
        QTRY_VERIFY2(shownQuestionIn(window) && shownQuestionIn(window)->isAncestorOf(QApplication::focusWidget()),
            qPrintable(where + QStringLiteral("the question did not take the keyboard")));
        const QPointer<YesNoDialog> asked = shownQuestionIn(window);
        bool sent = false;
        if (ShopCloser(closer) == ShopCloser::escape) {
            sent = m_keys->closeThen(Qt::Key_Escape, Qt::Key(key), gapMs);
        } else {
            QAbstractButton* back = asked->backButton();
            sent = m_keys->clickThen(back->mapToGlobal(back->rect().center()), Qt::Key(key), gapMs);
        }
        QVERIFY2(sent, qPrintable(where + QStringLiteral("the keys were not read")));
        const auto acted = [&] {
            if (key == Qt::Key_Tab)
                return !shownQuestionIn(window) && QApplication::focusWidget() == next;
            return !asked && shownQuestionIn(window) != nullptr;
        };
        QVERIFY2(QTest::qWaitFor(acted, 3000),
            qPrintable(where + QStringLiteral("the key did not act where the keyboard went; it is on ")
                + focus_walk::describe(QApplication::focusWidget())));
        QTest::qWait(100);
        QCOMPARE(backupRequests(), 0);
        QCOMPARE(m_sim->outbox().size(), size_t(0));
        QCOMPARE(int(DataService::instance().invoice.items.size()), itemsBefore);
        if (YesNoDialog* question = shownQuestionIn(window))
            question->backButton()->click();
        QTRY_VERIFY(!shownQuestionIn(window));
    }
}

void TestUiLayerKeysXcb::scanAfterTheSaleEmailQuestionLands_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("loaded");
    for (const int gap : { 0, 10 }) {
        for (const bool loaded : { false, true })
            QTest::addRow("%d ms after, %s", gap, loaded ? "busy" : "idle") << gap << loaded;
    }
}

// The sale sent by e-mail: the address's question confirmed by Return, and a barcode reader's
// first digit right behind it. The invoice goes out once, and the digit lands in "Артикал" of the
// next bill.
void TestUiLayerKeysXcb::scanAfterTheSaleEmailQuestionLands()
{
    QFETCH(int, gapMs);
    QFETCH(bool, loaded);
    QVERIFY2(startRow(), "the window did not start");
    QWidget* window = m_road->window.get();
    QVERIFY(fillBill());
    auto* panel = m_road->waitForShown<PrintPanel>();
    QVERIFY(panel && !panel->sendMenu()->actions().isEmpty());
    const int invoicesBefore = int(m_sim->journal(QStringLiteral("invoices")).size());
    panel->sendMenu()->actions().first()->trigger();
    auto* sheet = m_road->waitForShown<EmailDialog>(10000);
    QVERIFY(sheet);
    sheet->field()->setText(QStringLiteral("kupac@example.rs"));
    QVERIFY(returnOn(sheet->field()));
    QTRY_VERIFY(shownQuestionIn(window) && shownQuestionIn(window)->isAncestorOf(QApplication::focusWidget()));
    auto* bill = m_road->waitForShown<InputBill>();
    QVERIFY(bill);
    QLineEdit* code = bill->codeInput()->lineEdit();
    {
        std::optional<BusyCores> busy;
        if (loaded)
            busy.emplace();
        QVERIFY(m_keys->closeThen(Qt::Key_Return, Qt::Key_1, gapMs));
        QVERIFY2(QTest::qWaitFor([code] { return code->text() == QLatin1String("1"); }, 10000),
            qPrintable(QStringLiteral("the digit did not land in the code; it holds \"%1\", the keyboard is on %2")
                           .arg(code->text(), focus_walk::describe(QApplication::focusWidget()))));
    }
    QTest::qWait(200);
    QCOMPARE(code->text(), QStringLiteral("1"));
    QVERIFY(code->hasFocus());
    QCOMPARE(int(m_sim->journal(QStringLiteral("invoices")).size()), invoicesBefore + 1);
    QVERIFY(DataService::instance().invoice.items.isEmpty());
}

QTEST_MAIN(TestUiLayerKeysXcb)
#include "test_ui_layer_keys_xcb.moc"
