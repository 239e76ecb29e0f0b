// The synchronisation dialogs of articles, categories and clients, and the category fill dialog
// of the tile grid, against the in-process simulator.

#include "catalogue_fixture.h"
#include "layouts/tile_pickers.h"
#include "localization/localization.h"
#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_routes.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/text_controller.h"
#include "widgets/articles/categories_list.h"
#include "widgets/articles/category_form.h"
#include "widgets/articles/edit_inventory.h"
#include "widgets/articles/populate_category_dialog.h"
#include "widgets/articles/sync_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Operation = SyncDialog::Operation;

namespace {

// path, pull key, push key, factory
struct Family {
    // The base of the family's requests: DELETE goes to the path itself, while
    // "/fetch-all-from-server" and "/send-all-to-server" are added to it for pulling and pushing.
    QString path;
    QString pullKey;
    QString pushKey;
    // The callback is what the caller wants done to reload its own list. Only the categories
    // factory hands it on; for articles and clients it is accepted and dropped, so the tests can
    // build each family in the same way.
    std::function<SyncDialog*(std::function<void()>)> make;
};

Family family(const QString& name)
{
    if (name == QLatin1String("articles"))
        return { QStringLiteral("articles"), QStringLiteral("syncArticleNr"),
            QStringLiteral("sendAllArticlesFinished"),
            [](std::function<void()>) { return SyncDialog::articles(); } };
    if (name == QLatin1String("categories"))
        return { QStringLiteral("articles/categories"), QStringLiteral("syncCategoryNr"),
            QStringLiteral("sendAllCategoriesFinished"),
            [](std::function<void()> refresh) { return SyncDialog::categories(refresh); } };
    // Any name other than the two above ends up here, so a misspelt row name would silently test
    // the clients.
    return { QStringLiteral("clients"), QStringLiteral("syncClientNr"),
        QStringLiteral("sendAllClientsFinished"),
        [](std::function<void()>) { return SyncDialog::clients(); } };
}

// Gives the first overlay of the wanted type in the navigator's order, or null if there is none.
// It serves both to reach a dialog and to prove that it has gone.
template <class T> T* overlayOf(CatalogueFixture& f)
{
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (auto* found = qobject_cast<T*>(overlay))
            return found;
    }
    return nullptr;
}

// One title per open alert. Comparing the whole list therefore also shows that no second alert was
// opened.
QStringList alertTitles(CatalogueFixture& f)
{
    QStringList out;
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (auto* alert = qobject_cast<AlertDialog*>(overlay))
            out << alert->title();
    }
    return out;
}

} // namespace

class TestUiCatalogueDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest does not run slots ending in _data as tests; it looks for a test's own name plus that
    // ending. The short forwarding slots below give the tests the same three rows in this way.
    void families_data();
    void pullCounts();
    void pullCounts_data() { families_data(); }
    void pullNeedsASerialNumber();
    void failedPull();
    void failedPull_data() { families_data(); }
    void deletionAsksFirst();
    void deletionAsksFirst_data() { families_data(); }
    void pushWithoutConfirmation();
    void pushWithoutConfirmation_data() { families_data(); }
    void populateButtons_data();
    void populateButtons();
    void populateCloses();
    void otherAreasOpenTheSharedForms();
    void screenshots();
};

void TestUiCatalogueDialogs::families_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("articles") << QStringLiteral("articles");
    QTest::newRow("categories") << QStringLiteral("categories");
    QTest::newRow("clients") << QStringLiteral("clients");
}

void TestUiCatalogueDialogs::pullCounts()
{
    QFETCH(QString, name);
    const Family fam = family(name);
    CatalogueFixture f;
    // Pulling needs a serial number; without one no request is sent, as pullNeedsASerialNumber()
    // shows.
    f.ds().deviceData = Json { { "serialNumber", "SIM-TEST" } };
    // The remote copy: what the terminal holds now.
    f.await(name == QLatin1String("articles")     ? PosMwUtils::sendAllToServer()
            : name == QLatin1String("categories") ? PosMwUtils::sendAllCategoriesToServer()
                                                  : PosMwUtils::sendAllClientsToServer());
    const QString fetch = fam.path + QStringLiteral("/fetch-all-from-server");
    // The preparation above has left requests in the journal. Clearing it lets the counts below
    // start from zero, and the spy for notifications is made only now for the same reason.
    f.sim().clearJournal();
    QSignalSpy notified(&DataService::instance(), &DataService::changed);

    // Nothing changed: "syncNochange".
    SyncDialog* dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    // Made before the click, so a quick answer cannot be missed.
    QSignalSpy finished(dialog, &SyncDialog::operationFinished);
    QTest::mouseClick(dialog->button(Operation::pullChanged), Qt::LeftButton);
    QVERIFY(finished.wait(15000));
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("syncNochange") });
    QCOMPARE(alertTitles(f), QStringList { QStringLiteral("success") });
    QVERIFY(!overlayOf<SyncDialog>(f));
    QVERIFY(!overlayOf<FullScreenLoader>(f));
    // The lists are told even when nothing changed.
    QCOMPARE(notified.size(), 1);
    auto fetches = f.requests(fetch, QStringLiteral("POST"));
    QCOMPARE(fetches.size(), 1);
    // Pulling only the changes is marked with sync=true; pulling every record sends the same
    // request without a query, as the end of this test checks.
    QCOMPARE(fetches.first().query, QStringLiteral("sync=true"));
    // Alerts stay open until removed. Left here, this one would appear next to the second text in
    // the comparison below.
    f.navigator()->removeOverlay(overlayOf<AlertDialog>(f));

    // Every record: the count goes into the family's text.
    f.sim().failNext(fetch, 200, Json { { "count", 12 } });
    dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    QSignalSpy finishedAll(dialog, &SyncDialog::operationFinished);
    QTest::mouseClick(dialog->button(Operation::pullAll), Qt::LeftButton);
    QVERIFY(finishedAll.wait(15000));
    QTRY_COMPARE(f.alertTexts(), QStringList { fam.pullKey + QStringLiteral("(p=12)") });
    fetches = f.requests(fetch, QStringLiteral("POST"));
    // The journal was not cleared after the first pull, so two is one request for each of the two
    // pulls.
    QCOMPARE(fetches.size(), 2);
    QCOMPARE(fetches.last().query, QString());
}

void TestUiCatalogueDialogs::pullNeedsASerialNumber()
{
    CatalogueFixture f;
    f.ds().deviceData = Json::object();
    SyncDialog* dialog = SyncDialog::categories();
    SyncDialog::open(f.navigator(), dialog);
    // The pull is called directly and awaited, not clicked, so it has certainly ended when the
    // absence of a request is checked.
    f.await(dialog->pull(false));
    QVERIFY(f.requests(QStringLiteral("articles/categories/fetch-all-from-server")).isEmpty());
    // Without a serial number the pull ends early: the same dialog is still open and no alert
    // explains why.
    QCOMPARE(overlayOf<SyncDialog>(f), dialog);
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiCatalogueDialogs::failedPull()
{
    QFETCH(QString, name);
    const Family fam = family(name);
    CatalogueFixture f;
    f.ds().deviceData = Json { { "serialNumber", "SIM-TEST" } };
    QStringList order;
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    // The window is the context object, so the connection ends with it. Both callbacks write into
    // one list, which keeps the order in which they ran.
    connect(&DataService::instance(), &DataService::changed, &f.window(),
        [&order] { order << QStringLiteral("notify"); });
    SyncDialog* dialog = fam.make([&order] { order << QStringLiteral("refresh"); });
    SyncDialog::open(f.navigator(), dialog);
    // The failure is set for this one path, so other requests made meanwhile are answered as
    // usual.
    f.sim().failNext(fam.path + QStringLiteral("/fetch-all-from-server"), 502,
        Json { { "message", "Server unreachable" } });
    QTest::mouseClick(dialog->button(Operation::pullAll), Qt::LeftButton);
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Server unreachable") });
    QCOMPARE(alertTitles(f), QStringList { QStringLiteral("error") });
    QVERIFY(!overlayOf<SyncDialog>(f));
    // The category list reloads first; every list is told.
    QCOMPARE(order,
        name == QLatin1String("categories")
            ? (QStringList { QStringLiteral("refresh"), QStringLiteral("notify") })
            : QStringList { QStringLiteral("notify") });
    // An answer without a whole-number count is a failure too.
    f.navigator()->removeOverlay(overlayOf<AlertDialog>(f));
    // Status 200 with a text in place of the number: the answer arrives but cannot be used, and
    // the title has to be "error" again.
    f.sim().failNext(fam.path + QStringLiteral("/fetch-all-from-server"), 200, Json { { "count", "many" } });
    dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    QTest::mouseClick(dialog->button(Operation::pullChanged), Qt::LeftButton);
    QTRY_COMPARE(alertTitles(f), QStringList { QStringLiteral("error") });
}

void TestUiCatalogueDialogs::deletionAsksFirst()
{
    QFETCH(QString, name);
    const Family fam = family(name);
    CatalogueFixture f;
    SyncDialog* dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    QSignalSpy notified(&DataService::instance(), &DataService::changed);

    // "No": nothing is sent and the dialog stays.
    QTest::mouseClick(dialog->button(Operation::deleteAll), Qt::LeftButton);
    // The question has to be open as soon as the click returns, hence no retry.
    YesNoDialog* question = overlayOf<YesNoDialog>(f);
    QVERIFY(question);
    QCOMPARE(question->confirmButton()->text(), QStringLiteral("yes"));
    QCOMPARE(question->backButton()->text(), QStringLiteral("no"));
    QTest::mouseClick(question->backButton(), Qt::LeftButton);
    QVERIFY(!overlayOf<YesNoDialog>(f));
    // Compared with the pointer itself, so a dialog closed and opened anew would not pass.
    QCOMPARE(overlayOf<SyncDialog>(f), dialog);
    QVERIFY(f.requests(fam.path, QStringLiteral("DELETE")).isEmpty());

    // "Yes": deleted, the lists are told, the dialog closes without an alert.
    QTest::mouseClick(dialog->button(Operation::deleteAll), Qt::LeftButton);
    // The first answer was no, so the operation begins only with the next click. The spy is ready
    // before it.
    QSignalSpy finished(dialog, &SyncDialog::operationFinished);
    QTest::mouseClick(overlayOf<YesNoDialog>(f)->confirmButton(), Qt::LeftButton);
    QVERIFY(finished.wait(15000));
    QTRY_VERIFY(!overlayOf<SyncDialog>(f));
    QCOMPARE(f.requests(fam.path, QStringLiteral("DELETE")).size(), 1);
    // The spy has been there since before the "No" branch, so one notification also shows that
    // refusing the question told no one.
    QCOMPARE(notified.size(), 1);
    QVERIFY(f.alertTexts().isEmpty());
    QVERIFY(!overlayOf<FullScreenLoader>(f));

    // A refusal: an alert, and the lists are not told.
    dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    // The failure is tied to the DELETE method, so a read of the same path cannot use it up before
    // the deletion arrives.
    f.sim().failNext(fam.path, 500, Json { { "message", "Locked" } }, 1, QStringLiteral("DELETE"));
    QTest::mouseClick(dialog->button(Operation::deleteAll), Qt::LeftButton);
    QTest::mouseClick(overlayOf<YesNoDialog>(f)->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Locked") });
    QVERIFY(!overlayOf<SyncDialog>(f));
    // Still the one from the successful deletion above.
    QCOMPARE(notified.size(), 1);
}

void TestUiCatalogueDialogs::pushWithoutConfirmation()
{
    QFETCH(QString, name);
    const Family fam = family(name);
    CatalogueFixture f;
    SyncDialog* dialog = fam.make({});
    SyncDialog::open(f.navigator(), dialog);
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    QTest::mouseClick(dialog->button(Operation::push), Qt::LeftButton);
    // Checked right after the click: a question would be open by now, as in deletionAsksFirst().
    QVERIFY(!overlayOf<YesNoDialog>(f));
    QTRY_COMPARE(f.alertTexts(), QStringList { fam.pushKey });
    QCOMPARE(alertTitles(f), QStringList { QStringLiteral("success") });
    QCOMPARE(f.requests(fam.path + QStringLiteral("/send-all-to-server"), QStringLiteral("POST")).size(), 1);
    // Sending the records out changes nothing on the terminal, so the lists have no reason to read
    // again.
    QCOMPARE(notified.size(), 0);
    QVERIFY(!overlayOf<SyncDialog>(f));
}

void TestUiCatalogueDialogs::populateButtons_data()
{
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("missing");
    QTest::addColumn<bool>("giveMissing"); // the caller passes onAddMissing
    QTest::addColumn<bool>("giveDelete"); // the caller passes onDeleteAll
    QTest::addColumn<bool>("missingEnabled");
    QTest::addColumn<bool>("deleteEnabled");
    // Delete is disabled because its callback is not given; the count of missing categories alone
    // does not decide it.
    QTest::newRow("no tiles yet") << 5 << 5 << true << false << true << false;
    // The callback for the missing ones is given, but with none missing the button must still be
    // disabled. It needs both the callback and a count above zero.
    QTest::newRow("every category has a tile") << 5 << 0 << true << true << false << true;
    QTest::newRow("some missing") << 5 << 2 << true << true << true << true;
    QTest::newRow("no categories") << 0 << 0 << false << false << false << false;
}

void TestUiCatalogueDialogs::populateButtons()
{
    QFETCH(int, all);
    QFETCH(int, missing);
    QFETCH(bool, giveMissing);
    QFETCH(bool, giveDelete);
    QFETCH(bool, missingEnabled);
    QFETCH(bool, deleteEnabled);
    CatalogueFixture f;
    QStringList ran;
    PopulateCategoryOptions options;
    options.allCount = all;
    options.missingCount = missing;
    // As the tile grid does: each action closes the dialog first.
    QPointer<PopulateCategoryDialog> dialog;
    auto closing = [&f, &dialog, &ran](const QString& name) {
        return [&f, &dialog, &ran, name] {
            f.navigator()->removeOverlay(dialog);
            ran << name;
        };
    };
    options.onAddAll = closing(QStringLiteral("all"));
    if (giveMissing)
        options.onAddMissing = closing(QStringLiteral("missing"));
    if (giveDelete)
        options.onDeleteAll = closing(QStringLiteral("delete"));
    dialog = new PopulateCategoryDialog(options);
    PopulateCategoryDialog::open(f.navigator(), dialog);
    QCOMPARE(dialog->fullText(dialog->addAllButton()), QStringLiteral("addAllCategories(count=%1)").arg(all));
    QCOMPARE(dialog->fullText(dialog->addMissingButton()),
        QStringLiteral("addMissingCategories(count=%1)").arg(missing));
    // Adding every category stays possible in each row, even with a count of 0.
    QVERIFY(dialog->addAllButton()->isEnabled());
    QCOMPARE(dialog->addMissingButton()->isEnabled(), missingEnabled);
    QCOMPARE(dialog->deleteAllButton()->isEnabled(), deleteEnabled);
    // A disabled button does nothing; an enabled one runs its action.
    QTest::mouseClick(dialog->addMissingButton(), Qt::LeftButton);
    if (missingEnabled) {
        QCOMPARE(ran, QStringList { QStringLiteral("missing") });
        // Removing the overlay does not delete the dialog at once, so its end is waited for. The
        // row stops here because the dialog is closed and its other buttons can no longer be used.
        QTRY_VERIFY(!dialog);
        return;
    }
    // Reached when the middle button is disabled: the click on it above must have run nothing.
    QVERIFY(ran.isEmpty());
    QTest::mouseClick(dialog->addAllButton(), Qt::LeftButton);
    QCOMPARE(ran, QStringList { QStringLiteral("all") });
    QTRY_VERIFY(!dialog);
}

void TestUiCatalogueDialogs::populateCloses()
{
    CatalogueFixture f;
    int ran = 0;
    PopulateCategoryOptions options;
    options.allCount = 3;
    options.missingCount = 3;
    options.onAddAll = [&ran] { ++ran; };
    options.onAddMissing = [&ran] { ++ran; };
    auto* dialog = new PopulateCategoryDialog(options);
    PopulateCategoryDialog::open(f.navigator(), dialog);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!overlayOf<PopulateCategoryDialog>(f));
    // A click outside the box.
    dialog = new PopulateCategoryDialog(options);
    PopulateCategoryDialog::open(f.navigator(), dialog);
    // The dialog's parent is the barrier that covers the page, and the point (2, 2) in its corner
    // lies outside the centred box.
    QWidget* barrier = dialog->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_VERIFY(!overlayOf<PopulateCategoryDialog>(f));
    // Escape.
    dialog = new PopulateCategoryDialog(options);
    PopulateCategoryDialog::open(f.navigator(), dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!overlayOf<PopulateCategoryDialog>(f));
    // Three ways of closing, one counter: none of them may run an action.
    QCOMPARE(ran, 0);
    // The box is no fixed share of the window. At 300 it takes 280, about 93 percent; at 450 it
    // takes 360, which is 80 percent; at 1400 it takes 400, under 30 percent.
    QCOMPARE(PopulateCategoryDialog::boxWidth(300), 280.0);
    QCOMPARE(PopulateCategoryDialog::boxWidth(450), 360.0);
    QCOMPARE(PopulateCategoryDialog::boxWidth(1400), 400.0);
}

void TestUiCatalogueDialogs::otherAreasOpenTheSharedForms()
{
    CatalogueFixture f;
    // The tile grid: the picker and the fill dialog (the fixture installed the catalogue).
    QList<Category> picked;
    auto* picker = qobject_cast<CategoriesList*>(
        TilePickers::factories().categoryPicker([&picked](const Category& c) { picked << c; }));
    QVERIFY(picker);
    QSignalSpy read(picker, &CategoriesList::readFinished);
    f.navigator()->push(picker);
    QVERIFY(read.wait(15000));
    // The picker only chooses, so it has no button for adding a category; the settings list
    // further down must have one.
    QVERIFY(!picker->addButton());
    picker->tapRow(0);
    QCOMPARE(picked.size(), 1);
    int added = 0;
    // The arguments are the number of categories, the number without a tile, then the actions for
    // adding all, adding the missing and deleting. With 0 missing and an empty second action that
    // button is disabled, while the given delete action keeps its own enabled.
    auto* fill = qobject_cast<PopulateCategoryDialog*>(TilePickers::factories().populateCategoryDialog(
        8, 0, [&added] { ++added; }, {}, [] {}));
    QVERIFY(fill);
    PopulateCategoryDialog::open(f.navigator(), fill);
    QVERIFY(!fill->addMissingButton()->isEnabled());
    QVERIFY(fill->deleteAllButton()->isEnabled());
    QTest::mouseClick(fill->addAllButton(), Qt::LeftButton);
    QCOMPARE(added, 1);
    f.navigator()->removeOverlay(fill);
    // The factories are shared by the whole program, so they are put back for whatever runs next.
    // The same is done for the settings forms at the end.
    TilePickers::restoreDefaults();

    // The settings' article section.
    installSettingsScreens();
    // The form is never put into a window or given a parent, so the pointer owns it and deletes it
    // at the end of the test.
    std::unique_ptr<QWidget> list(SettingsForms::build(QStringLiteral("categoriesList")));
    auto* categories = qobject_cast<CategoriesList*>(list.get());
    QVERIFY(categories);
    QVERIFY(categories->addButton()); // the managing list, not the picker
    for (const QString& mode : { QStringLiteral("add"), QStringLiteral("sub"), QStringLiteral("set") }) {
        // Each form lives for one turn of the loop. The mode goes in as text and has to come back
        // as the same text through modeText().
        std::unique_ptr<QWidget> form(
            SettingsForms::build(QStringLiteral("editInventory"), { { QStringLiteral("mode"), mode } }));
        auto* inventory = qobject_cast<EditInventory*>(form.get());
        QVERIFY(inventory);
        QCOMPARE(inventory_rules::modeText(inventory->mode()), mode);
    }
    SettingsForms::restoreDefaults();
    QTest::qWait(50); // the lists' reads land here
}

void TestUiCatalogueDialogs::screenshots()
{
    CatalogueFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic, the longest texts
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/catalogue");
    QDir().mkpath(dir);
    // The pause lets the layout settle before the picture is taken. A failing QVERIFY inside a
    // lambda leaves only the lambda: the test is marked as failed but goes on to the next picture.
    // The name is built as in sync_dialog_450.png.
    auto shoot = [&f, &dir](const QString& name, int width) {
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/%1_%2.png").arg(name).arg(width)));
    };
    // No button cuts its text.
    auto whole = [](QWidget* root) {
        // Text and icon together have to fit into the button's width. Hidden buttons are passed
        // over, since they may not have been laid out.
        for (QPushButton* button : root->findChildren<QPushButton*>()) {
            if (button->isVisible() && !root->inherits("PopulateCategoryDialog"))
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width()
                        <= button->width(),
                    qPrintable(button->text()));
        }
    };
    for (const int width : { 450, 900, 1400 }) {
        f.window().resize(width, 900);
        auto* list = new CategoriesList;
        QSignalSpy read(list, &CategoriesList::readFinished);
        f.navigator()->push(list);
        QVERIFY(read.wait(15000));
        list->addChild(0);
        // Exactly one overlay: the category form is open and nothing from an earlier step is left
        // over.
        QTRY_VERIFY(f.navigator()->overlayCount() == 1);
        shoot(QStringLiteral("category_form"), width);
        whole(f.navigator()->overlays().first());
        f.navigator()->removeOverlay(f.navigator()->overlays().first());
        shoot(QStringLiteral("categories"), width);

        SyncDialog* sync = SyncDialog::categories();
        SyncDialog::open(f.navigator(), sync);
        shoot(QStringLiteral("sync_dialog"), width);
        whole(sync);
        f.navigator()->removeOverlay(sync);

        // With 3 of 8 missing and all three actions given, each button is enabled in the picture.
        PopulateCategoryOptions options;
        options.allCount = 8;
        options.missingCount = 3;
        options.onAddAll = [] {};
        options.onAddMissing = [] {};
        options.onDeleteAll = [] {};
        auto* populate = new PopulateCategoryDialog(options);
        PopulateCategoryDialog::open(f.navigator(), populate);
        shoot(QStringLiteral("populate_dialog"), width);
        f.navigator()->removeOverlay(populate);

        auto* inventory = new EditInventory(inventory_rules::Mode::add);
        ModalOptions sheet;
        sheet.anchor = QStringLiteral("lager");
        // The sheet's task lasts as long as the sheet is open, so waiting for it here would block
        // the test. It is started and left to run while the form is filled in and photographed.
        startDetached(myModal(f.navigator(), inventory, sheet), QStringLiteral("the inventory sheet"));
        inventory->code()->setText(QStringLiteral("1"));
        // Looks up the code entered above, so the picture shows the form after a lookup and the
        // width checks apply to that state.
        f.await(inventory->lookUp());
        shoot(QStringLiteral("edit_inventory"), width);
        // The whole form fits the sheet's width: nothing scrolls sideways.
        QVERIFY2(inventory->minimumSizeHint().width() <= inventory->parentWidget()->width(),
            qPrintable(QString::number(width)));
        whole(inventory);
        // The sheet goes first and then the list below it, so the next width begins with no
        // overlay and the same page as before.
        f.navigator()->removeOverlay(f.navigator()->overlays().first());
        f.navigator()->pop();
    }
}

QTEST_MAIN(TestUiCatalogueDialogs)
#include "test_ui_catalogue_dialogs.moc"
