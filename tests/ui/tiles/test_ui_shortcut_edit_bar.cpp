// The edit bar of the tile grids: its two modes and the shared edit flag, the size slider, and
// the category auto-fill against the in-process simulator (counts, positions, what is deleted, and
// the failures that must not duplicate tiles or report tiles that were not made).

#include "screens/sales/tiles/category_auto_fill.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "tiles_fixture.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// The -1 in both counts marks that no dialog has been asked for, so a test can tell that from a
// real count of zero. An empty addMissing or deleteAll means that the action was not offered.
struct DialogCall {
    int all = -1;
    int missing = -1;
    std::function<void()> addAll, addMissing, deleteAll;
};

class EditBarFixture : public TilesFixture {
public:
    // The base constructor has already put the picker defaults back, so the double set here stays
    // in place. The base destructor restores the defaults again, which drops this lambda and the
    // pointer to the fixture that it holds.
    EditBarFixture()
    {
        TilePickers::factories().populateCategoryDialog
            = [this](int all, int missing, std::function<void()> a, std::function<void()> m,
                  std::function<void()> d) {
                  dialog = DialogCall { all, missing, a, m, d };
                  // runAutoFill() compares this counter with its earlier value to notice that a
                  // new dialog was asked for, even when the counts are the same as last time.
                  ++dialogs;
                  auto* w = new QWidget;
                  w->setObjectName(QStringLiteral("populateDouble"));
                  w->resize(300, 200);
                  return w;
              };
    }

    // showCategoryButton and onReload are overwritten here, so a caller's own values for these two
    // are lost; the other options pass through unchanged.
    ShortcutSizeSlider* openBar(ShortcutSizeSlider::Options options = {})
    {
        options.showCategoryButton = true;
        options.onReload = [this] { ++reloads; };
        auto* page = new QWidget;
        auto* bar = new ShortcutSizeSlider(std::move(options), page);
        bar->resize(400, 50);
        // The bar has to sit in a shown window before the tests ask for isVisible(), which is
        // false for a child of a hidden parent.
        navigator()->push(page);
        return bar;
    }

    // Returns true only when the click led to a dialog. The wait also stops when the auto-fill
    // ends without one, so a failed category read gives false at once instead of using up the 15
    // seconds.
    bool runAutoFill(ShortcutSizeSlider* bar)
    {
        const int before = dialogs;
        // Created before the click, so that an end signalled during the click itself is recorded
        // as well.
        QSignalSpy finished(bar, &ShortcutSizeSlider::autoFillFinished);
        QTest::mouseClick(bar->categoryButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return dialogs > before || !finished.isEmpty(); }, 15000)
            && dialogs > before;
    }

    // Runs one of the dialog's actions and waits for the auto-fill to end.
    bool act(ShortcutSizeSlider* bar, const std::function<void()>& action)
    {
        // wait() counts signals that arrive after it starts, so the action has to finish through
        // the event loop. One that ended inside action() would make this return false after the
        // timeout.
        QSignalSpy finished(bar, &ShortcutSizeSlider::autoFillFinished);
        action();
        return finished.wait(15000);
    }

    // Holds the last call only. Its callbacks are copies, so a test can run them as if a button of
    // the dialog had been pressed.
    DialogCall dialog;
    int dialogs = 0;
    int reloads = 0;
};

// Keeps the order of the given list, so comparisons with it check the order of the tiles as well
// as their positions. A tile without a position gives 0, which no expected list here contains.
QList<qint64> positionsOf(const QList<Shortcut>& tiles, const QSet<QString>& uuids)
{
    QList<qint64> out;
    for (const Shortcut& tile : tiles)
        if (tile.articleUuid && uuids.contains(*tile.articleUuid))
            out << tile.position.value_or(0);
    return out;
}

} // namespace

class TestUiShortcutEditBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modesShareTheEditFlag();
    void sliderReportsEveryMove();
    void sliderWidth_data();
    void sliderWidth();
    void dialogCounts_data();
    void dialogCounts();
    void addMissingFillsAfterTheLastPosition();
    void addAllAddsAgain();
    void deleteAllTakesOnlyTopCategoryTiles();
    void reportsTilesReallyCreated();
    void failedTileReadAddsNothing();
    void failedCategoryReadOpensNothing();
};

void TestUiShortcutEditBar::modesShareTheEditFlag()
{
    EditBarFixture f;
    QList<bool> changes;
    ShortcutSizeSlider::Options options;
    options.onEditModeChanged = [&changes](bool on) { changes << on; };
    // Passed as a copy, so the bar's callback still writes to the local list while openBar()
    // changes its own options.
    ShortcutSizeSlider* bar = f.openBar(options);
    QVERIFY(!bar->editMode());
    QVERIFY(bar->editButton()->isVisible());
    QVERIFY(!bar->slider()->isVisible());
    QTest::mouseClick(bar->editButton(), Qt::LeftButton);
    QVERIFY(bar->editMode());
    QVERIFY(shortcutsEditMode);
    QVERIFY(bar->slider()->isVisible());
    QVERIFY(!bar->categoryButton()->isVisible());
    QCOMPARE(changes, QList<bool> { true });
    // A grid and a bar made later start in edit mode.
    ShortcutSizeSlider later({});
    // This bar got empty options and no click, so its mode can only come from the shared flag.
    QVERIFY(later.editMode());
    MostCommon* grid = f.openGrid();
    QVERIFY(grid->editMode());
    QTest::mouseClick(bar->doneButton(), Qt::LeftButton);
    QVERIFY(!shortcutsEditMode);
    // Two entries for two clicks: making another bar and a grid while the flag was on did not
    // report a change to the first bar.
    QCOMPARE(changes, (QList<bool> { true, false }));
}

void TestUiShortcutEditBar::sliderReportsEveryMove()
{
    EditBarFixture f;
    QList<double> sizes;
    ShortcutSizeSlider::Options options;
    options.size = 90;
    options.onChanged = [&sizes](double size) { sizes << size; };
    ShortcutSizeSlider* bar = f.openBar(options);
    bar->slideTo(112.4);
    // Exactly one entry: the starting size of 90 is not reported, and slideTo() does not report a
    // second time through the slider that it moves.
    QCOMPARE(sizes, QList<double> { 112.4 });
    QCOMPARE(bar->valueLabel()->text(), QStringLiteral("112"));
    // The slider holds whole tenths of the size, so 112.4 is 1124, while the label shows the
    // rounded 112. In the other direction 1500 is reported as 150.0.
    QCOMPARE(bar->slider()->value(), 1124);
    // A move of the slider itself reports too.
    bar->slider()->setValue(1500);
    QCOMPARE(sizes.last(), 150.0);
}

void TestUiShortcutEditBar::sliderWidth_data()
{
    QTest::addColumn<double>("grid");
    QTest::addColumn<int>("width");
    // The share of the grid differs between the rows: 210 of 300 is 70 %, 250 of 500 is 50 % and
    // 60 of 80 is 75 %. A single fixed ratio would therefore fail.
    QTest::newRow("300") << 300.0 << 210;
    QTest::newRow("500") << 500.0 << 250;
    QTest::newRow("narrow") << 80.0 << 60;
}

void TestUiShortcutEditBar::sliderWidth()
{
    QFETCH(double, grid);
    QFETCH(int, width);
    // No fixture is made in this test, so the factor is set here; the expected widths hold for a
    // factor of 1.
    Scale::setFactor(1.0);
    QCOMPARE(ShortcutSizeSlider::sliderWidth(grid), width);
}

void TestUiShortcutEditBar::dialogCounts_data()
{
    QTest::addColumn<int>("tiled");
    QTest::newRow("none tiled") << 0;
    QTest::newRow("two tiled") << 2;
    // -1 stands for all categories, because their number is known only after the simulator has
    // been asked.
    QTest::newRow("all tiled") << -1;
}

void TestUiShortcutEditBar::dialogCounts()
{
    QFETCH(int, tiled);
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    // With fewer than three categories the row with two tiles would leave nothing missing and
    // would be the same case as "all tiled".
    QVERIFY(categories.size() >= 3);
    const int count = tiled < 0 ? int(categories.size()) : tiled;
    for (int i = 0; i < count; ++i)
        f.store(shortcut_tiles::categoryTile(categories.at(i), std::nullopt, i + 1));
    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    QCOMPARE(f.dialog.all, int(categories.size()));
    QCOMPARE(f.dialog.missing, int(categories.size()) - count);
    QVERIFY(f.dialog.addAll);
    // The conversion to bool tells whether the function holds a target. Adding the missing ones is
    // offered while at least one category has no tile, and deleting once at least one has; adding
    // all is offered in every row.
    QCOMPARE(bool(f.dialog.addMissing), count < categories.size());
    QCOMPARE(bool(f.dialog.deleteAll), count > 0);
    QVERIFY(f.overlay<QWidget>());
}

void TestUiShortcutEditBar::addMissingFillsAfterTheLastPosition()
{
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    f.store(shortcut_tiles::categoryTile(categories.at(0), std::nullopt, 1));
    f.store(shortcut_tiles::categoryTile(categories.at(1), std::nullopt, 2));
    // The group at 9 leaves cells 3 to 8 free, so the test shows that new tiles go after the last
    // used position and do not fill the gaps.
    f.storeGroup(QStringLiteral("G"), 9);
    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    QVERIFY(f.act(bar, f.dialog.addMissing));
    QSet<QString> rest;
    QList<qint64> expected;
    for (int i = 2; i < categories.size(); ++i) {
        rest.insert(*categories.at(i).uuid);
        // The third category, i = 2, is expected at 10, the fourth at 11, and so on in the order
        // of the category list.
        expected << 10 + (i - 2);
    }
    QCOMPARE(positionsOf(f.tiles(), rest), expected);
    const QString count = QString::number(categories.size() - 2);
    QCOMPARE(
        f.toastMessages(), QStringList { QStringLiteral("missingCategoriesAdded(count=%1)").arg(count) });
    QCOMPARE(f.notifier().toasts.last().type, std::optional<ToastType>(ToastType::success));
    // One reload for the whole run, not one for each tile added.
    QCOMPARE(f.reloads, 1);
    // The dialog closed before the work began.
    QVERIFY(!f.overlay<QWidget>());
}

void TestUiShortcutEditBar::addAllAddsAgain()
{
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    f.store(shortcut_tiles::categoryTile(categories.at(0), std::nullopt, 1));
    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    QVERIFY(f.act(bar, f.dialog.addAll));
    const QList<Shortcut> tiles = f.tiles();
    QCOMPARE(tiles.size(), categories.size() + 1);
    // Category 0 was at 1 already. Adding all starts after that last position and begins with
    // category 0 again, so its second tile is at 2.
    QCOMPARE(positionsOf(tiles, { *categories.at(0).uuid }), (QList<qint64> { 1, 2 }));
}

void TestUiShortcutEditBar::deleteAllTakesOnlyTopCategoryTiles()
{
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    f.store(shortcut_tiles::categoryTile(categories.at(0), std::nullopt, 1));
    f.store(shortcut_tiles::categoryTile(categories.at(1), std::nullopt, 2));
    const Shortcut group = f.storeGroup(QStringLiteral("G"), 3);
    // The same category as the first top tile, but inside the group. A delete that went by
    // category instead of by tile would remove this one too.
    f.store(shortcut_tiles::categoryTile(categories.at(0), group.id, 1));
    f.storeArticleTile(f.articles().first(), 4, 1);
    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    // Called directly and not through act(), because nothing ends until the confirmation has been
    // answered.
    f.dialog.deleteAll();
    YesNoDialog* confirm = nullptr;
    // The confirmation may open later, so the lookup is repeated until it finds one, and the
    // assignment keeps the pointer for the lines below.
    QTRY_VERIFY((confirm = f.overlay<YesNoDialog>()));
    QCOMPARE(confirm->text(), QStringLiteral("confirmDeleteAllCategories"));
    QSignalSpy finished(bar, &ShortcutSizeSlider::autoFillFinished);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    QVERIFY(finished.wait(15000));
    const QList<Shortcut> top = f.tiles();
    // The group and the article tile are left at the top, and the toast counts the two category
    // tiles that were removed.
    QCOMPARE(top.size(), 2);
    QCOMPARE(f.tiles(group.id).size(), 1);
    QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("categoriesDeleted(count=2)") });
}

void TestUiShortcutEditBar::reportsTilesReallyCreated()
{
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    // Armed after the dialog is open and limited to one POST, so it hits the first tile that is
    // added. The later adds go through, which leaves one tile fewer than there are categories.
    f.sim().failNext(
        QStringLiteral("articles/shortcuts"), 500, Json { { "message", "full" } }, 1, QStringLiteral("POST"));
    QVERIFY(f.act(bar, f.dialog.addAll));
    QCOMPARE(f.tiles().size(), categories.size() - 1);
    const QString count = QString::number(categories.size() - 1);
    // The error comes first, then the number really stored; with 5 categories that would be 4.
    QCOMPARE(f.toastMessages(),
        (QStringList { QStringLiteral("errorAddingCategories"),
            QStringLiteral("categoriesAdded(count=%1)").arg(count) }));
}

void TestUiShortcutEditBar::failedTileReadAddsNothing()
{
    EditBarFixture f;
    const QList<Category> categories = f.categories();
    for (int i = 0; i < categories.size(); ++i)
        f.store(shortcut_tiles::categoryTile(categories.at(i), std::nullopt, i + 1));
    const QList<Shortcut> before = f.tiles();
    // Read as "no tiles", every category would count as missing and be added again at 1, 2, ...
    f.sim().failNext(
        QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    const category_auto_fill::Outcome added = TilesFixture::await(category_auto_fill::addMissing());
    QVERIFY(added.aborted);
    QCOMPARE(added.done, 0);
    // Each armed failure is used up by one request, so it has to be set again before the next
    // action.
    f.sim().failNext(
        QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    const category_auto_fill::Outcome deleted = TilesFixture::await(category_auto_fill::deleteAll());
    QVERIFY(deleted.aborted);
    QCOMPARE(f.tiles().size(), before.size());

    ShortcutSizeSlider* bar = f.openBar();
    QVERIFY(f.runAutoFill(bar));
    // The failures set above are spent, so the dialog reads the tiles correctly and finds no
    // category without one.
    QVERIFY(f.dialog.addMissing == nullptr);
    f.sim().failNext(
        QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } }, 1, QStringLiteral("GET"));
    QVERIFY(f.act(bar, f.dialog.addAll));
    QCOMPARE(f.tiles().size(), before.size());
    // A single toast, from the run through the bar: the two direct calls above reported their
    // failure through the outcome and showed nothing.
    QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("errorAddingCategories") });
    QCOMPARE(f.reloads, 0);
}

void TestUiShortcutEditBar::failedCategoryReadOpensNothing()
{
    EditBarFixture f;
    ShortcutSizeSlider* bar = f.openBar();
    // Set after the bar is open and before the click, so that it meets the category read which the
    // click starts.
    f.sim().failNext(QStringLiteral("articles/categories"), 500, Json { { "message", "down" } });
    QVERIFY(!f.runAutoFill(bar));
    QCOMPARE(f.dialogs, 0);
    QVERIFY(f.toastMessages().isEmpty());
}

QTEST_MAIN(TestUiShortcutEditBar)
#include "test_ui_shortcut_edit_bar.moc"
