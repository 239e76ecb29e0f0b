// The category list and picker and the category form against the in-process simulator: paths
// and levels, the count, the search, the picker, and what the form reads, builds and sends.

#include "categories_fixture.h"
#include "utils/text_controller.h"
#include "widgets/articles/categories_list_delegate.h"
#include "widgets/articles/categories_list_model.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Checks the category model by itself and then the list, picker and form on top of a simulated
// middleware. A typical test empties the store, saves a few categories under these fixed ids,
// opens the list and works it by mouse and keyboard. It then looks at the widgets and, where
// something is saved or deleted, at the requests that the simulator recorded. The categories are
// stored before the list opens, because the list shows what it read. Many results arrive through
// the event loop, so they are checked with retrying macros or signal spies.
const QString kA = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
const QString kB = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000002");
const QString kC = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000003");
const QString kD = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000004");

// Reads the rows in their order, so comparing the result checks the sorting as well as the texts.
QStringList paths(CategoriesList* list)
{
    QStringList out;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        out << list->model()->index(row).data(CategoriesListModel::PathRole).toString();
    return out;
}

// Makes root categories without positions, with the ids "0", "1" and so on. In a set of five the
// text "К1" fits a single name; from eleven on it would fit "К10" too.
QList<Category> numbered(int count)
{
    QList<Category> out;
    for (int i = 0; i < count; ++i) {
        Category c;
        c.uuid = QString::number(i);
        c.categoryName = QStringLiteral("К%1").arg(i);
        out << c;
    }
    return out;
}

// Takes the latest request with this path and method. If there is none the answer is a null Json,
// on which at() throws instead of yielding a field.
Json lastBody(CategoriesFixture& f, const QString& path, const QString& method = QStringLiteral("POST"))
{
    const auto requests = f.requests(path, method);
    return requests.isEmpty() ? Json() : CatalogueFixture::bodyOf(requests.last());
}

} // namespace

class TestUiCategories : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelUnderTester();
    void countText_data();
    void countText();
    void pathsAndDepth_data();
    void pathsAndDepth();
    void searchTextAbsentOrEmpty();
    void readFailureShowsNoRows();
    void pickerHandsTheCategoryOn();
    void tapAndEditOpenTheSameForm();
    void subcategoryUnderItsParent();
    void nextPosition_data();
    void nextPosition();
    void recordOfTheForm_data();
    void recordOfTheForm();
    void cleanKeepsTheParentOfASubcategory();
    void refusedSaveKeepsTheForm();
    void deletion();
};

void TestUiCategories::modelUnderTester()
{
    CategoriesListModel model;
    // The tester listens to the model's signals and checks its answers on each change. In this
    // mode a broken rule becomes a test failure, so the steps below are tested even where no
    // comparison follows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCategories(numbered(5), std::nullopt);
    // Of К0 to К4 only К1 fits, so four rows have to leave the model in an orderly way.
    model.setSearch(QStringLiteral("К1"));
    QCOMPARE(model.rowCount(), 1);
    // An absent search, not an empty one: all five rows come back.
    model.setSearch(std::nullopt);
    model.setCategories(numbered(5), std::nullopt); // the same rows again: only data changes
    // From five rows to none, the case in which wrong row removal signals would show.
    model.setCategories({}, std::nullopt);
    QCOMPARE(model.rowCount(), 0);
}

void TestUiCategories::countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The limit lies between 499, which is written exactly, and 500, which already reads "500+".
    QTest::newRow("none") << 0 << QStringLiteral("0");
    QTest::newRow("499") << 499 << QStringLiteral("499");
    QTest::newRow("500") << 500 << QStringLiteral("500+");
    QTest::newRow("700") << 700 << QStringLiteral("500+");
}

void TestUiCategories::countText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    CategoriesListModel model;
    // Before the first setCategories() the count is unknown, which must look different from the
    // "0" of an empty set.
    QCOMPARE(model.countText(), QStringLiteral("..."));
    model.setCategories(numbered(count), std::nullopt);
    QCOMPARE(model.countText(), text);
    QCOMPARE(model.rowCount(), count); // every category is still listed
}

void TestUiCategories::pathsAndDepth_data()
{
    QTest::addColumn<QStringList>("expected"); // "path|depth|has add-subcategory button", in rows order
    // A root has depth 1. The third level is the last, so its rows have no button for a
    // subcategory.
    QTest::newRow("three levels") << QStringList { QStringLiteral("Пиће|1|1"),
        QStringLiteral("Пиће / Сокови|2|1"), QStringLiteral("Пиће / Сокови / Цеђени|3|0") };
    // The depth agrees with the number of slashes in the path plus one. The slash in the root's
    // own name counts too, so this root has depth 2 and its child, with two slashes, has depth 3
    // and no button.
    QTest::newRow("a slash in a name")
        << QStringList { QStringLiteral("Воће/поврће|2|1"), QStringLiteral("Воће/поврће / Јабуке|3|0") };
    // А and Б are each other's parent. The path of А takes in Б and stops when it would come to А
    // again, so both rows have depth 2.
    QTest::newRow("a cycle") << QStringList { QStringLiteral("Б / А|2|1"), QStringLiteral("А / Б|2|1") };
}

void TestUiCategories::pathsAndDepth()
{
    QFETCH(QStringList, expected);
    CategoriesFixture f;
    f.clearCategories();
    // The row's name chooses what is stored, so a renamed row must be renamed here as well; a name
    // that is not known falls through to the cycle.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == QLatin1String("three levels")) {
        f.store(kA, QStringLiteral("Пиће"), std::nullopt, 1);
        f.store(kB, QStringLiteral("Сокови"), kA, 2);
        f.store(kC, QStringLiteral("Цеђени"), kB, 3);
    } else if (tag == QLatin1String("a slash in a name")) {
        f.store(kA, QStringLiteral("Воће/поврће"), std::nullopt, 1);
        f.store(kB, QStringLiteral("Јабуке"), kA, 2);
    } else {
        // Stored data whose parent links go round: the walk ends instead of hanging.
        f.store(kA, QStringLiteral("А"), kB, 1);
        // Closes the ring: А was stored with this id as its parent before Б itself was stored.
        f.store(kB, QStringLiteral("Б"), kA, 2);
    }
    CategoriesList* list = f.openList();
    auto* delegate = qobject_cast<CategoriesListDelegate*>(list->listView()->itemDelegate());
    QStringList shown;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row);
        // The row buttons are painted by the delegate and are not widgets, so their places are
        // worked out from the row's rectangle.
        const QRect rect = list->listView()->visualRect(index);
        const int depth = index.data(CategoriesListModel::DepthRole).toInt();
        // buttonRect() gives the place without regard to the depth, while buttonAt() is told the
        // depth. Asking what lies at the centre of that place shows whether a row of this depth
        // has the button.
        const bool add
            = delegate->buttonAt(
                  rect, delegate->buttonRect(rect, CategoriesListDelegate::Button::addChild).center(), depth)
            == CategoriesListDelegate::Button::addChild;
        shown << QStringLiteral("%1|%2|%3")
                     .arg(index.data(CategoriesListModel::PathRole).toString())
                     .arg(depth)
                     .arg(add ? 1 : 0);
    }
    QCOMPARE(shown, expected);
    // The label puts the model's count in brackets, as in "(3)" for three levels.
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(%1)").arg(expected.size()));
}

void TestUiCategories::searchTextAbsentOrEmpty()
{
    CategoriesFixture f;
    f.clearCategories();
    f.store(kA, QStringLiteral("PIĆE"), std::nullopt, 1);
    f.store(kB, QStringLiteral("Sokovi"), kA, 2);
    // A category without a name: it is listed as long as there is no search, and drops out even
    // for an empty search.
    f.store(kC, std::nullopt, std::nullopt, 3);
    CategoriesList* list = f.openList();
    QCOMPARE(list->model()->rowCount(), 3);
    QLineEdit* search = list->searchField();
    search->setFocus();
    // Lower case finds upper case; a parent's name does not list its children.
    QTest::keyClicks(search, QStringLiteral("pi"));
    // Sokovi has PIĆE in its path but not in its own name, so it must not appear.
    QTRY_COMPARE(paths(list), QStringList { QStringLiteral("PIĆE") });
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(1)"));
    // Typed and deleted: the empty search lists the categories with a name only.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(search, Qt::Key_Backspace);
    // An empty search text is a value of its own, different from no search at all; the row without
    // a name tells the two apart.
    QCOMPARE(list->searchText(), std::optional<QString>(QString()));
    QTRY_COMPARE(paths(list), (QStringList { QStringLiteral("PIĆE"), QStringLiteral("PIĆE / Sokovi") }));
    // The clear control: no search at all.
    list->clearSearchAction()->trigger();
    // Triggering the action takes the search back to absent, which merely emptying the field did
    // not do.
    QCOMPARE(list->searchText(), std::optional<QString>());
    QTRY_COMPARE(list->model()->rowCount(), 3);
}

void TestUiCategories::readFailureShowsNoRows()
{
    CategoriesFixture f;
    // The failure is set up for one GET, before the list exists, so that it meets the list's first
    // read. The later read gets the real categories.
    f.sim().failNext(QStringLiteral("articles/categories"), 500,
        Json { { "message", "Categories are down" } }, 1, QStringLiteral("GET"));
    auto* list = new CategoriesList;
    f.navigator()->push(list);
    // No event has been processed since the push, so the answer cannot have arrived and the label
    // still shows the unknown count.
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(...)"));
    QVERIFY(list->showsNoData());
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Categories are down") });
    QCOMPARE(f.alertTitles(), QStringList { QStringLiteral("error") });
    // The rows follow once the alert is closed.
    QSignalSpy read(list, &CategoriesList::readFinished);
    // The read ends after the alert is closed, so the spy above is set up before the button is
    // pressed.
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (auto* alert = qobject_cast<AlertDialog*>(overlay))
            QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    }
    QVERIFY(read.wait(15000));
    QCOMPARE(list->model()->rowCount(), 0);
    // A failed read still ends the unknown state: the count goes from "..." to 0.
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(0)"));
    // The next notice reads again.
    DataService::instance().notifyListeners();
    // wait() needs a new signal and does not count the first one, so this proves a second read.
    QVERIFY(read.wait(15000));
    QVERIFY(list->model()->rowCount() > 0);
}

void TestUiCategories::pickerHandsTheCategoryOn()
{
    CategoriesFixture f;
    QList<Category> picked;
    // The callback collects the picks, which lets the test count them and see which category was
    // handed over.
    CategoriesList* list = f.openList({ [&picked](const Category& c) { picked << c; }, true });
    QVERIFY(!list->addButton());
    QVERIFY(!list->syncButton());
    // The second row is clicked, so a list with a single row would not do.
    QVERIFY(list->model()->rowCount() > 1);
    const QModelIndex second = list->model()->index(1);
    // The click goes 10 pixels in from the right edge instead of to the centre, so that a button
    // at that end of the row would catch it.
    const QRect rect = list->listView()->visualRect(second);
    // No buttons on the rows: a click anywhere is a tap.
    QTest::mouseClick(
        list->listView()->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 10, rect.center().y()));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().uuid, list->model()->category(1).uuid);
    // The tap went to the callback and did not open the form as well.
    QCOMPARE(f.sheetCount(), 0);
    QCOMPARE(f.navigator()->currentPage(), list); // the list does not close itself
}

void TestUiCategories::tapAndEditOpenTheSameForm()
{
    CategoriesFixture f;
    CategoriesList* list = f.openList();
    QVERIFY(list->addButton() && list->syncButton());
    // Kept as a copy for both halves of the test; its name is read below, so the first category
    // has to have one.
    const Category first = list->model()->category(0);
    const QRect rect = list->listView()->visualRect(list->model()->index(0));
    // The centre of the row stands for a tap; the second half clicks on the edit button instead.
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(f.openForm());
    CategoryForm* tapped = f.openedForm();
    QVERIFY(tapped->isStored());
    QCOMPARE(tapped->nameField()->lineEdit()->text(), *first.categoryName);
    QCOMPARE(tapped->secondButton()->text(), QStringLiteral("delete"));
    // The first form must be gone before the second click, or openForm() would find it again and
    // the second half would prove nothing. `tapped` is not used after this.
    f.navigator()->removeOverlay(f.navigator()->overlays().last());
    auto* delegate = qobject_cast<CategoriesListDelegate*>(list->listView()->itemDelegate());
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {},
        delegate->buttonRect(rect, CategoriesListDelegate::Button::edit).center());
    QTRY_VERIFY(f.openForm());
    CategoryForm* edited = f.openedForm();
    // The same category reached by the other way, so the button and the tap act on the same row.
    QCOMPARE(edited->record().uuid, first.uuid);
    QCOMPARE(edited->nameField()->lineEdit()->text(), *first.categoryName);
}

void TestUiCategories::subcategoryUnderItsParent()
{
    CategoriesFixture f;
    f.clearCategories();
    f.store(kA, QStringLiteral("Пиће"), std::nullopt, 1);
    f.store(kB, QStringLiteral("Сокови"), kA, 1);
    f.store(kC, QStringLiteral("Вода"), kA, 4);
    CategoriesList* list = f.openList();
    // Row 0 must be the parent, because the click below goes to that row's button.
    QCOMPARE(list->model()->category(0).uuid, std::optional<QString>(kA));
    const QRect rect = list->listView()->visualRect(list->model()->index(0));
    auto* delegate = qobject_cast<CategoriesListDelegate*>(list->listView()->itemDelegate());
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {},
        delegate->buttonRect(rect, CategoriesListDelegate::Button::addChild).center());
    QTRY_VERIFY(f.openForm());
    CategoryForm* form = f.openedForm();
    QVERIFY(!form->isStored());
    QVERIFY(form->parentField()->isVisibleTo(form));
    QCOMPARE(form->parentField()->lineEdit()->text(), QStringLiteral("Пиће"));
    // The highest position among the children of Пиће is 4, from Вода, so the new one gets 5. The
    // parent's own position, 1, plays no part.
    QCOMPARE(form->positionField()->lineEdit()->text(), QStringLiteral("5"));
    // A category that is not stored yet shows no external id field, and its second button cancels
    // instead of deleting.
    QVERIFY(!form->externalIdField()->isVisibleTo(form));
    QCOMPARE(form->secondButton()->text(), QStringLiteral("cancel"));
    form->nameField()->lineEdit()->setText(QStringLiteral("Цеђени"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The sheet closes after the save has been answered, so from here on the request is on record.
    QTRY_COMPARE(f.sheetCount(), 0);
    const Json body = lastBody(f, QStringLiteral("articles/categories"));
    // The request carries the parent's id, while the form showed its path.
    QCOMPARE(body.at("parentUuid").get<std::string>(), kA.toStdString());
    QCOMPARE(body.at("categoryName").get<std::string>(), std::string("Цеђени"));
    QCOMPARE(body.at("position").get<qint64>(), 5);
    // The list has read again without being told to by the test, and shows the new category below
    // its parent.
    QTRY_VERIFY(paths(list).contains(QStringLiteral("Пиће / Цеђени")));
}

void TestUiCategories::nextPosition_data()
{
    QTest::addColumn<QList<qint64>>("rootPositions"); // -1: a root category without a position
    QTest::addColumn<QString>("position");
    QTest::newRow("no root categories") << QList<qint64> {} << QStringLiteral("1");
    // The next position is the highest one plus one, 7 + 1 = 8, and not the number of categories
    // plus one, which would be 4.
    QTest::newRow("1, 2, 7") << QList<qint64> { 1, 2, 7 } << QStringLiteral("8");
    // Categories without a position count as none, so the numbering starts at 1.
    QTest::newRow("without positions") << QList<qint64> { -1, -1 } << QStringLiteral("1");
}

void TestUiCategories::nextPosition()
{
    QFETCH(QList<qint64>, rootPositions);
    QFETCH(QString, position);
    CategoriesFixture f;
    f.clearCategories();
    // A child of high position does not count for the root level.
    f.store(kD, QStringLiteral("Дете"), std::nullopt, 3);
    f.await(PosMwUtils::deleteCategory(kD));
    for (int i = 0; i < rootPositions.size(); ++i) {
        const qint64 p = rootPositions.at(i);
        // The -1 of the data row becomes an absent position; ids "root-0", "root-1" and so on keep
        // the categories apart.
        f.store(QStringLiteral("root-%1").arg(i), QStringLiteral("К%1").arg(i), std::nullopt,
            p < 0 ? std::nullopt : std::optional<qint64>(p));
    }
    // Needs root-0 as its parent, so it is left out when there are no roots. If children counted,
    // the row "1, 2, 7" would give 41 instead of 8.
    if (!rootPositions.isEmpty())
        f.store(kD, QStringLiteral("Дете"), QStringLiteral("root-0"), 40);
    CategoriesList* list = f.openList();
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    QTRY_VERIFY(f.openForm());
    CategoryForm* form = f.openedForm();
    QCOMPARE(form->positionField()->lineEdit()->text(), position);
    QVERIFY(!form->parentField()->isVisibleTo(form));
}

void TestUiCategories::recordOfTheForm_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("position");
    QTest::addColumn<std::optional<qint64>>("sent");
    // For a new category an empty field is sent as 0, not as an absent position.
    QTest::newRow("new, empty position") << false << QString() << std::optional<qint64>(0);
    // Twenty digits do not fit a qint64, whose highest value has nineteen. A new category then has
    // no position to fall back on.
    QTest::newRow("new, twenty digits")
        << false << QStringLiteral("12345678901234567890") << std::optional<qint64>();
    // The same unreadable number on a stored category keeps the position it had, 6.
    QTest::newRow("stored, twenty digits")
        << true << QStringLiteral("12345678901234567890") << std::optional<qint64>(6);
    QTest::newRow("stored, typed") << true << QStringLiteral("9") << std::optional<qint64>(9);
}

void TestUiCategories::recordOfTheForm()
{
    QFETCH(bool, stored);
    QFETCH(QString, position);
    QFETCH(std::optional<qint64>, sent);
    CategoriesFixture f;
    f.clearCategories();
    // Six digits: opaque.
    const Category category = f.store(kA, QStringLiteral("Пиће"), std::nullopt, 6, QStringLiteral("123456"));
    // The form hands its record to this callback instead of sending it, so the record can be
    // examined before it is turned into a request.
    QList<Category> handed;
    auto* form = new CategoryForm([&handed](QWidget*, const Category& c) { handed << c; },
        stored ? std::optional<Category>(category) : std::nullopt);
    f.navigator()->push(form);
    QSignalSpy opened(form, &CategoryForm::opened);
    QVERIFY(opened.wait(15000));
    // The stored "123456" has no alpha pair and is read as 0xFF123456, fully opaque.
    if (stored)
        QCOMPARE(form->pickedColor(), std::optional<QColor>(QColor::fromRgba(0xFF123456)));
    form->positionField()->lineEdit()->setText(position);
    form->colorPicker()->pick(4); // the standard blue
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(handed.size(), 1);
    const Category record = handed.first();
    QCOMPARE(record.position, sent);
    // In the record the colour has eight digits with the alpha pair first, in lower case; the
    // request further down has six.
    QCOMPARE(record.color, std::optional<QString>(QStringLiteral("ff2196f3")));
    // A new record must go out without an id; a stored one keeps its own.
    QCOMPARE(record.uuid, stored ? category.uuid : std::nullopt);
    // A second press waits for the outcome of the first.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The callback above reports no outcome, so the first save still counts as running and the
    // second press must not hand over another record.
    QCOMPARE(handed.size(), 1);
    // What the middleware receives: the colour without its alpha pair.
    f.await(stored ? PosMwUtils::updateCategory(record) : PosMwUtils::addCategory(record));
    // An update goes to the path that ends in the category's id, a new category to the plain path.
    // Both are looked up as POST, the default of lastBody().
    QCOMPARE(lastBody(f,
                 stored ? QStringLiteral("articles/categories/") + kA : QStringLiteral("articles/categories"))
                 .at("color")
                 .get<std::string>(),
        std::string("2196f3"));
}

void TestUiCategories::cleanKeepsTheParentOfASubcategory()
{
    CategoriesFixture f;
    f.clearCategories();
    f.store(kA, QStringLiteral("Пиће"), std::nullopt, 1);
    f.store(kB, QStringLiteral("Сокови"), kA, 1);
    CategoriesList* list = f.openList();
    // Row 1 is Сокови, itself a subcategory, so the parent field below has to show a whole path
    // and not just a name.
    list->addChild(1);
    QTRY_VERIFY(f.openForm());
    CategoryForm* form = f.openedForm();
    QCOMPARE(form->parentField()->lineEdit()->text(), QStringLiteral("Пиће / Сокови"));
    form->nameField()->lineEdit()->setText(QStringLiteral("Цеђени"));
    // On a category that is not stored this button empties the form and leaves it open. The parent
    // field goes out of sight, yet the parent must be remembered for the save.
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QVERIFY(!form->parentField()->isVisibleTo(form));
    QVERIFY(form->nameField()->lineEdit()->text().isEmpty());
    QCOMPARE(form->pickedColor(), std::optional<QColor>());
    // Сокови has no children, so the next position there is 1. Counted at the root level it would
    // be 2, after Пиће at 1.
    QCOMPARE(form->positionField()->lineEdit()->text(), QStringLiteral("1"));
    // The cleaning emptied the name, so it is typed anew before saving.
    form->nameField()->lineEdit()->setText(QStringLiteral("Цеђени"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.sheetCount(), 0);
    // The parent field is hidden by now, but the request still names Сокови as the parent.
    QCOMPARE(lastBody(f, QStringLiteral("articles/categories")).at("parentUuid").get<std::string>(),
        kB.toStdString());
}

void TestUiCategories::refusedSaveKeepsTheForm()
{
    CategoriesFixture f;
    CategoriesList* list = f.openList();
    list->addRoot();
    QTRY_VERIFY(f.openForm());
    CategoryForm* form = f.openedForm();
    form->nameField()->lineEdit()->setText(QStringLiteral("Ново"));
    // Set up after the form is open and limited to POST, so that it meets the save and not a read
    // of the same path.
    f.sim().failNext(QStringLiteral("articles/categories"), 400, Json { { "message", "Name taken" } }, 1,
        QStringLiteral("POST"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Name taken") });
    // The same form object as before, not a new one opened with the old values.
    QCOMPARE(f.openForm(), form);
    QCOMPARE(form->nameField()->lineEdit()->text(), QStringLiteral("Ново"));
    // After a refusal the button must work again so that the save can be repeated, unlike during a
    // save that is still running.
    QVERIFY(form->okButton()->isEnabled());
}

void TestUiCategories::deletion()
{
    CategoriesFixture f;
    f.clearCategories();
    f.store(kA, QStringLiteral("Пиће"), std::nullopt, 1);
    CategoriesList* list = f.openList();
    list->edit(0);
    QTRY_VERIFY(f.openForm());
    CategoryForm* form = f.openedForm();
    // Looks the dialog up anew at each call, because every press of the delete button brings
    // another one. Answers null when none is open.
    auto yesNo = [&f]() -> YesNoDialog* {
        for (QWidget* overlay : f.navigator()->overlays()) {
            if (auto* dialog = qobject_cast<YesNoDialog*>(overlay))
                return dialog;
        }
        return nullptr;
    };
    // "Back" deletes nothing.
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QVERIFY(yesNo());
    QCOMPARE(yesNo()->text(), QStringLiteral("categoryDelete"));
    QTest::mouseClick(yesNo()->backButton(), Qt::LeftButton);
    // Checked against the recorded requests, since the form alone would not show whether a DELETE
    // had been sent.
    QVERIFY(f.requests(QStringLiteral("articles/categories/") + kA, QStringLiteral("DELETE")).isEmpty());
    // A refusal: the alert, and the form stays.
    f.sim().failNext(QStringLiteral("articles/categories/") + kA, 409, Json { { "message", "In use" } }, 1,
        QStringLiteral("DELETE"));
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTest::mouseClick(yesNo()->confirmButton(), Qt::LeftButton);
    // The alert shows a text of its own and not the "In use" of the answer, whereas a refused save
    // shows the message that came with the answer.
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("categoryDeleteRefused") });
    QCOMPARE(f.openForm(), form);
    // Takes away the alert and leaves the form in place, because the next press is made on that
    // same form.
    for (QWidget* overlay : f.navigator()->overlays()) {
        if (qobject_cast<AlertDialog*>(overlay))
            f.navigator()->removeOverlay(overlay);
    }
    // Confirmed: deleted, the list reads again, the form closes.
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTest::mouseClick(yesNo()->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(f.sheetCount(), 0);
    // The refused attempt and the confirmed one; "Back" added none.
    QCOMPARE(f.requests(QStringLiteral("articles/categories/") + kA, QStringLiteral("DELETE")).size(), 2);
    // The list reads again after the deletion, and the one stored category is gone.
    QTRY_COMPARE(list->model()->rowCount(), 0);
}

QTEST_MAIN(TestUiCategories)
#include "test_ui_categories.moc"
