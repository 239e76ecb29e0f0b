// The cashier list, the cashier form and the rights editor against the in-process simulator, whose
// seed holds an administrator (id 1, PIN 1234) and two cashiers (ids 2 and 3, PINs 1111 and 2222).

#include "settings_fixture.h"

#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/settings/backup_settings.h"
#include "screens/settings/cashier_form.h"
#include "screens/settings/cashier_settings.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/cashier_rights.h"
#include "screens/settings/cashier_rights_table.h"
#include "screens/settings/cashiers_list.h"
#include "screens/settings/cashiers_model.h"
#include "screens/settings/cloud_files_list.h"
#include "screens/settings/settings_save.h"
#include "utils/pos_mw_utils.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

namespace {

// Asks the middleware anew at each call, so it shows what is stored and not what a form holds. An
// unknown id gives an empty Cashier, whose missing id is what deleting() tests for.
Cashier stored(qint64 id)
{
    for (const Cashier& c : StateSimFixture::await(PosMwUtils::getUsers())) {
        if (c.id == id)
            return c;
    }
    return {};
}

} // namespace

// Where a slot shows a form or the rights editor, that widget closes itself and is deleted when
// its request went through, and stays open when it was refused. The tests read the outcome from
// that: a null QPointer means done, a live one refused.
class TestUiCashiers : public QObject {
    Q_OBJECT

    // Shows a form the way the openers do (an overlay it closes itself) and types into it.
    QPointer<CashiersForm> showForm(SettingsFixture& f, const Cashier& cashier, bool own = false)
    {
        // The navigator shows the form and the form goes by itself later, so a plain pointer would
        // dangle; the QPointer returned turns null then.
        auto* form = new CashiersForm(QString(), cashier, own);
        f.navigator()->showOverlay(form, { OverlayPlacement::Bottom, false });
        return form;
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Sent key by key, so what the field refuses to take in is lost, as with a real keyboard.
        // The text is added to what is there: callers clear the field first when they want to
        // replace it.
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // Confirms and waits until the form closed or the toast came.
    static void confirmAndWait(SettingsFixture& f, QPointer<CashiersForm> form)
    {
        // The count is taken before confirming, so an older toast does not end the wait. The
        // wait's result is dropped because both endings are expected; the caller checks which one
        // came.
        const int count = int(f.toasts().size());
        form->confirm();
        (void)QTest::qWaitFor([&] { return !form || f.toasts().size() > count; }, 15000);
        QTest::qWait(50);
    }

private Q_SLOTS:
    void pinRules_data()
    {
        QTest::addColumn<int>("pinLength"); // 0: the setting is absent
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("stored"); // empty: refused with "wrongPIN"
        QTest::newRow("default length, four digits") << 0 << "5678" << "5678" << "5678";
        // Six digits typed into fields that hold four leave "5678" in both, so they match and are
        // stored.
        QTest::newRow("default length stops at four") << 0 << "567890" << "567890" << "5678";
        QTest::newRow("three digits refused") << 0 << "567" << "567" << "";
        QTest::newRow("confirmation differs") << 0 << "5678" << "5679" << "";
        QTest::newRow("length six, five digits refused") << 6 << "56789" << "56789" << "";
        QTest::newRow("length six, six digits") << 6 << "567890" << "567890" << "567890";
        // The letters are dropped as they are typed: "5a6b7c8" leaves "5678", which matches the
        // confirmation.
        QTest::newRow("letters cannot be typed") << 0 << "5a6b7c8" << "5678" << "5678";
        // An empty PIN field means no change, so the confirmation "9999" is not compared and the
        // seeded 1111 stays.
        QTest::newRow("empty keeps the old one") << 0 << "" << "9999" << "1111";
    }
    void pinRules()
    {
        QFETCH(int, pinLength);
        QFETCH(QString, pin);
        QFETCH(QString, confirmation);
        // This local hides the function of the same name, which is why the calls below are written
        // ::stored.
        QFETCH(QString, stored);
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        // The setting is stored before the form is made, so the form can take its length from it.
        // A 0 writes nothing, which leaves the default length of four.
        if (pinLength)
            settings_save::mergeIntoDeviceSettings(Json { { "pinLength", pinLength } });
        auto form = showForm(f, ::stored(2));
        type(form->pinEdit(), pin);
        type(form->confirmEdit(), confirmation);
        confirmAndWait(f, form);
        if (stored.isEmpty()) {
            QVERIFY(form);
            QCOMPARE(f.toasts().value(0), QStringLiteral("wrongPIN"));
            QVERIFY(f.requests(QStringLiteral("users/2"), QStringLiteral("POST")).isEmpty());
            return;
        }
        QVERIFY(!form);
        QCOMPARE(::stored(2).pin, stored);
        const auto posts = f.requests(QStringLiteral("users/2"), QStringLiteral("POST"));
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.first().query.contains(QStringLiteral("properties=name,pin")));
    }

    void nameIsWrittenAtOnceAndStopsAt25()
    {
        SettingsFixture f;
        f.recordToasts();
        // The logged-in cashier and the record in the form are the same person, and the form is
        // opened as their own.
        f.ds().cashier = ::stored(2);
        auto form = showForm(f, ::stored(2), true);
        // Typing adds to the text, so the seeded name is cleared first. Of the 30 letters sent the
        // first 25 are kept.
        form->nameEdit()->clear();
        type(form->nameEdit(), QString(30, QLatin1Char('x')));
        QCOMPARE(form->record().name->size(), 25);
        // The logged-in cashier follows the typing; the middleware keeps the old name.
        QCOMPARE(f.ds().cashier->name, form->record().name);
        QCOMPARE(::stored(2).name, QStringLiteral("Марко Петровић"));
    }

    void duplicatePinRefused()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        auto form = showForm(f, ::stored(2));
        // 2222 is the PIN of cashier 3, while the form edits cashier 2.
        type(form->pinEdit(), QStringLiteral("2222"));
        type(form->confirmEdit(), QStringLiteral("2222"));
        confirmAndWait(f, form);
        QVERIFY(form);
        QCOMPARE(f.toasts().value(0), QStringLiteral("pinTaken"));
        QCOMPARE(::stored(2).pin, QStringLiteral("1111"));
        // The cashier's own PIN typed again is no conflict.
        f.clearToasts();
        // The fields are full with four digits each; without clearing them the new ones would be
        // dropped.
        form->pinEdit()->clear();
        form->confirmEdit()->clear();
        type(form->pinEdit(), QStringLiteral("1111"));
        type(form->confirmEdit(), QStringLiteral("1111"));
        confirmAndWait(f, form);
        QVERIFY(!form);
    }

    void newCashierGetsTheSettingPinAndDefaultRights()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        // 9362 is used when the environment names no PIN, and also when it names one that is not
        // made of digits, as with "12a" below.
        QCOMPARE(CashiersForm::newCashierPin(), QStringLiteral("9362"));
        Env::loadText("NEW_CASHIER_PIN=4455\n");
        QCOMPARE(CashiersForm::newCashierPin(), QStringLiteral("4455"));
        Env::loadText("NEW_CASHIER_PIN=12a\n");
        QCOMPARE(CashiersForm::newCashierPin(), QStringLiteral("9362"));
        // Loading a text without the setting brings back 9362 for the form that follows.
        Env::loadText("SN=SIM-TEST\n");
        Cashier fresh;
        fresh.pin = CashiersForm::newCashierPin();
        auto form = showForm(f, fresh);
        type(form->nameEdit(), QStringLiteral("Nova"));
        confirmAndWait(f, form);
        QVERIFY(!form);
        const auto posts = f.requests(QStringLiteral("users"), QStringLiteral("POST"));
        QCOMPARE(posts.size(), 1);
        // Reading the request body back into a Cashier checks what was sent, rights included,
        // though `fresh` was given none by this test.
        const Cashier added = Cashier::fromJson(SettingsFixture::bodyOf(posts.first()));
        QCOMPARE(added.pin, QStringLiteral("9362"));
        QCOMPARE(added.name, QStringLiteral("Nova"));
        QCOMPARE(added.accessRights, Cashier::getDefaultAccessRights());
        // The same starting PIN again would be shared: refused.
        auto second = showForm(f, fresh);
        // `fresh` still has no id, so this is another new cashier, and the PIN 9362 is now held by
        // "Nova".
        confirmAndWait(f, second);
        QVERIFY(second);
        QCOMPARE(f.toasts().last(), QStringLiteral("pinTaken"));
    }

    void refusalsKeepTheForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("remove");
        QTest::newRow("update") << "users/2" << false;
        QTest::newRow("delete") << "users/2" << true;
        QTest::newRow("add") << "users" << false;
    }
    void refusalsKeepTheForm()
    {
        QFETCH(QString, path);
        QFETCH(bool, remove);
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        // The refusal is tied to the method, so reading the users, as stored() does, does not use
        // it up.
        f.sim().failNext(path, 500, mwsim::Json { { "message", "no" } }, 1, remove ? QStringLiteral("DELETE") : QStringLiteral("POST"));
        Cashier record = path == QLatin1String("users") ? Cashier() : ::stored(2);
        // The new cashier needs a PIN that nobody in the seed has, or the toast would be
        // "pinTaken" and not the generic error.
        if (!record.id)
            record.pin = QStringLiteral("7777");
        auto form = showForm(f, record);
        if (remove) {
            form->askDelete();
            auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("cashierDelete"));
            QVERIFY(dialog);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return !f.toasts().isEmpty(); }, 15000);
        } else {
            confirmAndWait(f, form);
        }
        QVERIFY(form);
        QCOMPARE(f.toasts().value(0), QStringLiteral("genericError"));
        // The button must be usable again, so that the cashier can try once more in the same form.
        QVERIFY(form->confirmButton()->isEnabled());
    }

    void deleting()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        // Toasts are cleared first, so the wait ends at a toast of this answer or when the form
        // closes. The QPointer is taken by value and still follows the form's deletion.
        const auto answer = [&f](QPointer<CashiersForm> form) {
            f.clearToasts();
            form->askDelete();
            auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("cashierDelete"));
            QVERIFY(dialog);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return !form || !f.toasts().isEmpty(); }, 15000);
        };
        // An administrator stays, with a message.
        auto admin = showForm(f, ::stored(1));
        answer(admin);
        QVERIFY(admin);
        QCOMPARE(f.toasts().value(0), QStringLiteral("cashierDeleteCheck"));
        f.navigator()->removeOverlay(admin);
        // A record never stored: nothing sent, the form closes.
        Cashier fresh;
        fresh.pin = QStringLiteral("9362");
        auto unsaved = showForm(f, fresh);
        answer(unsaved);
        QVERIFY(!unsaved);
        // No DELETE went out for the administrator either: that refusal came without a request.
        QVERIFY(f.requests(QStringLiteral("users/1"), QStringLiteral("DELETE")).isEmpty());
        // A cashier is deleted.
        auto plain = showForm(f, ::stored(3));
        answer(plain);
        QVERIFY(!plain);
        QVERIFY(!::stored(3).id);
    }

    void nonAdministratorHasNoDeleteAndNobodySavesNothing()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = ::stored(2);
        auto own = showForm(f, ::stored(2), true);
        QVERIFY(own->deleteButton()->isHidden());
        // The button is hidden, but askDelete() can also be called directly, and must check the
        // right itself and open no question.
        own->askDelete();
        QVERIFY(!f.overlay<YesNoDialog>(QStringLiteral("cashierDelete")));
        f.navigator()->removeOverlay(own);

        // With nobody logged in, a valid name and a free PIN are still not enough: the form stays
        // and no user is posted.
        f.ds().cashier.reset();
        auto nobody = showForm(f, Cashier(), true);
        type(nobody->nameEdit(), QStringLiteral("Niko"));
        type(nobody->pinEdit(), QStringLiteral("4321"));
        type(nobody->confirmEdit(), QStringLiteral("4321"));
        confirmAndWait(f, nobody);
        QVERIFY(nobody);
        QVERIFY(f.requests(QStringLiteral("users"), QStringLiteral("POST")).isEmpty());
    }

    void pinIsNeverShown()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        auto form = showForm(f, ::stored(2));
        QCOMPARE(form->pinEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(form->confirmEdit()->echoMode(), QLineEdit::Password);
        // The field starts empty instead of holding the stored PIN in dots, which fits the rule
        // that an empty field keeps the old one.
        QVERIFY(form->pinEdit()->text().isEmpty());
        QVERIFY(!::stored(2).toString().contains(QStringLiteral("1111")));
    }

    void rightsOverlay()
    {
        Json stored = Json::object();
        // The five invoice types and both transaction types are off here, which the at-least-one
        // rule does not allow; "custom" is a right the defaults do not know.
        stored["invoice"] = Json { { "Normal", false }, { "Proforma", false }, { "Copy", false }, { "Training", false },
            { "Advance", false }, { "Sale", false }, { "Refund", false }, { "custom", true } };
        stored["reports"] = Json { { "dailyReport", false } };
        stored["extra"] = Json { { "x", true } };
        const Json copy = cashier_rights::workingCopy(stored);
        const Json defaults = Cashier::getDefaultAccessRights();
        // A missing section is the default one; a missing right its default.
        QCOMPARE(copy["settings"], defaults["settings"]);
        QCOMPARE(copy["reports"]["dailyReport"], Json(false));
        QCOMPARE(copy["reports"]["taxReport"], Json(true));
        // The stored section had one right; the copy has as many as the defaults, so the missing
        // ones were filled in and none came twice.
        QCOMPARE(copy["reports"].size(), defaults["reports"].size());
        // An unknown right stays, after the known ones; an unknown section stays too.
        QCOMPARE(copy["invoice"].items().begin().key(), std::string("invoiceCreate"));
        QCOMPARE((--copy["invoice"].end()).key(), std::string("custom"));
        QCOMPARE(copy["extra"], stored["extra"]);
        // The at-least-one rule.
        QCOMPARE(copy["invoice"]["Normal"], Json(true));
        QCOMPARE(copy["invoice"]["Sale"], Json(true));
        QCOMPARE(cashier_rights::workingCopy(Json()), defaults);
    }

    void rightsEditor()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        Cashier cashier = ::stored(2);
        auto* editor = new CashierRights(QStringLiteral("accessRights"), cashier);
        // The editor deletes itself after a successful save; this pointer tells when, and `editor`
        // must not be used after that.
        QPointer<CashierRights> pointer(editor);
        f.navigator()->showOverlay(editor, { OverlayPlacement::Bottom, false });
        // The editor starts with the invoice section open and the reports section closed, which
        // hides its boxes.
        QVERIFY(editor->box(QStringLiteral("invoice"), QStringLiteral("Normal"))->isVisible());
        QVERIFY(!editor->box(QStringLiteral("reports"), QStringLiteral("reports"))->isVisible());
        // Unticking the last invoice type ticks "Normal" again; both transaction types, "Sale".
        for (const char* type : { "Proforma", "Copy", "Training", "Advance", "Normal", "Refund", "Sale" })
            editor->box(QStringLiteral("invoice"), QString::fromLatin1(type))->setChecked(false);
        // The order of unticking matters. "Normal" goes last of the five types, when the other
        // four are off, so it comes back; "Refund" goes before "Sale", so "Sale" is the last of
        // its pair and comes back, while "Refund" stays off.
        QVERIFY(editor->box(QStringLiteral("invoice"), QStringLiteral("Normal"))->isChecked());
        QVERIFY(editor->box(QStringLiteral("invoice"), QStringLiteral("Sale"))->isChecked());
        QVERIFY(!editor->box(QStringLiteral("invoice"), QStringLiteral("Refund"))->isChecked());
        // A refused update keeps the editor open and the stored rights.
        f.sim().failNext(QStringLiteral("users/2"), 500, mwsim::Json { { "message", "no" } });
        editor->confirm();
        (void)QTest::qWaitFor([&] { return !f.toasts().isEmpty(); }, 15000);
        QVERIFY(pointer);
        QCOMPARE(f.toasts().value(0), QStringLiteral("genericError"));
        // Reset, then confirm: the defaults are stored, the whole map.
        editor->reset();
        QVERIFY(editor->box(QStringLiteral("invoice"), QStringLiteral("Refund"))->isChecked());
        // The spy starts after the refused save, so the single signal it counts belongs to the
        // successful one. It keeps its count when the editor is gone.
        QSignalSpy changed(editor, &CashierRights::rightsChanged);
        editor->confirm();
        QVERIFY(QTest::qWaitFor([&] { return !pointer; }, 15000));
        QCOMPARE(changed.size(), 1);
        const auto posts = f.requests(QStringLiteral("users/2"), QStringLiteral("POST"));
        QVERIFY(posts.last().query.contains(QStringLiteral("properties=accessRights")));
        QCOMPARE(::stored(2).accessRights, Cashier::getDefaultAccessRights());
    }

    void list()
    {
        SettingsFixture f;
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({}, true);
        auto* list = new CashiersList;
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy is set up before the list is shown, so the signal of the first load can't slip
        // by.
        QSignalSpy loaded(list, &CashiersList::loaded);
        f.navigator()->showOverlay(list, { OverlayPlacement::Bottom, false });
        QVERIFY(loaded.wait(15000));
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(0).data(CashiersModel::AdminRole).toBool(), true);
        QCOMPARE(list->model()->index(1).data().toString(), QStringLiteral("Марко Петровић"));
        // Only non-administrator rows open the rights editor.
        list->openRights(0);
        QVERIFY(!f.sheetContent() || !f.sheetContent()->findChild<CashierRights*>());
        list->openRights(1);
        QTRY_VERIFY(f.sheetContent() && f.sheetContent()->findChild<CashierRights*>());
        // A failed read shows no rows.
        f.sim().failNext(QStringLiteral("users"), 500, mwsim::Json { { "message", "no" } }, 1, QStringLiteral("GET"));
        list->reload();
        QVERIFY(loaded.wait(15000));
        // The three rows read before must go, so that an old list is not taken for the current
        // one.
        QCOMPARE(list->model()->rowCount(), 0);
    }

    // The list as the cashier reaches it, in the sheet and beside the tree: Tab goes from "add" to
    // the rows and on out of the list; Enter edits the focused row and Space opens its rights (the
    // icons painted in the rows), which the row names for a screen reader; the form that opens
    // has the keyboard in its first field.
    void keyboard_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 450;
        QTest::newRow("pane") << 1280;
    }
    void keyboard()
    {
        QFETCH(int, width);
        SettingsFixture f;
        f.ds().cashier = SettingsFixture::cashier({}, true);
        Settings* screen = f.openShellSettings(width, 800);
        QVERIFY(screen);
        // The window of a busy counter holds many more widgets than this test's shell.
        auto* filler = new QWidget(&f.window());
        // The 600 hidden fields sit in the window's focus chain without being able to take the
        // focus, so finding the next widget for Tab must get past them.
        for (int i = 0; i < 600; ++i)
            new QLineEdit(filler);
        filler->hide();
        CashierSettings::openList(screen);
        CashiersList* list = nullptr;
        QTRY_VERIFY((list = f.window().findChild<CashiersList*>()) && list->isVisible());
        QTRY_COMPARE(list->model()->rowCount(), 3);
        QListView* view = list->view();

        // Tab order: "add", the rows, then out of the list; back again to "add".
        QTRY_VERIFY(list->isAncestorOf(QApplication::focusWidget()));
        list->addButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        // With a current row set, Tab must still leave the view and not walk from row to row.
        view->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != view);
        QVERIFY(QApplication::focusWidget() != nullptr);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list->addButton());
        // Tab alone comes round to "add" again.
        view->setFocus();
        // The limit ends the loop if the focus does not get round. It is below the 600 hidden
        // fields, so a walk that stopped at each of them would fail.
        for (int presses = 0; presses < 300 && QApplication::focusWidget() != list->addButton(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list->addButton());

        // The row's actions are named, and an administrator's row has no rights.
        QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("edit"));
        QCOMPARE(list->model()->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
            QStringLiteral("edit, accessRights"));
        // The current row is still row 0, the administrator's, so Space must open nothing.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        QTest::qWait(50);
        QVERIFY(!f.window().findChild<CashierRights*>());

        view->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Space);
        CashierRights* rights = nullptr;
        QTRY_VERIFY((rights = f.window().findChild<CashierRights*>()) && rights->isVisible());
        SettingsPage::closeContaining(rights);
        QTRY_VERIFY(!f.window().findChild<CashierRights*>());

        // The list is looked up again, with its view and rows, because closing the page may have
        // brought up a new one.
        QTRY_VERIFY((list = f.window().findChild<CashiersList*>()) && list->isVisible());
        QTRY_COMPARE(list->model()->rowCount(), 3);
        view = list->view();
        view->setFocus();
        view->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
        CashiersForm* form = nullptr;
        QTRY_VERIFY((form = f.window().findChild<CashiersForm*>()) && form->isVisible());
        QCOMPARE(form->record().name.value_or(QString()), QStringLiteral("Марко Петровић"));
        QTRY_COMPARE(QApplication::focusWidget(), form->nameEdit());
        SettingsPage::closeContaining(form);
        QTRY_VERIFY(!f.window().findChild<CashiersForm*>());

        // A new cashier's form too starts in its name field.
        QTRY_VERIFY((list = f.window().findChild<CashiersList*>()) && list->isVisible());
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        QTRY_VERIFY((form = f.window().findChild<CashiersForm*>()) && form->isVisible());
        QVERIFY(!form->record().id);
        QTRY_COMPARE(QApplication::focusWidget(), form->nameEdit());
    }

    // The list, the form, the rights editor and the cloud backups in Serbian Cyrillic, to look at.
    void screenshots()
    {
        SettingsFixture f;
        Localization localization;
        localization.setLocale(kSupportedLocales().front().second);
        f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("backup") }, true);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/cashiers");
        QVERIFY(QDir().mkpath(dir));
        // Files are named by content and width, such as list_450.png. The pause lets the window
        // finish drawing first.
        const auto shot = [&](const QString& name, int width) {
            QTest::qWait(100);
            QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
        };
        // Overlays and the route are cleared between pictures; the route is one object for the
        // whole program and would keep its state into the next.
        const auto closeAll = [&] {
            for (QWidget* overlay : f.navigator()->overlays())
                f.navigator()->removeOverlay(overlay);
            AdaptiveLayoutRoute::instance().reset();
            QTest::qWait(50);
        };
        for (int width : { 450, 900, 1400 }) {
            // Of the three widths only 1400 sets the large layout, and it is set before the screen
            // is opened.
            AdaptiveLayoutRoute::instance().setIsLarge(width >= 1400);
            f.window().resize(width, 900);
            Settings* screen = f.openSettings();
            QVERIFY(screen);
            CashierSettings::openList(screen);
            QTRY_VERIFY(f.window().findChild<CashiersList*>());
            auto* list = f.window().findChild<CashiersList*>();
            QSignalSpy loaded(list, &CashiersList::loaded);
            // The list may have loaded before the spy was made. No signal comes then, the wait
            // runs out, and the row count decides.
            QVERIFY(loaded.wait(15000) || list->model()->rowCount() > 0);
            shot(QStringLiteral("list"), width);
            list->openForm(1);
            QTRY_VERIFY(f.window().findChild<CashiersForm*>());
            shot(QStringLiteral("form"), width);
            closeAll();
            screen = f.openSettings();
            CashierSettings::openList(screen);
            QTRY_VERIFY(f.window().findChild<CashiersList*>());
            list = f.window().findChild<CashiersList*>();
            QTRY_VERIFY(list->model()->rowCount() > 0);
            list->openRights(1);
            QTRY_VERIFY(f.window().findChild<CashierRights*>());
            shot(QStringLiteral("rights"), width);
            closeAll();
            screen = f.openSettings();
            // A backup is made first so that the cloud list further down has something to show.
            BackupSettings::exportToCloud(screen);
            if (auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("exportCloudConfirm")))
                QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            QTest::qWait(300);
            BackupSettings::importFromCloud(screen);
            shot(QStringLiteral("import_confirm"), width);
            if (auto* dialog = f.overlay<YesNoDialog>(QStringLiteral("importConfirm")))
                QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            QTRY_VERIFY(f.window().findChild<CloudFilesList*>());
            shot(QStringLiteral("cloud"), width);
            closeAll();
        }
    }
};

QTEST_MAIN(TestUiCashiers)
#include "test_ui_cashiers.moc"
