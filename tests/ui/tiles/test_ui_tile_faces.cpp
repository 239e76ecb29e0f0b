// The tile faces, the two models of tile cells, the two shortcut forms on their own, and the
// grid's pictures at three widths in Serbian Cyrillic.

#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "screens/sales/tiles/add_item_form.h"
#include "screens/sales/tiles/category_tiles_model.h"
#include "screens/sales/tiles/common_article_card.h"
#include "screens/sales/tiles/common_group_card.h"
#include "screens/sales/tiles/group_form.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "screens/sales/tiles/tile_painting.h"
#include "services/article_image_cache.h"
#include "services/article_image_provider.h"
#include "tiles_fixture.h"
#include "widgets/home/main_input.h"
#include "widgets/my_color_picker.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

// Quantity belongs to the tile, while price and unit belong to the article inside it, which is
// where the card texts get them. The tile has no id or position, as it is not stored or placed in
// a grid.
Shortcut articleTile(std::optional<double> quantity, std::optional<QString> uom, double price)
{
    Article article;
    article.uuid = QStringLiteral("a1");
    article.name = QStringLiteral("Кафа");
    article.price = price;
    article.uom = uom;
    Shortcut tile;
    tile.articleUuid = article.uuid;
    tile.name = article.name;
    tile.quantity = quantity;
    // The attached article is what makes this an article tile; with an articleUuid alone, kindOf()
    // answers Category.
    tile.article = article;
    return tile;
}

// Makes a group tile for the model tests. The id tells tiles apart when several share a position,
// and it also gives the name, so id 3 is "G3".
Shortcut numbered(qint64 position, qint64 id)
{
    Shortcut tile;
    tile.id = id;
    // Set but empty, which means a group. Leaving the field unset would make it a category tile.
    tile.articleUuid = QString();
    tile.position = position;
    tile.name = QStringLiteral("G%1").arg(id);
    return tile;
}

// The folder lies beside the test program, so the pictures do not depend on the working directory.
// mkpath() also succeeds when the folder exists already.
QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestUiTileFaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bands_data();
    void bands();
    void kindsAndColours();
    void nameFontFollowsWidth();
    void gridModel();
    void categoryModel();
    void addItemFormQuantities();
    void groupFormAnswers();
    void returnInTheFieldSavesOnce_data();
    void returnInTheFieldSavesOnce();
    void articlePictureCoversTheTile();
    void picturesAtThreeWidths();
};

void TestUiTileFaces::bands_data()
{
    QTest::addColumn<std::optional<double>>("quantity");
    QTest::addColumn<std::optional<QString>>("uom");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("quantityText");
    QTest::addColumn<QString>("priceText");
    // Quantities of 1 and 0 and an absent one give no quantity text, so the tile then shows just
    // its price.
    QTest::newRow("one") << std::optional<double>(1) << std::optional<QString>() << 10.0 << QString()
                         << "10,00";
    QTest::newRow("zero") << std::optional<double>(0) << std::optional<QString>() << 10.0 << QString()
                          << "10,00";
    QTest::newRow("absent") << std::optional<double>() << std::optional<QString>() << 0.0 << QString()
                            << "0,00";
    // The decimal mark is a comma and the thousands mark a dot. The quantity has no padding zeros,
    // 2.5 becoming "2,5 kg", while the price has two decimals, 1234.5 becoming "1.234,50".
    QTest::newRow("kilograms") << std::optional<double>(2.5) << std::optional<QString>("kg") << 1234.5
                               << "2,5 kg"
                               << "1.234,50";
    // Without a unit of its own the article gets "ком", and the quantity is grouped like a price:
    // 1000 is "1.000 ком".
    QTest::newRow("thousand") << std::optional<double>(1000) << std::optional<QString>() << 1.0 << "1.000 ком"
                              << "1,00";
}

void TestUiTileFaces::bands()
{
    QFETCH(std::optional<double>, quantity);
    QFETCH(std::optional<QString>, uom);
    QFETCH(double, price);
    QFETCH(QString, quantityText);
    QFETCH(QString, priceText);
    const Shortcut tile = articleTile(quantity, uom, price);
    QCOMPARE(CommonArticleCard::quantityText(tile), quantityText);
    QCOMPARE(CommonArticleCard::priceText(tile), priceText);
}

void TestUiTileFaces::kindsAndColours()
{
    Shortcut group;
    // The three states of articleUuid matter here: set but empty is a group, while both a filled
    // one without an article and an absent one are a category.
    group.articleUuid = QString();
    QCOMPARE(int(shortcut_tiles::kindOf(group)), int(shortcut_tiles::Kind::Group));
    Shortcut category;
    category.articleUuid = QStringLiteral("c1");
    QCOMPARE(int(shortcut_tiles::kindOf(category)), int(shortcut_tiles::Kind::Category));
    category.articleUuid.reset();
    QCOMPARE(int(shortcut_tiles::kindOf(category)), int(shortcut_tiles::Kind::Category));
    QCOMPARE(
        int(shortcut_tiles::kindOf(articleTile(1, std::nullopt, 1))), int(shortcut_tiles::Kind::Article));

    // Eight hex digits with alpha in front: 80 is the alpha and ff0000 the red. Text that is not a
    // colour and an absent text both give no value.
    QCOMPARE(shortcut_tiles::readColor(QStringLiteral("80ff0000"))->rgba(), QRgb(0x80ff0000));
    QVERIFY(!shortcut_tiles::readColor(QStringLiteral("zz")));
    QVERIFY(!shortcut_tiles::readColor(std::nullopt));
    // A tile without a colour is painted in the primary colour; readColor() itself does not put in
    // that default.
    QCOMPARE(shortcut_tiles::paintColor(std::nullopt), shortcut_tiles::primaryColor());
    QCOMPARE(shortcut_tiles::colorText(QColor::fromRgba(0xff2196f3)), QStringLiteral("ff2196f3"));
    // A category's colour comes as six digits, so full alpha is put in front, d7a86e becoming
    // ffd7a86e. An absent colour stays absent.
    QCOMPARE(shortcut_tiles::categoryColorText(QStringLiteral("d7a86e")), std::optional<QString>("ffd7a86e"));
    QVERIFY(!shortcut_tiles::categoryColorText(std::nullopt));
    QCOMPARE(shortcut_tiles::colorChoices().size(), 9);
}

void TestUiTileFaces::nameFontFollowsWidth()
{
    // No fixture sets the factor in this test, and the 18 pixels for a width of 120 hold for a
    // factor of 1.
    Scale::setFactor(1.0);
    QCOMPARE(tile_painting::nameFont(120).pixelSize(), 18);
}

void TestUiTileFaces::gridModel()
{
    ShortcutGridModel model;
    // Watches the model through all the changes below and turns a broken model rule, such as rows
    // changed without their signals, into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // An empty model already has a batch of cells, so that there are empty places to show.
    QVERIFY(model.rowCount() >= ShortcutGridModel::kBatch);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Two tiles claim position 7, and the one at 200 lies far enough out to make the model grow.
    model.setTiles({ numbered(7, 1), numbered(7, 2), numbered(200, 3) });
    // Existing cells are refreshed with one signal and the new ones added with another, so a view
    // keeps its state; a model reset would send neither.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QVERIFY(model.rowCount() >= 200 + ShortcutGridModel::kBatch);
    // Of the two tiles at 7 the first in the list is kept.
    QCOMPARE(model.tileAt(7)->id, std::optional<qint64>(1));
    // Cells count from 1 and rows from 0, so cell 7 is row 6 and row 199 answers 200 as its cell.
    // An empty cell has no shortcut but still has its number.
    QCOMPARE(
        model.index(6).data(ShortcutGridModel::ShortcutRole).value<Shortcut>().id, std::optional<qint64>(1));
    QVERIFY(!model.index(0).data(ShortcutGridModel::ShortcutRole).isValid());
    QCOMPARE(model.index(199).data(ShortcutGridModel::CellRole).toLongLong(), 200);
    const int before = model.rowCount();
    model.ensureCells(before + 10);
    QCOMPARE(model.rowCount(), before + 10);
    // Asking for fewer cells than there are changes nothing; ensureCells() only grows the model.
    model.ensureCells(5);
    QCOMPARE(model.rowCount(), before + 10);
    model.setTiles({});
    QVERIFY(!model.tileAt(7));
}

// Unlike the grid model, this one has a row for each tile and no empty cells, so its row count
// follows the list both down and up.
void TestUiTileFaces::categoryModel()
{
    CategoryTilesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTiles({ numbered(1, 1), numbered(2, 2), numbered(3, 3) });
    QCOMPARE(model.rowCount(), 3);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setTiles({ numbered(1, 4) });
    // Going from three tiles to one removes the two surplus rows in one step, and the row that
    // stays takes the new tile, here id 4.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(
        model.index(0).data(ShortcutGridModel::ShortcutRole).value<Shortcut>().id, std::optional<qint64>(4));
    model.setTiles({ numbered(1, 5), numbered(2, 6) });
    QCOMPARE(model.rowCount(), 2);
}

void TestUiTileFaces::addItemFormQuantities()
{
    TilesFixture f;
    Article article;
    article.uuid = QStringLiteral("a1");
    article.name = QStringLiteral("Кафа");
    article.color = QStringLiteral("4caf50");
    std::optional<AddItemForm::Answer> answer;
    AddItemForm form(article, std::nullopt, [&answer](const AddItemForm::Answer& a) { answer = a; });
    form.show();
    // Focus moves between the fields below, and Qt gives keyboard focus only in an active window.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A new tile starts with a quantity of one, shown with three decimals.
    QCOMPARE(form.quantityText(), QStringLiteral("1,000"));
    QVERIFY(!form.variableBox()->isChecked());
    // Ticking the box sets the quantity to zero, and clearing it brings back one.
    form.variableBox()->click();
    QCOMPARE(form.quantityText(), QStringLiteral("0,000"));
    form.variableBox()->click();
    QCOMPARE(form.quantityText(), QStringLiteral("1,000"));
    // It works the other way too: emptying the field leaves zero, and zero ticks the box.
    form.quantityInput()->clearAction()->trigger();
    QCOMPARE(form.quantityText(), QStringLiteral("0,000"));
    QVERIFY(form.variableBox()->isChecked());
    QLineEdit* field = form.quantityInput()->lineEdit();
    field->setFocus();
    field->selectAll();
    // The digits fill the number from the right, with the last three as decimals, so 2500 reads
    // 2,500. The selection made before lets them replace the old zeros.
    QTest::keyClicks(field, QStringLiteral("2500"));
    QCOMPARE(form.quantityText(), QStringLiteral("2,500"));
    // Moving the focus away ends the editing; the quantity is no longer zero, so the box must be
    // clear by now.
    form.variableBox()->setFocus();
    QVERIFY(!form.variableBox()->isChecked());
    form.save();
    QVERIFY(answer);
    QCOMPARE(answer->uuid, QStringLiteral("a1"));
    QCOMPARE(answer->quantity, QStringLiteral("2,500"));
    // No colour was picked, so the answer takes the article's 4caf50 with full alpha in front.
    QCOMPARE(answer->color, std::optional<QString>("ff4caf50"));

    // A stored quantity of zero opens the form with the box ticked, the same link between zero and
    // the box as in the new form.
    Shortcut zero = articleTile(0, std::nullopt, 1);
    AddItemForm variable(article, zero, {});
    QCOMPARE(variable.quantityText(), QStringLiteral("0,000"));
    QVERIFY(variable.variableBox()->isChecked());
    Shortcut own = articleTile(1.5, std::nullopt, 1);
    // The tile's own colour goes before the article's green, as the check on edited.color() shows.
    own.color = QStringLiteral("fff44336");
    AddItemForm edited(article, own, {});
    QCOMPARE(edited.quantityText(), QStringLiteral("1,500"));
    QVERIFY(!edited.variableBox()->isChecked());
    QCOMPARE(edited.color(), std::optional<QColor>(QColor::fromRgba(0xfff44336)));
}

void TestUiTileFaces::groupFormAnswers()
{
    TilesFixture f;
    std::optional<GroupForm::Answer> answer;
    GroupForm::Options options;
    options.onSave = [&answer](const GroupForm::Answer& a) { answer = a; };
    GroupForm fresh(options);
    // The blanks at both ends are there to be cut off; the saved name is "Пића".
    fresh.nameInput()->lineEdit()->setText(QStringLiteral("  Пића  "));
    QCOMPARE(fresh.preview()->face().color, std::optional<QString>());
    fresh.save();
    QCOMPARE(answer->name, QStringLiteral("Пића"));
    // With no colour picked the answer has none, instead of the default colour written out, and
    // posId is empty because no position was given.
    QVERIFY(!answer->color);
    QVERIFY(!answer->posId);

    Position position;
    position.id = 7;
    position.name = QStringLiteral("Сто 1");
    position.color = QStringLiteral("ff9c27b0");
    // The same options are used again, so onSave still writes to the same answer, and the checks
    // after table.save() read the second form's values.
    options.item = GroupForm::Item::of(position);
    options.icon = QStringLiteral("article");
    GroupForm table(options);
    QVERIFY(!table.nameLocked());
    QCOMPARE(table.color(), std::optional<QColor>(QColor::fromRgba(0xff9c27b0)));
    table.save();
    // The id of the position comes back as posId, which tells this answer apart from that of a
    // plain group.
    QCOMPARE(answer->posId, std::optional<qint64>(7));
    QCOMPARE(answer->color, std::optional<QString>("ff9c27b0"));
    QCOMPARE(table.preview()->face().icon, QStringLiteral("article"));
}

void TestUiTileFaces::returnInTheFieldSavesOnce_data()
{
    QTest::addColumn<bool>("group");
    QTest::newRow("article tile") << false;
    QTest::newRow("group") << true;
}

// Return in the form's field saves once: the field and the form do not both save.
void TestUiTileFaces::returnInTheFieldSavesOnce()
{
    QFETCH(bool, group);
    TilesFixture f;
    int saves = 0;
    // Declared after the fixture and the counter, so the form is destroyed before both, and its
    // callback refers to a live counter for as long as the form exists.
    std::unique_ptr<QWidget> form;
    QLineEdit* field = nullptr;
    if (group) {
        GroupForm::Options options;
        options.onSave = [&saves](const GroupForm::Answer&) { ++saves; };
        // The typed pointer is needed to reach the input field; the form itself belongs to the
        // unique_ptr from reset() on.
        auto* groupForm = new GroupForm(options);
        field = groupForm->nameInput()->lineEdit();
        form.reset(groupForm);
    } else {
        Article article;
        article.uuid = QStringLiteral("a1");
        article.name = QStringLiteral("Кафа");
        auto* itemForm = new AddItemForm(article, std::nullopt, [&saves](const AddItemForm::Answer&) { ++saves; });
        field = itemForm->quantityInput()->lineEdit();
        form.reset(itemForm);
    }
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(saves, 1);
}

void TestUiTileFaces::articlePictureCoversTheTile()
{
    TilesFixture f;
    // The cache is shared by the whole process, and a picture left in it would hide whether this
    // test fetched its own.
    ArticleImageCache::instance().clear();
    const Article article = f.articles().first();
    // One flat colour, so the pixel checked later does not depend on how the picture is scaled or
    // cropped.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(QColor(0xff, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The picture has to be there before the grid loads, because the tile's article must already
    // carry the time of its last change.
    QVERIFY(TilesFixture::await(
        PosMwUtils::uploadArticleImage(article.uuid, QString::fromLatin1(png.toBase64()))));
    f.storeArticleTile(article, 1, 1);
    MostCommon* grid = f.openGrid();
    const Shortcut* tile = grid->model()->tileAt(1);
    QVERIFY(tile && tile->article && tile->article->imageLastModified);
    // The time of the change is part of the key, so a picture uploaded later has a different key
    // and is not answered from the old entry.
    const ArticleImageProvider key { article.uuid, *tile->article->imageLastModified };
    // Painting is what asks for the picture. The fetch ends later, so the next check waits for the
    // cache to fill.
    grid->view()->viewport()->repaint();
    QTRY_VERIFY(ArticleImageCache::instance().cached(key));
    const QRect cell = grid->view()->cellRect(0);
    // Cell 1 is row 0. The viewport is grabbed again on every try, so the check passes once the
    // picture has been painted.
    QTRY_COMPARE(grid->view()->viewport()->grab().toImage().pixelColor(cell.center() - QPoint(0, 20)).rgb(),
        QColor(0xff, 0, 0).rgb());
    // Painted many times, fetched once.
    for (int i = 0; i < 3; ++i)
        grid->view()->viewport()->repaint();
    // Only GET requests for this article's picture are counted, and the three extra paints must
    // not have added to them.
    QCOMPARE(
        f.requests(QStringLiteral("articles/%1/image").arg(article.uuid), QStringLiteral("GET")).size(), 1);
}

void TestUiTileFaces::picturesAtThreeWidths()
{
    TilesFixture f;
    const auto locales = kSupportedLocales();
    std::optional<AppLocale> cyrillic;
    for (const auto& [key, locale] : locales)
        if (key == QLatin1String("sr-Cyrl-RS"))
            cyrillic = locale;
    QVERIFY(cyrillic);
    // Real texts replace the fake translator here, because the pictures should show the true
    // length of the Cyrillic words. It is taken out again at the end of the test.
    Translator::install(JsonTranslator::load(Localization::defaultDirectory(), *cyrillic));
    const QList<Article> all = f.articles();
    const Shortcut group = f.storeGroup(QStringLiteral("Безалкохолна пића и сокови"), 2);
    f.storeArticleTile(all.at(0), 1, 2.5);
    f.storeArticleTile(all.at(1), 3, 1);
    // Position 4 stays empty between the tiles, and the group form is opened on that cell further
    // down.
    f.store(shortcut_tiles::categoryTile(f.categories().first(), std::nullopt, 5));
    f.storeArticleTile(all.at(2), 1, 1, group.id);
    f.prefs().setString(QStringLiteral("homeThemeName"), QStringLiteral("expandableOnLarge"));
    for (int width : { 450, 900, 1400 }) {
        MostCommon* grid = f.openGrid(width);
        // The new width reaches the grid through the event loop, so the picture waits for it.
        QTRY_COMPARE(grid->width(), width);
        const QImage picture = f.window().grab().toImage();
        // The pictures are for looking at; the test itself checks that they could be written and
        // that the bar fits, and compares no pixels.
        QVERIFY(picture.save(screenshotDir() + QStringLiteral("/tiles-top-%1.png").arg(width)));
        QVERIFY(grid->editBar()->isVisible());
        // The edit bar fits: none of its buttons is pushed out.
        QVERIFY(grid->editBar()->editButton()->geometry().right() <= grid->editBar()->width());
    }
    // Inside the group: the breadcrumb; in edit mode the handles.
    shortcutsEditMode = true;
    // The flag was set just before, so this grid starts in edit mode.
    MostCommon* grid = f.openGrid(450);
    grid->openTile(*grid->model()->tileAt(2));
    // waitReload() starts to listen only now, which works as long as the reload started by
    // openTile() ends in the event loop.
    QVERIFY(TilesFixture::waitReload(grid));
    QVERIFY(f.window().grab().toImage().save(screenshotDir() + QStringLiteral("/tiles-group-450.png")));
    grid->goToRoot();
    QVERIFY(TilesFixture::waitReload(grid));
    grid->openGroupForm(4, std::nullopt);
    QTRY_VERIFY(f.overlay<GroupForm>());
    QVERIFY(f.window().grab().toImage().save(screenshotDir() + QStringLiteral("/tiles-group-form-450.png")));
    Translator::install(nullptr);
}

QTEST_MAIN(TestUiTileFaces)
#include "test_ui_tile_faces.moc"
