// The article list as the home screen's list tab places it: the search by name, article number
// and barcode, the sort buttons and their preference, the 500 limit, the category filter, only
// the latest answer shown, a tap that puts the article on the bill with the keypad's pending
// values, and the keypad letting go of the keyboard while the search field has it.

#include "sales_fixture.h"

#include "demo_seed.h"
#include "sim_server.h"
#include "localization/localization.h"
#include "layouts/home_panels.h"
#include "screens/sales/sales_screens.h"
#include "widgets/articles/articles_list.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"
#include "widgets/articles/articles_list_delegate.h"
#include "widgets/articles/categories_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

ArticlesList* newList(SalesFixture& f, bool addToBill = true, int width = 420)
{
    installSalesScreens();
    ArticlesList::Options options;
    options.addToBill = addToBill;
    auto* list = new ArticlesList(std::move(options));
    f.show(list, width);
    QSignalSpy done(list->view(), &ArticlesListView::searchFinished);
    if (list->view()->isSearching())
        done.wait(15000);
    return list;
}

void search(ArticlesListView* view, const QString& text)
{
    QSignalSpy done(view, &ArticlesListView::searchFinished);
    view->searchField()->setText(text);
    QTRY_VERIFY(!done.isEmpty() && !view->isSearching());
}

QList<qint64> numbers(const ArticlesListView* view)
{
    QList<qint64> out;
    for (const Article& a : view->model()->articles())
        out << a.articleId.value_or(0);
    return out;
}

QString ordersText(const ArticlesListView* view)
{
    QStringList parts;
    for (const Order& o : view->orders())
        parts << o.property + o.direction;
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestUiArticlesListSales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingFiltersByNameNumberAndBarcode();
    void sortTogglesAndIsRemembered();
    void storedOrdersRead_data();
    void storedOrdersRead();
    void fullAnswerAndCategoryFilter();
    void onlyTheLatestAnswerShows();
    void tapAddsWithPendingValues();
    void searchFieldTakesTheKeyboardFromTheKeypad();
    void rowsByKeyboardKeepTheKeyboardFromTheKeypad();
    void tapWaitsArrowDoesNot();
    void noStrayWindowWhileBuilt();
    void screenshots();
};

void TestUiArticlesListSales::typingFiltersByNameNumberAndBarcode()
{
    SalesFixture f;
    SalesFixture::addArticle(987651, QStringLiteral("Тест прво"), 10, QStringLiteral("kom"));
    SalesFixture::addArticle(4455, QStringLiteral("Тест друго"), 10, QStringLiteral("kom"), QStringLiteral("8609876512345"));
    SalesFixture::addArticle(4456, QStringLiteral("Нешто 98765 у имену"), 10, QStringLiteral("kom"));
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    // The number and the barcode begin with the text; the name contains it anywhere.
    search(view, QStringLiteral("98765"));
    QCOMPARE(numbers(view).size(), 2);
    QVERIFY(numbers(view).contains(987651));
    QVERIFY(numbers(view).contains(4456));
    search(view, QStringLiteral("860987"));
    QCOMPARE(numbers(view), QList<qint64> { 4455 });
    search(view, QStringLiteral("друго"));
    QCOMPARE(numbers(view), QList<qint64> { 4455 });
    QCOMPARE(view->countLabel()->text(), QStringLiteral("(1)"));
    // Cleared: every article again.
    search(view, QString());
    QVERIFY(view->model()->rowCount() > 3);
}

void TestUiArticlesListSales::sortTogglesAndIsRemembered()
{
    SalesFixture f;
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    QCOMPARE(ordersText(view), QStringLiteral("name+ articleId+"));
    const QList<std::pair<QToolButton*, QString>> presses {
        { view->sortByNameButton(), QStringLiteral("name- articleId+") },
        { view->sortByNameButton(), QStringLiteral("name+ articleId+") },
        { view->sortByIdButton(), QStringLiteral("articleId+ name+") },
        { view->sortByIdButton(), QStringLiteral("articleId- name+") },
    };
    for (const auto& [button, expected] : presses) {
        QSignalSpy done(view, &ArticlesListView::searchFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(ordersText(view), expected);
        QTRY_VERIFY(!done.isEmpty());
    }
    // The rows follow: article numbers falling.
    const QList<qint64> shown = numbers(view);
    QVERIFY(shown.size() > 2);
    QVERIFY(std::is_sorted(shown.rbegin(), shown.rend()));
    const Json body = SalesFixture::bodyOf(f.requests(QStringLiteral("articles/search")).last());
    QCOMPARE(QString::fromStdString(body.at("order").dump()),
        QStringLiteral("[{\"property\":\"articleId\",\"direction\":\"-\"},{\"property\":\"name\",\"direction\":\"+\"}]"));
    QCOMPARE(f.prefs().get(pref::articleOrders), QString::fromStdString(body.at("order").dump()));
    // A new list (as after a restart) starts with the remembered order.
    ArticlesList* again = newList(f);
    QCOMPARE(ordersText(again->view()), QStringLiteral("articleId- name+"));
    QVERIFY(again->view()->sortByIdButton()->property("active").toBool());
    QVERIFY(again->view()->sortByIdButton()->property("descending").toBool());
}

void TestUiArticlesListSales::storedOrdersRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("orders");
    QTest::newRow("empty list") << QStringLiteral("[]") << QStringLiteral("name+ articleId+");
    QTest::newRow("not json") << QStringLiteral("{oops") << QStringLiteral("name+ articleId+");
    QTest::newRow("missing keys") << QStringLiteral("[{\"direction\":\"-\"},{}]") << QStringLiteral("uuid- uuid+");
    QTest::newRow("name descending") << QStringLiteral("[{\"property\":\"name\",\"direction\":\"-\"}]")
                                     << QStringLiteral("name-");
}

void TestUiArticlesListSales::storedOrdersRead()
{
    QFETCH(QString, stored);
    QFETCH(QString, orders);
    SalesFixture f;
    f.prefs().set(pref::articleOrders, stored);
    ArticlesList* list = newList(f);
    QCOMPARE(ordersText(list->view()), orders);
}

void TestUiArticlesListSales::fullAnswerAndCategoryFilter()
{
    SalesFixture f;
    mwsim::DemoSeed::seedArticles(f.sim().server().context(), 0, 600);
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    QCOMPARE(view->model()->rowCount(), 500);
    QCOMPARE(view->countLabel()->text(), QStringLiteral("(500+)"));
    // A category with articles: the filter shows; choosing it keeps only its rows of the answer.
    QTRY_VERIFY(view->categoryButton()->isVisibleTo(view));
    // By article number the demo shop's articles, which have categories, come first.
    QSignalSpy sorted(view, &ArticlesListView::searchFinished);
    view->sortByArticleId();
    QTRY_VERIFY(!sorted.isEmpty() && !view->isSearching());
    QString chosen;
    for (const Article& a : view->model()->articles())
        if (a.categoryUuid && !a.categoryUuid->isEmpty()) {
            chosen = *a.categoryUuid;
            break;
        }
    QVERIFY(!chosen.isEmpty());
    QSignalSpy done(view, &ArticlesListView::searchFinished);
    view->setSelectedCategory(chosen);
    QTRY_VERIFY(!done.isEmpty() && !view->isSearching());
    QVERIFY(view->model()->rowCount() > 0);
    QVERIFY(view->model()->rowCount() < 500);
    for (const Article& a : view->model()->articles())
        QCOMPARE(a.categoryUuid.value_or(QString()), chosen);
    QCOMPARE(view->countLabel()->text(), QStringLiteral("(%1)").arg(view->model()->rowCount()));
    QVERIFY(view->clearCategoryButton()->isVisibleTo(view));
    QVERIFY(!view->categoryLabel()->toolTip().isEmpty());
    // Cleared: the whole answer again.
    done.clear();
    QTest::mouseClick(view->clearCategoryButton(), Qt::LeftButton);
    QTRY_VERIFY(!done.isEmpty() && !view->isSearching());
    QCOMPARE(view->model()->rowCount(), 500);
    QVERIFY(view->categoryButton()->isVisibleTo(view));
}

void TestUiArticlesListSales::onlyTheLatestAnswerShows()
{
    SalesFixture f;
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    // The answer for "К" comes late; the one for "Кафа" overtakes it and stays.
    f.sim().delay(QStringLiteral("articles/search"), 600, 1);
    view->searchField()->setText(QStringLiteral("К"));
    view->searchField()->setText(QStringLiteral("Кафа"));
    QTRY_VERIFY_WITH_TIMEOUT(!view->isSearching(), 15000);
    QTest::qWait(50);
    QVERIFY(view->model()->rowCount() > 0);
    for (const Article& a : view->model()->articles())
        QVERIFY(a.name.contains(QStringLiteral("Кафа")));
}

void TestUiArticlesListSales::tapAddsWithPendingValues()
{
    SalesFixture f;
    SalesFixture::login();
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    // Rows that add to the bill wear no arrow, and there is no synchronisation button.
    QVERIFY(!view->model()->showArrows());
    QVERIFY(!view->syncButton()->isVisibleTo(view));
    search(view, QStringLiteral("Кафа"));
    const Article first = view->model()->article(0);
    f.ds().legacyInputData.quantity = 2;
    QListView* rows = view->listView();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(view->model()->index(0)).center());
    QTRY_COMPARE(SalesFixture::lines().size(), 1);
    QVERIFY(SalesFixture::lines().first().name.startsWith(first.name));
    QCOMPARE(SalesFixture::lines().first().quantity, 2.0);
    QCOMPARE(SalesFixture::lines().first().unitPrice, first.price);
}

void TestUiArticlesListSales::searchFieldTakesTheKeyboardFromTheKeypad()
{
    SalesFixture f;
    f.prefs().set(pref::billInputType, QStringLiteral("legacy"));
    ArticlesList* list = newList(f);
    auto* other = new QLineEdit;
    f.host()->layout()->addWidget(other);
    auto* plain = new QLabel(QStringLiteral("outside"));
    f.host()->layout()->addWidget(plain);
    QLineEdit* field = list->view()->searchField();
    field->setFocus();
    QTRY_VERIFY(!f.ds().legacyInputFocus);
    other->setFocus();
    QTRY_VERIFY(f.ds().legacyInputFocus);
    // A tap outside the field, even on something that takes no focus, takes the field's focus away.
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!f.ds().legacyInputFocus);
    QTest::mouseClick(plain, Qt::LeftButton);
    QVERIFY(!field->hasFocus());
    QVERIFY(f.ds().legacyInputFocus);
    // A tap inside the field (its clear mark included) keeps it.
    field->setText(QStringLiteral("12"));
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
    QVERIFY(field->hasFocus());
    // Gone while it holds the keyboard: the keypad may take it again.
    delete list;
    QVERIFY(f.ds().legacyInputFocus);
}

// In keypad mode the rows, reached from the field by the arrow keys, keep the keyboard from the
// keypad too; Enter on a row adds at once, Up above the first row goes back to the field.
void TestUiArticlesListSales::rowsByKeyboardKeepTheKeyboardFromTheKeypad()
{
    SalesFixture f;
    SalesFixture::login();
    f.prefs().set(pref::billInputType, QStringLiteral("legacy"));
    ArticlesList* list = newList(f);
    ArticlesListView* view = list->view();
    search(view, QStringLiteral("Кафа"));
    view->searchField()->setFocus();
    QTest::keyClick(view->searchField(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->listView()));
    QVERIFY(view->holdsKeyboard());
    QVERIFY(!f.ds().legacyInputFocus);
    const Article first = view->model()->article(0);
    QTest::keyClick(view->listView(), Qt::Key_Return);
    QCOMPARE(SalesFixture::lines().size(), 1);
    QVERIFY(SalesFixture::lines().first().name.startsWith(first.name));
    QTest::keyClick(view->listView(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->searchField()));
    QVERIFY(!f.ds().legacyInputFocus);
    // A tap on a row does not move the keyboard into the list.
    QListView* rows = view->listView();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(view->model()->index(0)).center());
    QVERIFY(!rows->hasFocus());
    QVERIFY(f.ds().legacyInputFocus);
}

// A tap on a row runs once its press has shown (100 ms); the arrow of a row runs at once.
void TestUiArticlesListSales::tapWaitsArrowDoesNot()
{
    SalesFixture f;
    installSalesScreens();
    QList<Article> chosen;
    ArticlesList::Options options;
    options.onSelect = [&chosen](const Article& a) { chosen.append(a); };
    auto* list = f.show(new ArticlesList(std::move(options)));
    ArticlesListView* view = list->view();
    QTRY_VERIFY(!view->isSearching() && view->model()->rowCount() > 1);
    QVERIFY(view->model()->showArrows());
    QListView* rows = view->listView();
    const QRect row = rows->visualRect(view->model()->index(1));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(row.width() / 3, row.height() / 2));
    QVERIFY(chosen.isEmpty());
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().uuid, view->model()->article(1).uuid);
    const QPoint arrow = ArticlesListDelegate::arrowRect(row).center().toPoint();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, arrow);
    QCOMPARE(chosen.size(), 2);
    // The list may go before the waiting tap runs.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.center() - QPoint(row.width() / 4, 0));
    delete list;
    QTest::qWait(150);
    QCOMPARE(chosen.size(), 2);
}

// The lists build their pages inside themselves: no page flashes up as a window of its own (it
// would take the keyboard from the window it was meant for).
void TestUiArticlesListSales::noStrayWindowWhileBuilt()
{
    SalesFixture f;
    f.show(new QLabel(QStringLiteral("host")));
    class WindowWatch : public QObject {
    public:
        QStringList shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && widget && widget->isWindow())
                shown << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    installSalesScreens();
    auto* articles = new ArticlesList(ArticlesList::Options {});
    auto* categories = new CategoriesList();
    f.host()->layout()->addWidget(articles);
    f.host()->layout()->addWidget(categories);
    QTest::qWait(50);
    qApp->removeEventFilter(&watch);
    QVERIFY2(watch.shown.isEmpty(), qPrintable(watch.shown.join(QLatin1Char(' '))));
}

void TestUiArticlesListSales::screenshots()
{
    SalesFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    f.prefs().set(pref::showQuantityOnArticleCard, true);
    for (const int width : { 450, 900, 1400 }) {
        ArticlesList* list = newList(f, true, width);
        QTest::qWait(50);
        SalesFixture::screenshot(f.host(), QStringLiteral("articles_list_%1").arg(width));
        for (QToolButton* b : { list->view()->sortByIdButton(), list->view()->sortByNameButton(), list->view()->addButton() })
            QVERIFY(b->isVisible() && b->width() > 0);
        delete list;
    }
}

QTEST_MAIN(TestUiArticlesListSales)
#include "test_ui_articles_list_sales.moc"
