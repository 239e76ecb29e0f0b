// The article list of the "articles" route: its model, the search, the rows that open the form,
// reading again on a change, the wide layout's pane, and pictures of the screens in Serbian
// Cyrillic at three widths.

#include "catalogue_fixture.h"

#include "localization/localization.h"
#include "screens/catalogue/articles_screen.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/articles/articles_query.h"
#include "widgets/select_field.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Price and tax label are fixed, so two articles built with the same arguments have the same
// content. The model test depends on this: between two lists only the name it changes on purpose
// may differ.
Article article(const QString& uuid, const QString& name, std::optional<QString> category = std::nullopt)
{
    Article a;
    a.uuid = uuid;
    a.name = name;
    a.price = 10;
    a.taxGroups = { QStringLiteral("Ђ") };
    a.categoryUuid = std::move(category);
    return a;
}

// Reads the model's own articles, not data(), so it shows the order of the stored rows whatever
// the roles return.
QStringList rowNames(const ArticlesListModel* model)
{
    QStringList names;
    for (const Article& a : model->articles())
        names << a.name;
    return names;
}

// Returns null if the route did not lead to an Articles page, which callers can check with
// QVERIFY. On success the first search has normally ended, so the row count can be used as a
// starting point.
Articles* openArticles(CatalogueFixture& f)
{
    f.navigator()->pushNamed(QStringLiteral("articles"));
    auto* screen = qobject_cast<Articles*>(f.navigator()->currentPage());
    if (screen) {
        // The spy is made after the push, so this counts on the search finishing in a later turn
        // of the event loop. The result of the wait is not looked at: after 15 seconds the screen
        // is returned anyway.
        QSignalSpy done(screen->list(), &ArticlesListView::searchFinished);
        done.wait(15000);
    }
    return screen;
}

} // namespace

// The first two tests use the model and the query functions directly. The others each build their
// own CatalogueFixture and reach the list through the navigator.
class TestUiArticlesList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelUnderTester();
    void query();
    void searchFiltersAndCounts();
    void staleAnswerDropped();
    void rowsOpenTheForm();
    void changeReadsAgain();
    void searchFailureShowsNoData();
    void categoryChosenFromItsPickList();
    void wideLayoutShowsBareForm();
    void screenshots();
};

void TestUiArticlesList::modelUnderTester()
{
    ArticlesListModel model;
    // The tester follows the model's signals and checks that rows, indexes and counts stay
    // consistent during each change. With the QtTest mode a breach fails this test, even where no
    // line below compares anything.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies are not cleared between the steps, so each size compared below is a running total
    // for the whole test.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setArticles({ article("a", "Хлеб"), article("b", "Млеко", "c1"), article("c", "Јаја") });
    QCOMPARE(model.rowCount(), 3);
    // Three rows arriving in an empty model are announced as one insertion, not three.
    QCOMPARE(inserted.size(), 1);
    // The same rows with one change: only that row is reported.
    model.setArticles({ article("a", "Хлеб"), article("b", "Млеко 2%", "c1"), article("c", "Јаја") });
    QCOMPARE(changed.size(), 1);
    // Argument 0 of dataChanged is the top left index; row 1 is "b", the one whose name differs.
    QCOMPARE(changed.constFirst().at(0).toModelIndex().row(), 1);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("Млеко 2%"));
    // Other rows: out and in.
    model.setArticles({ article("c", "Јаја"), article("d", "Кафа") });
    // From a, b, c to c, d: the neighbours a and b leave in one removal, and d comes in as the
    // second insertion since the start of the test. Row c stays.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(rowNames(&model), (QStringList { QStringLiteral("Јаја"), QStringLiteral("Кафа") }));
    // Category paths reach the rows.
    Category category;
    category.uuid = QStringLiteral("c1");
    category.categoryName = QStringLiteral("Пића");
    model.setArticles({ article("b", "Млеко", "c1") });
    // The categories arrive after the articles here, so the paths have to be applied to rows that
    // are already in the model.
    model.setCategories(Category::getMapWithPath({ category }));
    QCOMPARE(model.index(0).data(ArticlesListModel::CategoryPathRole).toString(), QStringLiteral("Пића"));
    // The path stands at the end of the last text line that a row shows.
    QVERIFY(model.index(0).data(ArticlesListModel::LinesRole).toStringList().last().endsWith(QStringLiteral("Пића")));
    model.setArticles({});
    QCOMPARE(model.rowCount(), 0);
    // Emptying the model also has to go through row removals. A reset would make an attached view
    // lose its selection and current row.
    QCOMPARE(reset.size(), 0);
}

void TestUiArticlesList::query()
{
    // The name may hold the text anywhere, "%12%", while the article number and the barcode have
    // to begin with it, "12%". One match is enough because the conditions are joined with OR.
    const Json filter = articles_query::filterFor(QStringLiteral("12")).toJson();
    QCOMPARE(QString::fromStdString(filter.dump()),
        QStringLiteral("{\"type\":\"OR\",\"conditions\":[{\"property\":\"name\",\"op\":\"~\",\"value\":\"%12%\"},"
                       "{\"property\":\"articleId\",\"op\":\"~\",\"value\":\"12%\"},"
                       "{\"property\":\"gtin\",\"op\":\"~\",\"value\":\"12%\"}]}"));
    // Without a filter the key is still sent, with the value null. The comparison of the orders
    // below also fixes their sequence: name first, then article number.
    const Json request = articles_query::request(std::nullopt, articles_query::defaultOrders()).toJson();
    QCOMPARE(request.at("limit").get<int>(), 500);
    QVERIFY(request.at("filter").is_null());
    QCOMPARE(QString::fromStdString(request.at("order").dump()),
        QStringLiteral("[{\"property\":\"name\",\"direction\":\"+\"},{\"property\":\"articleId\",\"direction\":\"+\"}]"));
    // 500 is also the limit in the request, so a full answer may have been cut off and gets a
    // plus. 499 is below the limit and is exact.
    QCOMPARE(articles_query::countText(500), QStringLiteral("500+"));
    QCOMPARE(articles_query::countText(499), QStringLiteral("499"));
    QCOMPARE(articles_query::countText(0), QStringLiteral("0"));
}

void TestUiArticlesList::searchFiltersAndCounts()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    QVERIFY(screen);
    ArticlesListView* list = screen->list();
    const int all = list->model()->rowCount();
    // There must be clearly more articles than the two that match, or the search below would prove
    // nothing.
    QVERIFY(all > 10);
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(%1)").arg(all));
    QSignalSpy done(list, &ArticlesListView::searchFinished);
    list->searchField()->setText(QStringLiteral("Кафа"));
    // isSearching() could still be false before the new search has begun, so a finished search is
    // required as well.
    QTRY_VERIFY(!list->isSearching() && !done.isEmpty());
    QTRY_COMPARE(list->model()->rowCount(), 2);
    for (const QString& name : rowNames(list->model()))
        QVERIFY(name.contains(QStringLiteral("Кафа")));
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(2)"));
    // The last request belongs to the typed text. Condition 0 is the one on the name, which has
    // the percent sign on both sides.
    const Json body = CatalogueFixture::bodyOf(f.requests(QStringLiteral("articles/search")).last());
    QCOMPARE(QString::fromStdString(body.at("filter").at("conditions").at(0).at("value").get<std::string>()),
        QStringLiteral("%Кафа%"));
    // Three searches, one a key: the count stands once the last of them has answered, which on a
    // loaded machine may come after the newest one has already emptied the list.
    QTest::keyClicks(list->searchField(), QStringLiteral("zzz"));
    QTRY_VERIFY(list->showsNoData() && !list->isSearching());
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(0)"));
}

void TestUiArticlesList::staleAnswerDropped()
{
    CatalogueFixture f;
    // The first search (every article) answers late; the one for "Кафа" overtakes it.
    f.sim().delay(QStringLiteral("articles/search"), 700, 1);
    // openArticles() is not used because it would wait for the first, delayed search, and there
    // would be nothing left to overtake.
    f.navigator()->pushNamed(QStringLiteral("articles"));
    auto* screen = qobject_cast<Articles*>(f.navigator()->currentPage());
    ArticlesListView* list = screen->list();
    // Until a first answer has come, the label shows dots instead of a number.
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(...)"));
    list->searchField()->setText(QStringLiteral("Кафа"));
    QTRY_COMPARE(list->model()->rowCount(), 2);
    // The two rows above can appear while the delayed answer is still on its way. Waiting for
    // isSearching() to end, and a little longer, gives that answer the chance to overwrite them;
    // only then do the comparisons below mean something.
    QTRY_VERIFY_WITH_TIMEOUT(!list->isSearching(), 15000);
    QTest::qWait(50);
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->countLabel()->text(), QStringLiteral("(2)"));
}

void TestUiArticlesList::rowsOpenTheForm()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    ArticlesListView* list = screen->list();
    // A copy, not a reference, so the name can still be compared after the list has been left and
    // entered again.
    const Article first = list->model()->article(0);
    QListView* view = list->listView();
    // An item view gets its mouse events through the viewport, and visualRect() is given in
    // viewport coordinates, so the click has to go there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(0)).center());
    // A tap on a row runs once its press has shown.
    ArticleEdit* edit = nullptr;
    QTRY_VERIFY((edit = qobject_cast<ArticleEdit*>(f.navigator()->currentPage())));
    QCOMPARE(edit->form()->lineEdit(ArticleForm::Field::name)->text(), first.name);
    // The second button depends on what was opened: "delete" for a stored article, "cancel" for a
    // new one, as the end of this test shows.
    QCOMPARE(edit->form()->secondButton()->text(), QStringLiteral("delete"));
    f.navigator()->pop();
    QCOMPARE(f.navigator()->currentPage(), screen);
    // By keyboard: Down from the search field, Enter on the row.
    QApplication::setActiveWindow(&f.window());
    list->searchField()->setFocus();
    QTest::keyClick(list->searchField(), Qt::Key_Down);
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Return);
    // No retry here: Enter has to open the form within the key event itself, whereas the tap above
    // takes effect later.
    edit = qobject_cast<ArticleEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QCOMPARE(edit->form()->lineEdit(ArticleForm::Field::name)->text(), first.name);
    f.navigator()->pop();
    // The add button opens an empty form.
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    edit = qobject_cast<ArticleEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QVERIFY(edit->form()->lineEdit(ArticleForm::Field::name)->text().isEmpty());
    QCOMPARE(edit->form()->secondButton()->text(), QStringLiteral("cancel"));
    QCOMPARE(edit->appBar()->findChild<QLabel*>(QStringLiteral("viewerTitle"))->text(), QString());
}

void TestUiArticlesList::changeReadsAgain()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    ArticlesListView* list = screen->list();
    // Saved through the form: the list, notified, shows the new name in place.
    const Article first = list->model()->article(0);
    // In place means that no row is taken out and put back, so the spy has to exist before the
    // save.
    QSignalSpy removed(list->model(), &QAbstractItemModel::rowsRemoved);
    ArticleForm* form = f.openForm(first);
    form->lineEdit(ArticleForm::Field::name)->setText(first.name + QStringLiteral(" (ново)"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.navigator()->currentPage(), screen);
    // The page changes back first and the new name comes with a later read, hence a second wait.
    QTRY_COMPARE(list->model()->article(0).name, first.name + QStringLiteral(" (ново)"));
    QCOMPARE(removed.size(), 0);
}

void TestUiArticlesList::searchFailureShowsNoData()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    ArticlesListView* list = screen->list();
    // The failure is set up after the first search has succeeded, so it meets the read that
    // notifyListeners() starts. The server's message is what the alert has to show.
    f.sim().failNext(QStringLiteral("articles/search"), 500, Json { { "message", "Search down" } });
    DataService::instance().notifyListeners();
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Search down") });
    QVERIFY(list->showsNoData());
    // An unreadable answer shows the same way.
    f.sim().failNextWithText(QStringLiteral("articles/search"), 200, QStringLiteral("<html></html>"));
    DataService::instance().notifyListeners();
    // Two alerts, because the one from the first failure is still open. Status 200 does not help:
    // a body that is not JSON counts as a failed search.
    QTRY_COMPARE(f.alertTexts().size(), 2);
}

void TestUiArticlesList::categoryChosenFromItsPickList()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    ArticlesListView* list = screen->list();
    // The button may show only after the screen has opened, so its visibility is waited for.
    QTRY_VERIFY(list->categoryButton()->isVisibleTo(list));
    const int all = list->model()->rowCount();
    // Escape closes the pick list and leaves the filter as it was.
    QSignalSpy done(list, &ArticlesListView::searchFinished);
    QTest::mouseClick(list->categoryButton(), Qt::LeftButton);
    QTRY_VERIFY(f.selectDialog());
    // The key goes to whichever widget holds the focus, so this also requires the pick list to
    // have taken the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f.selectDialog());
    QVERIFY(done.isEmpty());
    // A row chosen: only that category's articles remain.
    QTest::mouseClick(list->categoryButton(), Qt::LeftButton);
    QTRY_VERIFY(f.selectDialog());
    QVERIFY(!f.selectDialog()->rows().isEmpty());
    QTest::keyClick(f.selectDialog()->rows().constFirst(), Qt::Key_Return);
    QTRY_VERIFY(!f.selectDialog());
    QTRY_VERIFY(!done.isEmpty() && !list->isSearching());
    QVERIFY(list->model()->rowCount() > 0);
    // More than none and fewer than before: the test does not depend on which category stands
    // first, as long as it has some of the articles but not all of them.
    QVERIFY(list->model()->rowCount() < all);
    QVERIFY(list->clearCategoryButton()->isVisibleTo(list));
    // Cleared: every article again.
    QTest::mouseClick(list->clearCategoryButton(), Qt::LeftButton);
    QTRY_COMPARE(list->model()->rowCount(), all);
}

void TestUiArticlesList::wideLayoutShowsBareForm()
{
    CatalogueFixture f;
    Articles* screen = openArticles(f);
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    route.setIsLarge(true);
    const Article first = screen->list()->model()->article(0);
    // The route is pushed from the list screen, as a tap on a row would do in the wide layout. The
    // history then holds one page.
    QVERIFY(route.pushNamed(screen, QStringLiteral("articleForm"), article_route::formArguments(first)));
    QCOMPARE(route.history().size(), 1);
    // The page is the ArticleForm itself. In the narrow layout the navigator shows an ArticleEdit
    // with the form inside.
    auto* form = qobject_cast<ArticleForm*>(route.history().constFirst().page.data());
    QVERIFY(form);
    QCOMPARE(form->lineEdit(ArticleForm::Field::name)->text(), first.name);
    QSignalSpy reads(form, &ArticleForm::openingReadsFinished);
    // The form's opening reads have to be over before OK is pressed, so that the save does not run
    // alongside them.
    QVERIFY(reads.wait(15000));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // Saving empties the pane's history, while the navigator stays on the list, which was never
    // left.
    QTRY_VERIFY(route.history().isEmpty());
    QCOMPARE(f.navigator()->currentPage(), screen);
}

void TestUiArticlesList::screenshots()
{
    CatalogueFixture f;
    // Has to live as long as the test, since the screens take their texts while it is in use.
    // Without it the other tests compare bare keys such as "delete".
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/catalogue");
    QDir().mkpath(dir);
    // With a camera and a stored picture, so that every button of the picture section shows.
    f.sim().failNext(QStringLiteral("device/"), 200, Json { { "hasCamera", true } });
    f.await(PosMwUtils::uploadArticleImage(f.storedArticle(1).uuid,
        QString::fromLatin1(CatalogueFixture::png({ 400, 300 }, QColor(0xd7, 0xa8, 0x6e)).toBase64())));
    // Read after the upload, so the form opens with the record as the simulator holds it then.
    const Article first = f.storedArticle(1);
    for (const int width : { 450, 900, 1400 }) {
        f.window().resize(width, 900);
        Articles* screen = openArticles(f);
        QVERIFY(screen);
        QTest::qWait(50); // the list lays its rows out on the next turn
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/articles_%1.png").arg(width)));
        ArticleForm* form = f.openForm(first);
        QVERIFY(form);
        // Choosing this category brings up the reason field, which makes the form taller. The wait
        // below exists because of that change.
        f.await(form->chooseTaxCategory(QStringLiteral("E")));
        QVERIFY(form->reasonField()->parentWidget()->isVisibleTo(form));
        // Let the scroll area take the grown form's height.
        QTest::qWait(20);
        // Every field and button shows its whole text.
        QVERIFY(form->imageSection()->cameraButton()->isVisibleTo(form));
        QVERIFY(form->imageSection()->deleteButton()->isVisibleTo(form));
        for (QPushButton* button : { form->okButton(), form->secondButton(), form->imageSection()->fileButton(),
                 form->imageSection()->cameraButton(), form->imageSection()->deleteButton() })
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(), qPrintable(button->text()));
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/article_form_%1.png").arg(width)));
        auto* edit = qobject_cast<ArticleEdit*>(f.navigator()->currentPage());
        auto* scroll = edit->findChild<QScrollArea*>(QStringLiteral("articleEditScroll"));
        // The grown form can be taller than the 900 pixels of the window, so its lower part gets a
        // picture of its own.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/article_form_bottom_%1.png").arg(width)));
        // Two pops, the form and then the list, so the next width starts from the same page and
        // openArticles() builds a new list.
        f.navigator()->pop();
        f.navigator()->pop();
        QTest::qWait(50);
    }
}

QTEST_MAIN(TestUiArticlesList)
#include "test_ui_articles_list.moc"
