// The article form against the in-process simulator: what it opens with, the checks of a save,
// what it sends, deleting, and how it closes.

#include "catalogue_fixture.h"

#include "utils/ws_utils.h"
#include "widgets/articles/article_image_section.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/select_field.h"
#include "widgets/settings/settings_field.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"

#include <QAction>
#include <QCheckBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Field = ArticleForm::Field;

namespace {

// Goes through setText, so the field's whole text is replaced in one step and no key events occur.
// What the form does only while digits are typed is tested with QTest::keyClicks instead.
void fill(ArticleForm* form, Field field, const QString& text)
{
    form->lineEdit(field)->setText(text);
}

// A new article that passes every check: a name, a price, a label, a free number, no barcode.
void fillValidNew(ArticleForm* form)
{
    fill(form, Field::name, QStringLiteral("Проба"));
    fill(form, Field::price, QStringLiteral("10,00"));
    // Replaces the number the form proposed. Call this only after the opening reads are over,
    // because a next number that arrives late overwrites what stands in the field, as
    // lateNextNumberWins shows.
    fill(form, Field::articleId, QStringLiteral("9001"));
    // Sets the label directly instead of through the pick list. It has to be one of the labels in
    // fiscalStatus(), otherwise the form has nothing to offer under that name.
    form->chooseTaxLabel(QStringLiteral("Ђ"));
}

// The body of the latest POST to `path`, or an empty Json when there was none. Reading a key of an
// empty Json with at() throws, so callers first wait for the POST or check how many there were.
Json lastBody(CatalogueFixture& f, const QString& path)
{
    const auto posts = f.requests(path, QStringLiteral("POST"));
    return posts.isEmpty() ? Json() : CatalogueFixture::bodyOf(posts.last());
}

// An article stored in the simulator for the test.
Article storeArticle(CatalogueFixture& f, const QString& name, qint64 number, const QString& gtin,
    const QStringList& labels, std::optional<double> qty = std::nullopt)
{
    Article a;
    // The uuid is made here because a later change or deletion of the article goes to
    // "articles/<uuid>". Storing it leaves one POST to plain "articles" in the simulator's
    // journal, which tests that count requests must allow for.
    a.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.articleId = number;
    a.name = name;
    a.price = 100;
    a.taxGroups = labels;
    a.gtin = gtin;
    a.qty = qty;
    return f.await(PosMwUtils::addArticle(a));
}

} // namespace

using FormChange = std::function<void(ArticleForm*, CatalogueFixture&)>;
// Lets addColumn and QFETCH carry a function as test data. The macro has to stand at global scope,
// outside the unnamed namespace above.
Q_DECLARE_METATYPE(FormChange)

class TestUiArticleForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensNewArticle();
    void lateNextNumberWins();
    // Qt Test calls the slot ending in _data first to build the table, then runs the slot of the
    // same name once for each row. The two names must stay in step.
    void defaultsForNewAndUnnumbered_data();
    void defaultsForNewAndUnnumbered();
    void saveChecks_data();
    void saveChecks();
    void savesNewArticleOnce();
    void storedArticleRoundTrip();
    void storedLabelsKeptUntilPicked();
    void choicesThroughPickLists();
    void clearedCategoryIsNotSent();
    void categoryWithoutReasonsSaves();
    void saveFailuresShowTheSameWay_data();
    void saveFailuresShowTheSameWay();
    void deleteAsksFirst();
    void deleteFailureKeepsForm();
    void modalSheetClosesOnlyItself();
    void scanFillsBarcode();
    void keyboard();
};

void TestUiArticleForm::opensNewArticle()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    QVERIFY(form);
    // The expected number is asked from the simulator rather than written down, so the test does
    // not depend on how many articles the demo shop has. It relies on asking twice giving the same
    // number.
    const QString next = f.await(PosMwUtils::getNextArticleId());
    QCOMPARE(form->lineEdit(Field::articleId)->text(), next);
    QVERIFY(form->lineEdit(Field::price)->text().isEmpty());
    QVERIFY(form->lineEdit(Field::quantity)->text().isEmpty());
    // The second button depends on the article: "cancel" for a new one, "delete" for a stored one,
    // as storedArticleRoundTrip checks.
    QCOMPARE(form->secondButton()->text(), QStringLiteral("cancel"));
    QCOMPARE(form->okButton()->text(), QStringLiteral("OK"));
    // The simulator has categories, so the category field shows; no camera, so no scan button.
    QVERIFY(form->categoryRow()->isVisibleTo(form));
    QVERIFY(!form->scanButton()->isVisibleTo(form));
    // No tax category is chosen yet, so there is no exemption reason to ask for. isVisibleTo(form)
    // tells whether the row would show inside the form, whatever the state of the window.
    QVERIFY(!form->reasonField()->parentWidget()->isVisibleTo(form));
    // Typed digits go in as hundredths.
    form->lineEdit(Field::price)->setFocus();
    // The six digits are 123450 hundredths, that is 1234.50, shown with a dot for thousands and a
    // comma for decimals.
    QTest::keyClicks(form->lineEdit(Field::price), QStringLiteral("123450"));
    QCOMPARE(form->lineEdit(Field::price)->text(), QStringLiteral("1.234,50"));
    // The unit takes five characters at most.
    QTest::keyClicks(form->lineEdit(Field::uom), QStringLiteral("abcdefg"));
    QCOMPARE(form->lineEdit(Field::uom)->text(), QStringLiteral("abcde"));
}

void TestUiArticleForm::lateNextNumberWins()
{
    CatalogueFixture f;
    // Asked before the delay is set, since the delay holds for a single answer and this call would
    // otherwise use it up instead of the form's own.
    const QString next = f.await(PosMwUtils::getNextArticleId());
    f.sim().delay(QStringLiteral("articles/nextId"), 600, 1);
    // Opened by route rather than with openForm(), which returns only after the reads have
    // finished. The test needs the form while the next number is still on its way.
    f.navigator()->pushNamed(QStringLiteral("articleForm"), article_route::formArguments(std::nullopt));
    auto* form = qobject_cast<ArticleEdit*>(f.navigator()->currentPage())->form();
    QCOMPARE(form->lineEdit(Field::articleId)->text(), QStringLiteral("1"));
    // The provisional 1 is selected so that typing replaces it; without this the field would hold
    // both the old and the new digits.
    form->lineEdit(Field::articleId)->selectAll();
    QTest::keyClicks(form->lineEdit(Field::articleId), QStringLiteral("55"));
    QCOMPARE(form->lineEdit(Field::articleId)->text(), QStringLiteral("55"));
    QTRY_COMPARE_WITH_TIMEOUT(form->lineEdit(Field::articleId)->text(), next, 15000);
}

void TestUiArticleForm::defaultsForNewAndUnnumbered_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("defaultTax");
    QTest::addColumn<QString>("taxField");
    QTest::addColumn<bool>("reasonsShown");
    QTest::newRow("new with a default label") << false << "Е" << "Е (10.0%)" << true;
    // X is not among the labels the fiscal status offers, so the form must leave the field empty
    // and not show a label that could not be used.
    QTest::newRow("new, default label not offered") << false << "X" << "" << true;
    // The article in this row is stored with the label Ђ, yet the field is expected empty: without
    // a number, the form takes its label from the defaults, and here there is none.
    QTest::newRow("stored without a number, no default label") << true << "" << "" << true;
}

void TestUiArticleForm::defaultsForNewAndUnnumbered()
{
    QFETCH(bool, stored);
    QFETCH(QString, defaultTax);
    QFETCH(QString, taxField);
    QFETCH(bool, reasonsShown);
    CatalogueFixture f;
    f.prefs().set(pref::defaultTax, defaultTax);
    // This is the Latin letter E, an e-invoice category. The tax label in the rows above is the
    // Cyrillic Е, a different character, so the two must not be swapped when editing. The
    // preferences are set before the form opens, because it takes its defaults from them then.
    f.prefs().set(pref::defaultEInvoiceTax, QStringLiteral("E"));
    f.prefs().set(pref::defaultEInvoiceTaxReason, QStringLiteral("PDV-RS-25-2-3"));
    std::optional<Article> article;
    if (stored) {
        Article a = storeArticle(f, QStringLiteral("Без шифре"), 0, QStringLiteral("86000001"), { QStringLiteral("Ђ") });
        // Only the local copy loses its number; the simulator keeps the article with 0. This is
        // how the form gets an article that has a uuid but no number.
        a.articleId.reset();
        article = a;
    }
    ArticleForm* form = f.openForm(article);
    QVERIFY(form);
    QCOMPARE(form->lineEdit(Field::taxLabel)->text(), taxField);
    // The shown text and the list of labels have to be empty together, otherwise a save could send
    // a label the cashier does not see.
    QCOMPARE(form->taxLabels().isEmpty(), taxField.isEmpty());
    QCOMPARE(form->lineEdit(Field::taxCategory)->text(), QStringLiteral("E"));
    QCOMPARE(form->taxReason(), QStringLiteral("PDV-RS-25-2-3"));
    QCOMPARE(form->reasonField()->parentWidget()->isVisibleTo(form), reasonsShown);
    if (stored)
        QCOMPARE(form->lineEdit(Field::articleId)->text(), QStringLiteral("1"));
}

void TestUiArticleForm::saveChecks_data()
{
    // Each row holds a function that spoils one thing in a form that would otherwise pass every
    // check, so the alert can be traced to that change alone.
    QTest::addColumn<FormChange>("change");
    QTest::addColumn<QString>("message");

    QTest::newRow("no name") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        // Three blanks count as no name, so the check must look at the trimmed text.
        fill(form, Field::name, QStringLiteral("   "));
    }) << "articleRequiredFields";
    QTest::newRow("no price") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        fill(form, Field::price, QString());
    }) << "articleRequiredFields";
    QTest::newRow("neither barcode nor number") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        // fillValidNew leaves the barcode empty, so clearing the number takes away both ways of
        // identifying the article. One of the two is enough for a save.
        fill(form, Field::articleId, QString());
    }) << "articleRequiredFields";
    QTest::newRow("no tax label") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        form->field(Field::taxLabel)->clearAction()->trigger();
    }) << "articleRequiredFields";
    QTest::newRow("barcode of 7 characters") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        // Seven characters are one short of what the form accepts: savesNewArticleOnce saves with
        // the eight of 86012345.
        fill(form, Field::barcode, QStringLiteral("1234567"));
    }) << "errorGtinLength";
    QTest::newRow("barcode of another article") << FormChange([](ArticleForm* form, CatalogueFixture& f) {
        // The table is built before there is a simulator to ask, so the expected message carries
        // %1 where the barcode belongs, and saveChecks fills it in.
        fill(form, Field::barcode, *f.storedArticle(1).gtin);
    }) << "errorGtinExist(p=Хлеб бели 500 г, p1=%1)";
    QTest::newRow("number in use") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        fill(form, Field::articleId, QStringLiteral("1"));
    }) << "errorArticleIdExist(p=Хлеб бели 500 г, p1=1)";
    // The search that looks for duplicates fails: the save stops, and the cashier is told.
    QTest::newRow("duplicate search fails") << FormChange([](ArticleForm* form, CatalogueFixture& f) {
        // A barcode of eight digits passes the length check, so the save gets as far as the
        // search. The failure is set only now, after the form has opened.
        fill(form, Field::barcode, QStringLiteral("86099999"));
        f.sim().failNext(QStringLiteral("articles/search"), 500, Json { { "message", "Search down" } });
    }) << "Search down";
    QTest::newRow("reason missing") << FormChange([](ArticleForm* form, CatalogueFixture& f) {
        // Category E has exemption reasons and none is set by default here, so the save must ask
        // for one. Awaiting the call makes sure the reasons are known before OK is clicked.
        f.await(form->chooseTaxCategory(QStringLiteral("E")));
    }) << "errorTaxReasonNull";
    QTest::newRow("stock beyond the limit") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        fill(form, Field::quantity, QStringLiteral("10.000.000.000,000"));
    }) << "errorAmount";
    QTest::newRow("stock below the limit") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        // The sign is U+2212, the minus the form itself shows for negative stock, not the hyphen.
        // The amount is minus ten billion, with dots for thousands.
        fill(form, Field::quantity, QString(QChar(0x2212)) + QStringLiteral("10.000.000.000,000"));
    }) << "errorAmount";
    QTest::newRow("unreadable stock") << FormChange([](ArticleForm* form, CatalogueFixture&) {
        // With two commas the text is no number. It has to be refused, not read as 1.2 or as no
        // stock.
        fill(form, Field::quantity, QStringLiteral("1,2,3"));
    }) << "errorAmount";
}

void TestUiArticleForm::saveChecks()
{
    QFETCH(FormChange, change);
    QFETCH(QString, message);
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    QVERIFY(form);
    fillValidNew(form);
    change(form, f);
    // Only the row with the marker gets the barcode, because QString::arg warns when the text has
    // no place for its argument.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(*f.storedArticle(1).gtin);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The save runs after the click returns, so the alert is waited for. Comparing the whole list
    // also proves that exactly one alert shows.
    QTRY_COMPARE(f.alertTexts(), QStringList { message });
    QVERIFY(!form->isSaving());
    QVERIFY(form->okButton()->isEnabled());
    // Checked after the alert has appeared; straight after the click, a count of zero would prove
    // nothing.
    QCOMPARE(f.articlePosts(), 0);
    QVERIFY(f.navigator()->currentPage()->isAncestorOf(form));
}

void TestUiArticleForm::savesNewArticleOnce()
{
    CatalogueFixture f;
    // WsUtils is shared by the whole process, so any earlier connection is dropped before
    // connecting to this fixture's simulator. The connection must stand before the save, because
    // the stock message travels over it.
    WsUtils::resetForTests();
    WsUtils::instance().connect();
    QTRY_VERIFY(WsUtils::instance().isConnected());
    QSignalSpy notified(&DataService::instance(), &DataService::changed);
    const int pagesBefore = f.navigator()->pageCount();
    ArticleForm* form = f.openForm();
    QVERIFY(form);
    fillValidNew(form);
    fill(form, Field::barcode, QStringLiteral("86012345"));
    fill(form, Field::quantity, QStringLiteral("2,500"));
    // Becomes null when the form is deleted, which is how these tests see that it closed. After
    // that the plain `form` pointer must not be used.
    QPointer<ArticleForm> guard(form);
    // A double click and one more: one article.
    QTest::mouseDClick(form->okButton(), Qt::LeftButton);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(f.navigator()->pageCount(), pagesBefore);
    QCOMPARE(f.articlePosts(), 1);
    QVERIFY(f.alertTexts().isEmpty());
    QVERIFY(!notified.isEmpty());
    const Json body = lastBody(f, QStringLiteral("articles"));
    // The shape of a random (version 4) uuid in lower case without braces: the third group starts
    // with 4 and the fourth with 8, 9, a or b.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                .match(QString::fromStdString(body.at("uuid").get<std::string>()))
                .hasMatch());
    QCOMPARE(body.at("status").get<int>(), 1);
    QCOMPARE(body.at("articleId").get<int>(), 9001);
    // The typed "10,00" has to arrive as the number 10.0, and below, "2,500" as 2.5: the comma is
    // the decimal sign, not a thousands separator.
    QCOMPARE(body.at("price").get<double>(), 10.0);
    QCOMPARE(QString::fromStdString(body.at("taxGroups").dump()), QStringLiteral("[\"Ђ\"]"));
    QCOMPARE(body.at("qty").get<double>(), 2.5);
    // The message may come in after the form has closed, so it is waited for. The frames are
    // joined because others may have been received as well.
    QTRY_VERIFY(f.sim().webSocketFramesReceived().join(QString()).contains(
        QStringLiteral("INVENTORY: Article update - Quantity for article 9001 Проба set to: 2.5 ")));
    WsUtils::resetForTests();
}

void TestUiArticleForm::storedArticleRoundTrip()
{
    CatalogueFixture f;
    Article longUnit = storeArticle(f, QStringLiteral("Минус"), 9100, QStringLiteral("1234"), { QStringLiteral("Е") }, -5.0);
    // A unit longer than the field takes by typing is shown and sent back whole.
    longUnit.uom = QStringLiteral("kilogram");
    // With true as second argument the article is sent as a change, to "articles/<uuid>". That is
    // the first of the two POSTs counted on that path below.
    const Article stored = f.await(PosMwUtils::addArticle(longUnit, true));
    ArticleForm* form = f.openForm(stored);
    QCOMPARE(form->lineEdit(Field::uom)->text(), QStringLiteral("kilogram"));
    QVERIFY(form);
    QCOMPARE(form->lineEdit(Field::quantity)->text(), QString(QChar(0x2212)) + QStringLiteral("5,000"));
    QCOMPARE(form->lineEdit(Field::price)->text(), QStringLiteral("100,00"));
    QCOMPARE(form->lineEdit(Field::taxLabel)->text(), QStringLiteral("Е (10.0%)"));
    QCOMPARE(form->secondButton()->text(), QStringLiteral("delete"));
    // The short barcode it was stored with is not tested again.
    QPointer<ArticleForm> guard(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(f.alertTexts().isEmpty());
    const QString path = QStringLiteral("articles/") + stored.uuid;
    QCOMPARE(f.articlePosts(path), 2); // the test's own change, then the form's
    QCOMPARE(f.articlePosts(), 1); // the one that stored it
    const Json body = lastBody(f, path);
    QCOMPARE(body.at("qty").get<double>(), -5.0);
    QCOMPARE(QString::fromStdString(body.at("gtin").get<std::string>()), QStringLiteral("1234"));
    QCOMPARE(QString::fromStdString(body.at("uom").get<std::string>()), QStringLiteral("kilogram"));
    // Neither the number nor the barcode was changed, so the form has no reason to look for
    // duplicates.
    QVERIFY(f.requests(QStringLiteral("articles/search")).isEmpty());
}

void TestUiArticleForm::storedLabelsKeptUntilPicked()
{
    CatalogueFixture f;
    const Article both = storeArticle(f, QStringLiteral("Два"), 9200, QString(), { QStringLiteral("Ђ"), QStringLiteral("Е") });
    ArticleForm* form = f.openForm(both);
    QCOMPARE(form->taxLabels(), (QStringList { QStringLiteral("Ђ"), QStringLiteral("Е") }));
    // The field has room for the first label only, while the form keeps both. Saving without
    // touching the field must send both back.
    QCOMPARE(form->lineEdit(Field::taxLabel)->text(), QStringLiteral("Ђ (20.0%)"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.articlePosts(QStringLiteral("articles/") + both.uuid), 1);
    QCOMPARE(QString::fromStdString(lastBody(f, QStringLiteral("articles/") + both.uuid).at("taxGroups").dump()),
        QStringLiteral("[\"Ђ\",\"Е\"]"));

    const Article gone = storeArticle(f, QStringLiteral("Стара"), 9201, QString(), { QStringLiteral("Ж"), QStringLiteral("Е") });
    form = f.openForm(gone);
    // Ж is not offered by the fiscal status and is dropped on opening, so Е remains. Picking a
    // label then replaces the whole list instead of adding to it.
    QCOMPARE(form->taxLabels(), QStringList { QStringLiteral("Е") });
    form->chooseTaxLabel(QStringLiteral("Г"));
    QCOMPARE(form->taxLabels(), QStringList { QStringLiteral("Г") });
    QCOMPARE(form->lineEdit(Field::taxLabel)->text(), QStringLiteral("Г (0.0%)"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.articlePosts(QStringLiteral("articles/") + gone.uuid), 1);
    QCOMPARE(QString::fromStdString(lastBody(f, QStringLiteral("articles/") + gone.uuid).at("taxGroups").dump()),
        QStringLiteral("[\"Г\"]"));
}

void TestUiArticleForm::choicesThroughPickLists()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    // The e-invoice categories, in their order, each with its text.
    QTest::mouseClick(form->lineEdit(Field::taxCategory), Qt::LeftButton);
    QTRY_VERIFY(f.selectDialog());
    SelectDialog* dialog = f.selectDialog();
    QCOMPARE(dialog->rows().size(), 10);
    QCOMPARE(SelectDialog::rowTitle({ QStringLiteral("S - eInvoiceTax_S"), {}, {} }), QStringLiteral("S - eInvoiceTax_S"));
    // Rows count from zero, so this is the fifth category, E. A change in the order of the
    // categories would break this step.
    QTest::mouseClick(dialog->rows().at(4), Qt::LeftButton);
    QTRY_VERIFY(!f.selectDialog());
    QCOMPARE(form->lineEdit(Field::taxCategory)->text(), QStringLiteral("E"));
    QTRY_VERIFY(form->reasonField()->parentWidget()->isVisibleTo(form));
    QCOMPARE(form->reasonField()->button()->text(), QStringLiteral("eInvoiceReasonAd"));
    // The reason is chosen and becomes the default of the next article.
    QTest::mouseClick(form->reasonField()->button(), Qt::LeftButton);
    QTRY_VERIFY(f.selectDialog());
    QCOMPARE(f.selectDialog()->rows().size(), 1);
    QTest::mouseClick(f.selectDialog()->rows().at(0), Qt::LeftButton);
    QTRY_VERIFY(!f.selectDialog());
    QCOMPARE(form->taxReason(), QStringLiteral("PDV-RS-25-2-3"));
    QCOMPARE(form->reasonField()->button()->text(), QStringLiteral("eInvoiceReasonEdit"));
    QCOMPARE(f.prefs().get(pref::defaultEInvoiceTaxReason), QStringLiteral("PDV-RS-25-2-3"));
    // A category with no reasons: no reason field; clearing keeps the reason that was chosen.
    f.await(form->chooseTaxCategory(QStringLiteral("S")));
    QVERIFY(!form->reasonField()->parentWidget()->isVisibleTo(form));
    form->field(Field::taxCategory)->clearAction()->trigger();
    QCOMPARE(form->lineEdit(Field::taxCategory)->text(), QString());
    // The tax label by keyboard: Enter opens the list.
    form->lineEdit(Field::taxLabel)->setFocus();
    QTest::keyClick(form->lineEdit(Field::taxLabel), Qt::Key_Return);
    QTRY_VERIFY(f.selectDialog());
    // The four labels of fiscalStatus() in their order, Ђ, Е, Г, А, so row 1 is Е with 10 %.
    QCOMPARE(f.selectDialog()->rows().size(), 4);
    QTest::mouseClick(f.selectDialog()->rows().at(1), Qt::LeftButton);
    QTRY_COMPARE(form->lineEdit(Field::taxLabel)->text(), QStringLiteral("Е (10.0%)"));
}

void TestUiArticleForm::clearedCategoryIsNotSent()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    fillValidNew(form);
    QTest::mouseClick(form->lineEdit(Field::category), Qt::LeftButton);
    QTRY_VERIFY(f.selectDialog());
    QTest::mouseClick(f.selectDialog()->rows().at(1), Qt::LeftButton);
    QTRY_VERIFY(!form->categoryUuid().isEmpty());
    QVERIFY(!form->lineEdit(Field::category)->text().isEmpty());
    form->field(Field::category)->clearAction()->trigger();
    QVERIFY(form->categoryUuid().isEmpty());
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.articlePosts(), 1);
    // The key has to be present with the value null: at() throws if it is absent, and an empty
    // string would fail the check.
    QVERIFY(lastBody(f, QStringLiteral("articles")).at("categoryUuid").is_null());
}

void TestUiArticleForm::categoryWithoutReasonsSaves()
{
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    fillValidNew(form);
    f.await(form->chooseTaxCategory(QStringLiteral("S")));
    QVERIFY(form->exemptionReasons().isEmpty());
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.articlePosts(), 1);
    const Json body = lastBody(f, QStringLiteral("articles"));
    QCOMPARE(QString::fromStdString(body.at("taxCategory").get<std::string>()), QStringLiteral("S"));
    // The reason is sent as an empty string, not as null, which get<std::string>() would not
    // accept.
    QCOMPARE(QString::fromStdString(body.at("taxReason").get<std::string>()), QString());
}

void TestUiArticleForm::saveFailuresShowTheSameWay_data()
{
    QTest::addColumn<bool>("record");
    QTest::newRow("error record") << true;
    QTest::newRow("unreadable body") << false;
}

void TestUiArticleForm::saveFailuresShowTheSameWay()
{
    QFETCH(bool, record);
    CatalogueFixture f;
    ArticleForm* form = f.openForm();
    fillValidNew(form);
    // One case is a server error with a message of its own, the other an answer with status 200
    // whose body is not JSON, so the status alone must not count as success. Both are limited to
    // POST, which spares the form's reads.
    if (record)
        f.sim().failNext(QStringLiteral("articles"), 500, Json { { "message", "Database locked" } }, 1, QStringLiteral("POST"));
    else
        f.sim().failNextWithText(QStringLiteral("articles"), 200, QStringLiteral("<html>proxy</html>"), 1, QStringLiteral("POST"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.alertTexts().size(), 1);
    if (record)
        QCOMPARE(f.alertTexts().constFirst(), QStringLiteral("Database locked"));
    QVERIFY(!f.alertTexts().constFirst().isEmpty());
    // The form stays, ready for another try.
    QVERIFY(f.navigator()->currentPage()->isAncestorOf(form));
    QVERIFY(form->okButton()->isEnabled());
    QCOMPARE(form->lineEdit(Field::name)->text(), QStringLiteral("Проба"));
}

void TestUiArticleForm::deleteAsksFirst()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, QStringLiteral("За брисање"), 9300, QString(), { QStringLiteral("Ђ") });
    ArticleForm* form = f.openForm(stored);
    QPointer<ArticleForm> guard(form);
    // Looks the dialog up afresh at every call, since it goes away between the steps and a kept
    // pointer would dangle. The return type is spelled out because the two return statements have
    // different types.
    auto yesNo = [&f]() -> YesNoDialog* {
        for (QWidget* overlay : f.navigator()->overlays())
            if (auto* d = qobject_cast<YesNoDialog*>(overlay))
                return d;
        return nullptr;
    };
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTRY_VERIFY(yesNo());
    QCOMPARE(yesNo()->text(), QStringLiteral("articleDelete"));
    QTest::mouseClick(yesNo()->backButton(), Qt::LeftButton);
    QTRY_VERIFY(!yesNo());
    QVERIFY(guard);
    QVERIFY(f.requests(QStringLiteral("articles/") + stored.uuid, QStringLiteral("DELETE")).isEmpty());
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTRY_VERIFY(yesNo());
    QTest::mouseClick(yesNo()->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(f.requests(QStringLiteral("articles/") + stored.uuid, QStringLiteral("DELETE")).size(), 1);
    QVERIFY(!f.await(PosMwUtils::getArticleByUuid(stored.uuid)));
}

void TestUiArticleForm::deleteFailureKeepsForm()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, QStringLiteral("Остаје"), 9301, QString(), { QStringLiteral("Ђ") });
    ArticleForm* form = f.openForm(stored);
    // Limited to DELETE on this article's path, so the later read by uuid is answered normally and
    // can show that the article is still there.
    f.sim().failNext(QStringLiteral("articles/") + stored.uuid, 409, Json { { "message", "In use" } }, 1, QStringLiteral("DELETE"));
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.navigator()->overlays().isEmpty());
    auto* dialog = qobject_cast<YesNoDialog*>(f.navigator()->overlays().last());
    QVERIFY(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("In use") });
    QVERIFY(f.navigator()->currentPage()->isAncestorOf(form));
    QVERIFY(f.await(PosMwUtils::getArticleByUuid(stored.uuid)));
}

void TestUiArticleForm::modalSheetClosesOnlyItself()
{
    CatalogueFixture f;
    // The form opened as a tile picker's add button does, under another page.
    f.navigator()->pushNamed(QStringLiteral("articles"));
    // Counted with the articles page already open, so a form that closed this page instead of its
    // sheet would show up as a lower count.
    const int pages = f.navigator()->pageCount();
    std::optional<Article> handedBack;
    auto openSheet = [&] {
        auto* form = new ArticleForm(std::nullopt, [&handedBack](const Article& a) { handedBack = a; });
        ModalOptions options;
        options.asModalOnLarge = true;
        // Started without waiting for the end, so that the test can go on and click inside the
        // sheet while it is open.
        startDetached(myModal(f.navigator()->currentPage(), form, options), QStringLiteral("sheet"));
        return form;
    };
    ArticleForm* form = openSheet();
    QTRY_COMPARE(f.navigator()->overlayCount(), 1);
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTRY_COMPARE(f.navigator()->overlayCount(), 0);
    QCOMPARE(f.navigator()->pageCount(), pages);

    form = openSheet();
    // The reads are waited for before filling, because the next number would otherwise land on top
    // of 9001.
    QSignalSpy reads(form, &ArticleForm::openingReadsFinished);
    QVERIFY(reads.wait(15000));
    fillValidNew(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(f.navigator()->overlayCount(), 0);
    QCOMPARE(f.navigator()->pageCount(), pages);
    QVERIFY(handedBack);
    QCOMPARE(handedBack->name, QStringLiteral("Проба"));
}

void TestUiArticleForm::scanFillsBarcode()
{
    CatalogueFixture f;
    // Used here to replace an answer, not to fail one: the status is 200 and the body reports a
    // camera. It must be set before the form opens and asks about the device.
    f.sim().failNext(QStringLiteral("device/"), 200, Json { { "hasCamera", true } });
    ArticleForm* form = f.openForm();
    QVERIFY(form->scanButton()->isVisibleTo(form));
    QTest::mouseClick(form->scanButton(), Qt::LeftButton);
    // No waiting is needed: the scanner double reports its code within the call that opens it, so
    // the barcode is filled when the click returns.
    QCOMPARE(f.scannerOpened, 1);
    QCOMPARE(form->lineEdit(Field::barcode)->text(), f.scanCode);
}

void TestUiArticleForm::keyboard()
{
    CatalogueFixture f;
    // Qt gives a focus widget only while one of the application's windows is active, and the check
    // of QApplication::focusWidget() below depends on it.
    QApplication::setActiveWindow(&f.window());
    ArticleForm* form = f.openForm();
    fillValidNew(form);
    // Enter moves on (a scanner ends its code with it) and saves nothing.
    form->lineEdit(Field::barcode)->setFocus();
    QTest::keyClick(form->lineEdit(Field::barcode), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->lineEdit(Field::externalId));
    // A save starts only after kSaveDelayMs, so the test waits past it; checked earlier, the count
    // would be zero even if Enter had started a save.
    QTest::qWait(ArticleForm::kSaveDelayMs + 100);
    QCOMPARE(f.articlePosts(), 0);
    // Escape leaves without saving.
    QPointer<ArticleForm> guard(form);
    QTest::keyClick(form->lineEdit(Field::name), Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    QCOMPARE(f.articlePosts(), 0);
    // Ctrl+Enter saves.
    form = f.openForm();
    fillValidNew(form);
    guard = form;
    QTest::keyClick(form->lineEdit(Field::name), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!guard);
    // One POST in total for the whole test, which also confirms that Enter and Escape before it
    // stored nothing.
    QCOMPARE(f.articlePosts(), 1);
}

// Supplies main() with a QApplication, which the widgets and the fixture's theme need. The moc
// include after it is required because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestUiArticleForm)
#include "test_ui_article_form.moc"
