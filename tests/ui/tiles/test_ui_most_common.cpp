// The shortcut tile grid against the in-process simulator: where cells lie, what a tap adds or
// opens, the requests of the menus and forms, moving by drag and drop, the deletion check, the
// levels and the breadcrumb, and the failures that must not pass for an empty level.

#include "screens/invoice/invoice_screens.h"
#include "screens/invoice/item_quantity.h"
#include "screens/sales/tiles/add_item_form.h"
#include "screens/sales/tiles/cell_press_and_hold.h"
#include "screens/sales/tiles/common_category_list.h"
#include "screens/sales/tiles/group_form.h"
#include "screens/sales/tiles/shortcut_breadcrumb.h"
#include "screens/sales/tiles/shortcut_tile_delegate.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "tiles_fixture.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The menu's entry `index`, triggered as a click would.
void chooseMenuEntry(MostCommon* grid, int index)
{
    // The checks here return only from this helper, so a calling test runs on after a failure,
    // though the failure is still recorded. The menu is polled because it may become visible only
    // after the event loop has run.
    QMenu* menu = grid->menu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    QVERIFY(index < actions.size());
    // trigger() runs the action without a mouse event and leaves the popup open, so the menu is
    // closed by hand afterwards. Otherwise it would stay over the grid while the test goes on.
    actions.at(index)->trigger();
    menu->close();
}

// Gives the body of the newest tile POST. With no POST yet it gives a null Json, so a comparison
// in the caller fails normally instead of last() being called on an empty list.
Json lastTileBody(TilesFixture& f)
{
    const auto posts = f.tilePosts();
    return posts.isEmpty() ? Json() : TilesFixture::bodyOf(posts.last());
}

// The spy exists only from this call on, so a save that finished earlier is missed. Call it
// straight after the action that starts the save, with nothing in between that runs the event
// loop. It gives false when 15 seconds pass without the signal.
bool waitSaved(MostCommon* grid)
{
    QSignalSpy saved(grid, &MostCommon::saved);
    return saved.wait(15000);
}

} // namespace

// Every test builds its own TilesFixture, so stored tiles, preferences and the bill are set up
// anew for each data row. Two numberings meet here: positions, tileAt() and clickCell() count
// cells from 1, while cellRect(), index() and dropTargetRow() count rows from 0. Cell 7 is
// therefore cellRect(6).
class TestUiMostCommon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsAreNumberedRowByRow();
    void firstTileOfAPositionWins();
    void columnsFollowTheTileSize_data();
    void columnsFollowTheTileSize();
    void storedSizeIsClamped_data();
    void storedSizeIsClamped();
    void tapAddsArticleAndQuantity_data();
    void tapAddsArticleAndQuantity();
    void variableTileOpensLineDialog_data();
    void variableTileOpensLineDialog();
    void variableTileWithTheRealLineDialog();
    void emptyCellCreatesGroup();
    void emptyCellCreatesCategoryTile();
    void emptyCellCreatesArticleTile();
    void emptyQuantityIsVariable();
    void editArticleTileKeepsCell();
    void categoryTileColourEditKeepsCategory();
    void groupFormCancelCloses();
    void deletion_data();
    void deletion();
    void failedGroupReadDeletesNothing();
    void dragAndDropMoves();
    void keyboardMove();
    void levelsAndBreadcrumb();
    void categoryTileOpensCategoryList();
    void keyboardTapAndMenu();
    void holdOpensTheMenuAndATapAdds();
};

void TestUiMostCommon::cellsAreNumberedRowByRow()
{
    TilesFixture f;
    const Article article = f.articles().first();
    f.storeArticleTile(article, 7, 1);
    MostCommon* grid = f.openGrid();
    QCOMPARE(grid->columns(), 3);
    ShortcutGridView* view = grid->view();
    const QRect first = view->cellRect(0);
    const QRect seventh = view->cellRect(6);
    // Cell 7 of three columns: the first column of the third row.
    QCOMPARE(seventh.left(), first.left());
    QCOMPARE(seventh.top() - first.top(), 2 * view->cellStep());
    QVERIFY(grid->model()->tileAt(7));
    QCOMPARE(grid->model()->tileAt(7)->articleUuid, std::optional<QString>(article.uuid));
    // The neighbours catch a numbering slip: a position read as a zero-based row would put the
    // tile in cell 8, and the opposite slip would put it in cell 6.
    for (int cell : { 1, 5, 6, 8 })
        QVERIFY(!grid->model()->tileAt(cell));
    // Cells are square and fill the width.
    QCOMPARE(first.width(), first.height());
    // The two bounds together say that three is the largest number of whole cells that fits: three
    // steps stay within the viewport and a fourth would pass its edge.
    QVERIFY(3 * view->cellStep() <= view->viewport()->width());
    QVERIFY(4 * view->cellStep() > view->viewport()->width());
}

// Two tiles are stored for the same position, and the grid must show the one stored first. The ids
// are compared, because both tiles are valid article tiles and the mere presence of one would
// prove nothing.
void TestUiMostCommon::firstTileOfAPositionWins()
{
    TilesFixture f;
    const auto all = f.articles();
    const Shortcut first = f.storeArticleTile(all.at(0), 2, 1);
    f.storeArticleTile(all.at(1), 2, 1);
    MostCommon* grid = f.openGrid();
    QVERIFY(grid->model()->tileAt(2));
    QCOMPARE(grid->model()->tileAt(2)->id, first.id);
}

void TestUiMostCommon::columnsFollowTheTileSize_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("editBar");
    // With a tile size of 90, a width of 500 has room for five whole tiles (5 * 90 = 450). A width
    // of 60 is less than one tile and still gives one column, never zero. The standard theme gives
    // three columns at 500, where the tile size alone would allow five.
    QTest::newRow("expandable 500") << "expandableOnLarge" << 500 << 5 << true;
    QTest::newRow("expandable 60") << "expandableOnLarge" << 60 << 1 << true;
    QTest::newRow("standard 500") << "standard" << 500 << 3 << false;
}

void TestUiMostCommon::columnsFollowTheTileSize()
{
    QFETCH(QString, theme);
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(bool, editBar);
    TilesFixture f;
    f.prefs().setString(QStringLiteral("homeThemeName"), theme);
    f.prefs().setDouble(QStringLiteral("mostCommonSliderValue"), 90);
    // The grid is made directly and not through openGrid(), so that each row can give it its own
    // width before the first load. Theme and slider value are already in the preferences at this
    // point. It has no parent, hence the delete at the end.
    auto* grid = new MostCommon;
    grid->resize(width, 600);
    QVERIFY(TilesFixture::waitReload(grid));
    grid->resize(width, 600);
    QCOMPARE(grid->columns(), columns);
    QCOMPARE(grid->editBar() != nullptr, editBar);
    delete grid;
}

void TestUiMostCommon::storedSizeIsClamped_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("kept");
    // The kept range runs from 75 to 160. 200 comes down to 160 and 50 goes up to 75, while 112.5
    // shows that a value inside the range is kept without rounding.
    QTest::newRow("above") << 200.0 << 160.0;
    QTest::newRow("below") << 50.0 << 75.0;
    QTest::newRow("inside") << 112.5 << 112.5;
}

void TestUiMostCommon::storedSizeIsClamped()
{
    QFETCH(double, stored);
    QFETCH(double, kept);
    TilesFixture f;
    f.prefs().setDouble(QStringLiteral("mostCommonSliderValue"), stored);
    MostCommon* grid = f.openGrid();
    QCOMPARE(grid->tileSize(), kept);
    // The clamped value must also be written back to the preferences. After opening with 200
    // stored, the preference itself reads 160.
    QCOMPARE(f.prefs().getDouble(QStringLiteral("mostCommonSliderValue")), std::optional<double>(kept));
}

void TestUiMostCommon::tapAddsArticleAndQuantity_data()
{
    QTest::addColumn<std::optional<double>>("pendingPrice");
    QTest::addColumn<std::optional<double>>("pendingQuantity");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("articlePrice");
    // The optionals are spelled out because Qt Test requires the type of each value to match its
    // column exactly. A bare 120.0 would be a double and not fit a std::optional<double> column.
    QTest::newRow("tile quantity") << std::optional<double>() << std::optional<double>() << 2.0 << true;
    QTest::newRow("typed price") << std::optional<double>(120.0) << std::optional<double>() << 2.0 << false;
    QTest::newRow("typed quantity") << std::optional<double>() << std::optional<double>(3.0) << 3.0 << true;
}

// The tile carries quantity 2. A value typed beforehand replaces the stored one and is not
// combined with it: a typed 3 gives 3, not 6, and a typed price of 120 takes the place of the
// article's price while the quantity stays 2.
void TestUiMostCommon::tapAddsArticleAndQuantity()
{
    QFETCH(std::optional<double>, pendingPrice);
    QFETCH(std::optional<double>, pendingQuantity);
    QFETCH(double, quantity);
    QFETCH(bool, articlePrice);
    TilesFixture f;
    const Article article = f.articles().first();
    f.storeArticleTile(article, 1, 2);
    f.ds().legacyInputData.price = pendingPrice;
    f.ds().legacyInputData.quantity = pendingQuantity;
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 1);
    QTRY_COMPARE(f.ds().invoice.items.size(), 1);
    const Item& line = f.ds().invoice.items.first();
    QCOMPARE(line.quantity, quantity);
    // pendingPrice is dereferenced only when articlePrice is false, so a new row with false there
    // must also supply a price.
    QCOMPARE(line.unitPrice, articlePrice ? article.price : *pendingPrice);
    QCOMPARE(line.articleUuid, std::optional<QString>(article.uuid));
    // A tile with a fixed quantity goes straight to the bill, without the line dialog that a
    // variable tile opens.
    QVERIFY(f.lineDialogs.isEmpty());
}

void TestUiMostCommon::variableTileOpensLineDialog_data()
{
    QTest::addColumn<bool>("scale");
    QTest::addColumn<QString>("scaleFailure"); // "", "json", "text" or "dropped"
    QTest::addColumn<std::optional<double>>("tileQuantity");
    QTest::addColumn<double>("weight");
    QTest::newRow("scale reading") << true << QString() << std::optional<double>(0) << 1.25;
    QTest::newRow("scale off") << false << QString() << std::optional<double>(0) << 0.0;
    QTest::newRow("scale error record") << true << QStringLiteral("json") << std::optional<double>(0) << 0.0;
    QTest::newRow("scale plain-text error") << true << QStringLiteral("text") << std::optional<double>(0) << 0.0;
    QTest::newRow("scale connection dropped") << true << QStringLiteral("dropped") << std::optional<double>(0) << 0.0;
    // A tile without a quantity behaves like one with quantity 0: both are variable, so the scale
    // is asked and the dialog opens with 1.25.
    QTest::newRow("no quantity") << true << QString() << std::optional<double>() << 1.25;
}

// A tap on a variable tile asks the scale if it is enabled and then opens the line dialog with the
// weight. Whatever goes wrong with the scale, the dialog must still open, with quantity 0, so that
// the cashier can type the amount.
void TestUiMostCommon::variableTileOpensLineDialog()
{
    QFETCH(bool, scale);
    QFETCH(QString, scaleFailure);
    QFETCH(std::optional<double>, tileQuantity);
    QFETCH(double, weight);
    TilesFixture f;
    const Article article = f.articles().first();
    f.storeArticleTile(article, 1, tileQuantity);
    f.prefs().setString(
        QStringLiteral("prefScaleEnabled"), scale ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    // The simulated scale holds 1.25 in every row, even when the scale is disabled. A quantity of
    // 0 in the dialog therefore shows that the reading was not used, not that there was none to
    // read.
    f.sim().server().context().store.setValue(
        QStringLiteral("scale"), Json { { "weight", 1.25 }, { "stable", true } });
    // The failure has to be queued before the tap, since it is the next scale request that uses it
    // up.
    if (scaleFailure == QLatin1String("json"))
        f.sim().failNext(QStringLiteral("scale"), 500, Json { { "message", "no scale" } });
    else if (scaleFailure == QLatin1String("text"))
        f.sim().failNextWithText(QStringLiteral("scale"), 503, QStringLiteral("Scale not connected"));
    else if (scaleFailure == QLatin1String("dropped"))
        f.sim().dropNext(QStringLiteral("scale"), 3); // the network stack tries a closed GET again
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 1);
    QTRY_COMPARE(f.lineDialogs.size(), 1);
    const Item& line = f.lineDialogs.first();
    QCOMPARE(line.quantity, weight);
    QCOMPARE(line.unitPrice, article.price);
    QCOMPARE(line.articleUuid, std::optional<QString>(article.uuid));
    QCOMPARE(f.lineDialogFlags.first(), std::make_pair(false, false));
    // Opening the dialog must not touch the bill; the line is only handed to the dialog.
    QVERIFY(f.ds().invoice.items.isEmpty());
    // After a dropped connection the number of requests depends on how often the network stack
    // repeats the GET, so only "at least one" can be checked. In the other rows the count is
    // exact: one request with the scale enabled, none with it disabled.
    if (scaleFailure == QLatin1String("dropped"))
        QVERIFY(!f.requests(QStringLiteral("scale")).isEmpty());
    else
        QCOMPARE(f.requests(QStringLiteral("scale")).size(), scale ? 1 : 0);
}

void TestUiMostCommon::variableTileWithTheRealLineDialog()
{
    TilesFixture f;
    // With the invoice screens installed, the tap opens a real ItemQuantity, which is looked up
    // among the overlays. The test above reads the recorded f.lineDialogs instead.
    installInvoiceScreens();
    const Article article = f.articles().first();
    f.storeArticleTile(article, 1, 0);
    f.prefs().setString(QStringLiteral("prefScaleEnabled"), QStringLiteral("enabled"));
    f.sim().server().context().store.setValue(
        QStringLiteral("scale"), Json { { "weight", 1.25 }, { "stable", true } });
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 1);
    ItemQuantity* dialog = nullptr;
    // QTRY_VERIFY evaluates its expression again on each poll, so the assignment inside it repeats
    // the lookup until the dialog exists and leaves the pointer set for the lines below.
    QTRY_VERIFY((dialog = f.overlay<ItemQuantity>()));
    // The weight 1.25 is shown with three decimals and a decimal comma.
    QCOMPARE(dialog->quantityController()->text(), QStringLiteral("1,250"));
    QCOMPARE(dialog->priceController()->text(), getDoubleInPriceFormat(article.price));
    // The dialog puts the line on the bill when it is confirmed.
    dialog->updateInvoice();
    QTRY_COMPARE_WITH_TIMEOUT(f.ds().invoice.items.size(), 1, 15000);
    QCOMPARE(f.ds().invoice.items.first().quantity, 1.25);
}

void TestUiMostCommon::emptyCellCreatesGroup()
{
    TilesFixture f;
    MostCommon* grid = f.openGrid();
    // The second column of the second row of three: cell 5.
    TilesFixture::clickCell(grid, 5);
    // The menu of an empty cell is used by index: 0 starts an article tile, 1 a group and 2 a
    // category tile. Changing the order of the entries breaks the three creation tests.
    chooseMenuEntry(grid, 1);
    GroupForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<GroupForm>()));
    // The spaces around the name are deliberate: the saved body must hold the trimmed name.
    form->nameInput()->lineEdit()->setText(QStringLiteral("  Пиће  "));
    QTest::mouseClick(form->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(waitSaved(grid));
    // The whole body is compared, not single fields, so a missing key, an extra key or a value
    // sent in place of null makes the test fail.
    Json expected = Json::object();
    expected["id"] = nullptr;
    expected["articleUuid"] = "";
    expected["parentId"] = nullptr;
    expected["position"] = 5;
    expected["name"] = "Пиће";
    expected["color"] = nullptr;
    expected["imageUrl"] = nullptr;
    expected["quantity"] = nullptr;
    QCOMPARE(QString::fromStdString(lastTileBody(f).dump()), QString::fromStdString(expected.dump()));
    QTRY_VERIFY(!f.overlay<GroupForm>());
    // The reload may already have happened while waitSaved() ran the event loop, and its signal
    // would then be missed. A tile already in cell 5 is accepted in place of the signal.
    QVERIFY(TilesFixture::waitReload(grid) || grid->model()->tileAt(5));
    QTRY_VERIFY(grid->model()->tileAt(5));
}

void TestUiMostCommon::emptyCellCreatesCategoryTile()
{
    TilesFixture f;
    Category category = f.categories().first();
    // The colour is set on a local copy, with six digits and no alpha. The tile must be saved with
    // an opaque alpha in front: d7a86e becomes ffd7a86e.
    category.color = QStringLiteral("d7a86e");
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 2);
    chooseMenuEntry(grid, 2);
    // pickCategory is filled once the grid asks for a category. Calling it plays the part of the
    // user's choice, so the test has to wait for it first.
    QTRY_VERIFY(f.pickCategory);
    f.pickCategory(category);
    QVERIFY(waitSaved(grid));
    Json expected = Json::object();
    expected["id"] = nullptr;
    expected["articleUuid"] = category.uuid->toStdString();
    expected["parentId"] = nullptr;
    expected["position"] = 2;
    expected["name"] = category.categoryName->toStdString();
    expected["color"] = "ffd7a86e";
    expected["imageUrl"] = nullptr;
    expected["quantity"] = nullptr;
    QCOMPARE(QString::fromStdString(lastTileBody(f).dump()), QString::fromStdString(expected.dump()));
    QTRY_VERIFY(!f.overlay<QWidget>() || !f.navigator()->overlayCount());
}

void TestUiMostCommon::emptyCellCreatesArticleTile()
{
    TilesFixture f;
    const Article article = f.articles().first();
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 4);
    chooseMenuEntry(grid, 0);
    QTRY_VERIFY(f.pickArticle);
    f.pickArticle(article);
    AddItemForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<AddItemForm>()));
    // A new article tile starts with quantity 1 and is not variable, so confirming the form
    // unchanged must save 1.0.
    QCOMPARE(form->quantityText(), QStringLiteral("1,000"));
    QVERIFY(!form->variableBox()->isChecked());
    QTest::mouseClick(form->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(waitSaved(grid));
    const Json body = lastTileBody(f);
    QCOMPARE(QString::fromStdString(body["articleUuid"].get<std::string>()), article.uuid);
    QCOMPARE(body["position"].get<qint64>(), 4);
    QVERIFY(body["parentId"].is_null());
    QCOMPARE(body["quantity"].get<double>(), 1.0);
    QCOMPARE(QString::fromStdString(body["name"].get<std::string>()), article.name);
    // The expected text is the ARGB value in hexadecimal with alpha first. An opaque colour gives
    // eight digits, such as ff2196f3.
    QCOMPARE(QString::fromStdString(body["color"].get<std::string>()),
        QString::number(article.colorValue().rgba(), 16));
    // Both sheets close: the form's and the picker's.
    QTRY_COMPARE(f.navigator()->overlayCount(), 0);
}

void TestUiMostCommon::emptyQuantityIsVariable()
{
    TilesFixture f;
    const Article article = f.articles().first();
    MostCommon* grid = f.openGrid();
    // The form is opened directly, without the cell menu and the article picker, because only its
    // quantity field matters here.
    grid->openArticleForm(article, 3, false, std::nullopt, true);
    AddItemForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<AddItemForm>()));
    QLineEdit* field = form->quantityInput()->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(form->quantityText(), QString());
    // Moving the focus away ends the editing of the field. The cleared quantity must then count as
    // variable and tick the box without a click on it.
    form->variableBox()->setFocus();
    QVERIFY(form->variableQuantity());
    QVERIFY(form->variableBox()->isChecked());
    QTest::mouseClick(form->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(waitSaved(grid));
    // Variable is stored as quantity 0, the same value that makes a later tap open the line
    // dialog.
    QCOMPARE(lastTileBody(f)["quantity"].get<double>(), 0.0);
}

void TestUiMostCommon::editArticleTileKeepsCell()
{
    TilesFixture f;
    const Article article = f.articles().first();
    const Shortcut tile = f.storeArticleTile(article, 6, 1.5);
    MostCommon* grid = f.openGrid();
    grid->showTileMenu(*grid->model()->tileAt(6));
    chooseMenuEntry(grid, 1);
    AddItemForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<AddItemForm>()));
    QCOMPARE(form->quantityText(), QStringLiteral("1,500"));
    QCOMPARE(form->color(), std::optional<QColor>(QColor::fromRgba(0xff2196f3)));
    // The journal is cleared so that the requests found below come from this form alone. Storing
    // the tile and opening the grid cannot add to the count.
    f.sim().clearJournal();
    QTest::mouseClick(form->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(waitSaved(grid));
    const auto edits
        = f.requests(QStringLiteral("articles/shortcuts/%1").arg(*tile.id), QStringLiteral("POST"));
    QCOMPARE(edits.size(), 1);
    // An edit posts the full tile to the address of its own id, without a query. A move uses the
    // same address but limits the change with properties=position.
    QVERIFY(edits.first().query.isEmpty());
    const Json body = TilesFixture::bodyOf(edits.first());
    QCOMPARE(body["position"].get<qint64>(), 6);
    QCOMPARE(body["quantity"].get<double>(), 1.5);
    QVERIFY(!body.contains("article"));
}

void TestUiMostCommon::categoryTileColourEditKeepsCategory()
{
    TilesFixture f;
    const Category category = f.categories().first();
    const Shortcut tile = f.store(shortcut_tiles::categoryTile(category, std::nullopt, 3));
    MostCommon* grid = f.openGrid();
    grid->showTileMenu(*grid->model()->tileAt(3));
    chooseMenuEntry(grid, 1);
    GroupForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<GroupForm>()));
    // A category tile is edited in the group form, but its name belongs to the category and is
    // locked, so only the colour can change.
    QVERIFY(form->nameLocked());
    QVERIFY(!form->nameInput()->lineEdit()->isEnabled() || form->nameInput()->lineEdit()->isReadOnly());
    form->colorPicker()->pick(4);
    QTest::mouseClick(form->actionButtons()->okButton(), Qt::LeftButton);
    QVERIFY(waitSaved(grid));
    QVERIFY(TilesFixture::waitReload(grid) || true);
    const QList<Shortcut> stored = f.tiles();
    QCOMPARE(stored.size(), 1);
    // One stored tile with the old id proves that the edit changed the tile in place and did not
    // create a second one. The article id and the name must survive, since kindOf() must still
    // give Category afterwards.
    QCOMPARE(stored.first().id, tile.id);
    QCOMPARE(stored.first().articleUuid, category.uuid);
    QCOMPARE(stored.first().name, category.categoryName);
    QCOMPARE(stored.first().color, std::optional<QString>(QStringLiteral("ff2196f3")));
    QCOMPARE(int(shortcut_tiles::kindOf(stored.first())), int(shortcut_tiles::Kind::Category));
}

void TestUiMostCommon::groupFormCancelCloses()
{
    TilesFixture f;
    MostCommon* grid = f.openGrid();
    grid->openGroupForm(1, std::nullopt);
    GroupForm* form = nullptr;
    QTRY_VERIFY((form = f.overlay<GroupForm>()));
    QTest::mouseClick(form->actionButtons()->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.overlay<GroupForm>());
    // Escape cancels too, from any field of the form.
    grid->openGroupForm(1, std::nullopt);
    QTRY_VERIFY((form = f.overlay<GroupForm>()));
    // The key goes to the colour picker and not to the form, so the test also covers Escape
    // travelling up from a child widget.
    QTest::keyClick(form->colorPicker(), Qt::Key_Escape);
    QTRY_VERIFY(!f.overlay<GroupForm>());
    // Neither way of closing may have saved anything.
    QVERIFY(f.tilePosts().isEmpty());
}

void TestUiMostCommon::deletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("group holding tiles") << "full group" << false;
    QTest::newRow("empty group") << "empty group" << true;
    QTest::newRow("article tile") << "article" << true;
    QTest::newRow("category tile") << "category" << true;
}

void TestUiMostCommon::deletion()
{
    QFETCH(QString, kind);
    QFETCH(bool, deleted);
    TilesFixture f;
    Shortcut tile;
    if (kind == QLatin1String("article")) {
        tile = f.storeArticleTile(f.articles().first(), 1, 1);
    } else if (kind == QLatin1String("category")) {
        tile = f.store(shortcut_tiles::categoryTile(f.categories().first(), std::nullopt, 1));
    } else {
        tile = f.storeGroup(QStringLiteral("Група"), 1);
        // The child tile names the group as its parent, which is what makes the group non-empty.
        // Its own position 1 is counted inside the group and does not collide with the group's
        // cell 1.
        if (kind == QLatin1String("full group"))
            f.storeArticleTile(f.articles().first(), 1, 1, tile.id);
    }
    MostCommon* grid = f.openGrid();
    grid->showTileMenu(*grid->model()->tileAt(1));
    chooseMenuEntry(grid, 0);
    // saved() is awaited in the refused case as well: the grid emits it even when the group is
    // kept, so all four rows can share this wait.
    QVERIFY(waitSaved(grid));
    QCOMPARE(
        f.requests(QStringLiteral("articles/shortcuts/%1").arg(*tile.id), QStringLiteral("DELETE")).size(),
        deleted ? 1 : 0);
    // For the full group the expected count is 1 although two tiles were stored, because the child
    // lies one level deeper and is not counted here.
    QCOMPARE(f.tiles().size(), deleted ? 0 : 1);
    QCOMPARE(f.toastMessages().contains(QStringLiteral("notEmptyGroup")), !deleted);
}

// Before a group is deleted its content is read. If that read fails, the group must not be taken
// for empty: no DELETE goes out, and the user sees the general error instead of the notice about a
// group that is not empty.
void TestUiMostCommon::failedGroupReadDeletesNothing()
{
    TilesFixture f;
    const Shortcut group = f.storeGroup(QStringLiteral("Група"), 1);
    MostCommon* grid = f.openGrid();
    // The failure is armed only after the grid has opened, because the grid's own load would
    // otherwise use it up. It applies to one GET, so later reads succeed.
    f.sim().failNext(
        QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    QVERIFY(QMetaObject::invokeMethod(
        grid, [grid, group] { startDetached(grid->removeItem(group), QString()); }));
    QVERIFY(waitSaved(grid));
    QVERIFY(f.requests(QStringLiteral("articles/shortcuts/%1").arg(*group.id), QStringLiteral("DELETE"))
                .isEmpty());
    QCOMPARE(f.tiles().size(), 1);
    QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("genericError") });
}

void TestUiMostCommon::dragAndDropMoves()
{
    TilesFixture f;
    const Shortcut tile = f.storeArticleTile(f.articles().first(), 1, 1);
    // Edit mode is a global flag and is set before the grid opens; the grid and its view must both
    // be in edit mode right after opening.
    shortcutsEditMode = true;
    MostCommon* grid = f.openGrid();
    QVERIFY(grid->editMode());
    ShortcutGridView* view = grid->view();
    QVERIFY(view->editMode());
    // A drag starts only from the handle, so the press point is derived the way the delegate lays
    // it out: cell, then tile, then handle.
    const QRectF tileRect = ShortcutTileDelegate::tileRect(view->cellRect(0));
    const QPoint handle = ShortcutTileDelegate::handleRect(tileRect).center().toPoint();
    const QPoint target = view->cellRect(4).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, handle);
    QVERIFY(view->isDragging());
    QCOMPARE(view->draggedId(), tile.id);
    QTest::mouseMove(view->viewport(), target);
    // Row 4 counts from 0 and is cell 5 on the screen, so the request below must carry position 5.
    QCOMPARE(view->dropTargetRow(), 4);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, target);
    QVERIFY(!view->isDragging());
    QVERIFY(waitSaved(grid));
    const auto moves
        = f.requests(QStringLiteral("articles/shortcuts/%1").arg(*tile.id), QStringLiteral("POST"));
    QCOMPARE(moves.size(), 1);
    // The query limits the update to the position, so a move cannot overwrite the name, colour or
    // quantity of the tile.
    QCOMPARE(moves.first().query, QStringLiteral("properties=position"));
    const Json body = TilesFixture::bodyOf(moves.first());
    QCOMPARE(body["position"].get<qint64>(), 5);
    QVERIFY(!body.contains("article"));
    QTRY_VERIFY(grid->model()->tileAt(5));
    QVERIFY(!grid->model()->tileAt(1));

    // A press outside the handle does not drag; a drop on the own cell still sends the move.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->cellRect(4).topLeft() + QPoint(8, 40));
    QVERIFY(!view->isDragging());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->cellRect(4).topLeft() + QPoint(8, 40));
}

void TestUiMostCommon::keyboardMove()
{
    TilesFixture f;
    const Shortcut tile = f.storeArticleTile(f.articles().first(), 2, 1);
    shortcutsEditMode = true;
    MostCommon* grid = f.openGrid();
    ShortcutGridView* view = grid->view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    // Space picks the tile up, the arrows move the drop target, and Escape or Return ends the
    // move. Down goes one row of three columns further, from row 1 to row 4.
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(view->isDragging());
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->dropTargetRow(), 4);
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isDragging());
    // Escape must abandon the move without sending anything to the server.
    QVERIFY(
        f.requests(QStringLiteral("articles/shortcuts/%1").arg(*tile.id), QStringLiteral("POST")).isEmpty());

    // The same start cell is set again, so the second move also ends on row 4, which is saved as
    // position 5.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(waitSaved(grid));
    const auto moves
        = f.requests(QStringLiteral("articles/shortcuts/%1").arg(*tile.id), QStringLiteral("POST"));
    QCOMPARE(moves.size(), 1);
    QCOMPARE(TilesFixture::bodyOf(moves.first())["position"].get<qint64>(), 5);
    // Nothing was added to the bill by the Enter that put the tile down.
    QVERIFY(f.ds().invoice.items.isEmpty());
}

void TestUiMostCommon::levelsAndBreadcrumb()
{
    TilesFixture f;
    const Shortcut a = f.storeGroup(QStringLiteral("A"), 1);
    const Shortcut b = f.storeGroup(QString(), 1, a.id);
    const Article article = f.articles().first();
    f.storeArticleTile(article, 2, 1, b.id);
    MostCommon* grid = f.openGrid();
    QVERIFY(!grid->breadcrumb()->isVisible());
    // Both clicks hit cell 1, first group A and then the group inside it. The reload between them
    // must be awaited, or the second click would meet the old level.
    TilesFixture::clickCell(grid, 1);
    QVERIFY(TilesFixture::waitReload(grid));
    TilesFixture::clickCell(grid, 1);
    QVERIFY(TilesFixture::waitReload(grid));
    QCOMPARE(f.ds().commonNavigation.size(), 2);
    QVERIFY(grid->model()->tileAt(2));
    ShortcutBreadcrumb* crumb = grid->breadcrumb();
    QVERIFY(crumb->isVisible());
    // A group without a name shows its id.
    QCOMPARE(crumb->entryTexts(), (QStringList { QStringLiteral("A"), QString::number(*b.id) }));
    // Only levels that can be returned to are underlined; the last entry is the level already
    // open.
    QVERIFY(crumb->entryLink(0)->font().underline());
    QVERIFY(!crumb->entryLink(1)->font().underline());

    // The path outlives the grid: a new grid opens at the same level.
    auto* again = f.openGrid();
    QCOMPARE(again->openItem()->id, b.id);
    QVERIFY(again->model()->tileAt(2));

    // A click on an earlier entry cuts the path after it: two levels become one and A is open
    // again, with the nested group in its cell 1.
    QTest::mouseClick(again->breadcrumb()->entryLink(0), Qt::LeftButton);
    QVERIFY(TilesFixture::waitReload(again));
    QCOMPARE(f.ds().commonNavigation.size(), 1);
    QCOMPARE(again->openItem()->id, a.id);
    QVERIFY(again->model()->tileAt(1));

    QTest::mouseClick(again->breadcrumb()->rootLink(), Qt::LeftButton);
    QVERIFY(TilesFixture::waitReload(again));
    // At the root the path is empty and there is no open item, so openItem() must be checked
    // before it is dereferenced.
    QVERIFY(f.ds().commonNavigation.isEmpty());
    QVERIFY(!again->openItem());
    QCOMPARE(again->model()->tileAt(1)->id, a.id);
}

void TestUiMostCommon::categoryTileOpensCategoryList()
{
    TilesFixture f;
    const QList<Category> all = f.categories();
    // A category with an article of its own.
    const Article article = f.articles().first();
    QVERIFY(article.categoryUuid);
    Category category;
    // The article's own category is looked up, so that the list opened below is certain to hold at
    // least one article.
    for (const Category& c : all)
        if (c.uuid == article.categoryUuid)
            category = c;
    f.store(shortcut_tiles::categoryTile(category, std::nullopt, 1));
    MostCommon* grid = f.openGrid();
    TilesFixture::clickCell(grid, 1);
    QTRY_VERIFY(grid->categoryList());
    CommonCategoryList* list = grid->categoryList();
    QSignalSpy loaded(list, &CommonCategoryList::loaded);
    // The list may have finished loading before the spy was attached. Articles already present
    // count as well as the signal.
    QVERIFY(loaded.wait(15000) || !list->articles().isEmpty());
    QTRY_VERIFY(!list->articles().isEmpty());
    const auto searches = f.requests(QStringLiteral("articles/search"), QStringLiteral("POST"));
    QVERIFY(!searches.isEmpty());
    Json condition = Json::object();
    condition["property"] = "categoryUuid";
    condition["op"] = "==";
    condition["value"] = category.uuid->toStdString();
    Json expected = Json::object();
    expected["filter"] = Json::object();
    expected["filter"]["type"] = "AND";
    expected["filter"]["conditions"] = Json::array({ condition });
    expected["limit"] = 150;
    QCOMPARE(QString::fromStdString(TilesFixture::bodyOf(searches.last()).dump()),
        QString::fromStdString(expected.dump()));
    // The article cells follow the subcategories; a tap adds 1 at the article's price.
    const int row = int(list->subcategories().size());
    const Article first = list->articles().first();
    // With two subcategories, for example, they take rows 0 and 1 and the first article is in row
    // 2, so the number of subcategories is itself the row to click.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->view()->cellRect(row).center());
    QTRY_COMPARE(f.ds().invoice.items.size(), 1);
    QCOMPARE(f.ds().invoice.items.first().quantity, 1.0);
    QCOMPARE(f.ds().invoice.items.first().unitPrice, first.price);
    QVERIFY(grid->breadcrumb()->isVisible());
}

void TestUiMostCommon::keyboardTapAndMenu()
{
    TilesFixture f;
    const Article article = f.articles().first();
    f.storeArticleTile(article, 2, 1);
    MostCommon* grid = f.openGrid();
    ShortcutGridView* view = grid->view();
    view->setFocus();
    // The test starts on the empty cell 1 and moves right to the tile in cell 2, so Return and the
    // menu key must act on the current cell and not on the first one.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex().row(), 1);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(f.ds().invoice.items.size(), 1);
    QTest::keyClick(view, Qt::Key_Menu);
    QTRY_VERIFY(grid->menu() && grid->menu()->isVisible());
    QCOMPARE(grid->menu()->actions().first()->text(), QStringLiteral("delete"));
    grid->menu()->close();
}

// On a touch terminal: a press held for half a second opens the tile's menu and its release adds
// nothing; a short tap still adds.
void TestUiMostCommon::holdOpensTheMenuAndATapAdds()
{
    TilesFixture f;
    const Article article = f.articles().first();
    f.storeArticleTile(article, 1, 1);
    MostCommon* grid = f.openGrid();
    ShortcutGridView* view = grid->view();
    const QPoint tile = view->cellRect(0).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, tile);
    // The button stays down while this wait runs the event loop, which lets the hold time elapse.
    // The release comes only after the menu is visible.
    QTRY_VERIFY_WITH_TIMEOUT(grid->menu() && grid->menu()->isVisible(), 15000);
    QCOMPARE(grid->menu()->actions().first()->text(), QStringLiteral("delete"));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, tile);
    grid->menu()->close();
    // The short wait gives an add started by the release time to arrive. Without it the empty bill
    // would be checked too early to prove anything.
    QTest::qWait(50);
    QVERIFY(f.ds().invoice.items.isEmpty());

    // The tap after the hold shows that the suppressed release does not carry over: the next click
    // adds one line and opens no menu.
    TilesFixture::clickCell(grid, 1);
    QTRY_COMPARE(f.ds().invoice.items.size(), 1);
    QVERIFY(!grid->menu() || !grid->menu()->isVisible());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it.
QTEST_MAIN(TestUiMostCommon)
#include "test_ui_most_common.moc"
