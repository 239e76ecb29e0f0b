/*
 * Checks how the catalogue records are read from JSON, written back and turned into one another.
 * Data functions ending in _data fill a table, and the slot of the same name then runs once per
 * row with that row's values. The JSON cases go through one shared table, where a type name in the
 * row picks the reader and writer to use. The remaining slots call the records directly, for
 * colours, category paths and positions, copies, clients made from company hits and invoice lines
 * made from articles. Small builders at the top supply the sample input, so a row shows only what
 * differs from the usual record.
 */
#include "json_case_table.h"
#include "models/catalogue/article.h"
#include "models/catalogue/category.h"
#include "models/catalogue/category_path_map.h"
#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"
#include "models/catalogue/position.h"
#include "models/catalogue/select_item.h"
#include "models/catalogue/shortcut.h"
#include "models/invoice/item.h"
#include "support/fake_theme_colors.h"

#include <QSet>
#include <QUuid>
#include <QTest>

namespace {

// Members of the written sample article without the outer braces, which writtenArticle adds. Only
// qty varies, through %1. Price reads 120.0 although the input says 120, because a double is
// written with its fraction, and keys that were absent from the input appear as null or false.
const QString kArticleKeys = QStringLiteral(
    R"("uuid":"a1","status":1,"articleId":7,"name":"Bread","price":120.0,"priceLocked":false,"taxGroups":["A","E"],)"
    R"("gtin":"860","uom":"kom","taxCategory":null,"taxReason":null,"qty":%1,"categoryUuid":null,"externalId":null,)"
    R"("color":null)");

// The extra text is pasted in after the last member, so it must be empty or begin with a comma, as
// in ,"qty":2.5 with no closing brace. It must not repeat a key that is already here.
QString article(const QString& extra)
{
    return QStringLiteral(R"({"uuid":"a1","status":1,"articleId":7,"name":"Bread","price":120,)"
                          R"("taxGroups":["A","E"],"gtin":"860","uom":"kom")")
        + extra + QLatin1Char('}');
}

// The quantity goes in as raw JSON, so pass 5.0 or null exactly as the writer prints it.
QString writtenArticle(const QString& qty = QStringLiteral("null"))
{
    return QLatin1Char('{') + kArticleKeys.arg(qty) + QLatin1Char('}');
}

// Leaves colour, external id and path unset. Rows about paths omit the position, and rows about
// the next position give one where it matters.
Category category(const QString& uuid, const std::optional<QString>& parent, const QString& name,
    std::optional<qint64> position = std::nullopt)
{
    Category c;
    c.uuid = uuid;
    c.parentUuid = parent;
    c.categoryName = name;
    c.position = position;
    return c;
}

// Only the budget number varies, since it decides the client number and the cir flag in the rows
// further down. The registration number starts with a zero, which survives only because it is held
// as text.
CompanySearch company(const std::optional<QString>& budgetId)
{
    CompanySearch c;
    c.name = QStringLiteral("Pekara Zrno");
    c.address = QStringLiteral("Glavna 1");
    c.city = QStringLiteral("Novi Sad");
    c.taxId = QStringLiteral("100200300");
    c.registrationId = QStringLiteral("08765432");
    c.budgetId = budgetId;
    return c;
}

} // namespace

// Lets Qt's meta-type system carry categories, on which the QList<Category> columns below and
// their QFETCH calls rely.
Q_DECLARE_METATYPE(Category)

class TestRecordsCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A case gives a label, a type name, the input and the expected output. A failure gives the
    // place of the bad value instead of an output, with list indexes and dotted paths where the
    // value is nested. The type name has to match an entry in the table of readsAndWritesJson.
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        // Both keys are present with different values so that precedence shows: the text "5" under
        // quantity beats the number 3 under qty, and the result is written as 5.0 under qty.
        addCase("article: quantity wins over qty, written as qty", "Article",
            article(R"(,"quantity":"5","qty":3)"), writtenArticle("5.0"));
        addCase("article: qty alone", "Article", article(R"(,"qty":2.5)"), writtenArticle("2.5"));
        addCase("article: no stock quantity", "Article", article({}), writtenArticle());
        // An unreadable stock quantity counts as absent and the article still loads. Price is
        // stricter, as the failure rows below show.
        addCase("article: stock quantity that is no number", "Article", article(R"(,"quantity":"a few")"),
            writtenArticle());
        // Here the list arrives as a JSON string that itself contains JSON. The placeholder stands
        // without quotes around it, so quoted has to supply them along with the escapes for the
        // inner ones. The output is a plain list again.
        addCase("article: tax groups as text holding a list", "Article",
            QStringLiteral(
                R"({"uuid":"a1","status":1,"articleId":7,"name":"Bread","price":120,"taxGroups":%1,)"
                R"("gtin":"860","uom":"kom"})")
                .arg(quoted(R"(["A","E"])")),
            writtenArticle());
        // Price may come as text with a decimal point, so "99.90" becomes the number 99.9 and
        // loses its trailing zero. This input also omits the optional keys, which shows that each
        // of them is written as null, while the missing lock flag becomes false.
        addCase("article: price as decimal text", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":"99.90","taxGroups":[]})"),
            QStringLiteral(
                R"({"uuid":"a1","status":1,"articleId":null,"name":"B","price":99.9,"priceLocked":false,)"
                R"("taxGroups":[],"gtin":null,"uom":null,"taxCategory":null,"taxReason":null,"qty":null,)"
                R"("categoryUuid":null,"externalId":null,"color":null})"));
        // Eight colour digits are cut to the last six on writing, so ff00aa11 becomes 00aa11. The
        // picture time is read but left out of the output; copiesReplaceOnlyWhatTheySay checks
        // that it does reach the record.
        addCase("article: snake-case keys read, camel-case written; picture time not written", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":1,"taxGroups":["Ж"],)"
                           R"("tax_category":"S","tax_reason":"PDV-RS-11","category_uuid":"c9",)"
                           R"("externalId":"x","color":"ff00aa11","imageLastModified":"2024-01-01"})"),
            QStringLiteral(
                R"({"uuid":"a1","status":1,"articleId":null,"name":"B","price":1.0,"priceLocked":false,)"
                R"("taxGroups":["Ж"],"gtin":null,"uom":null,"taxCategory":"S","taxReason":"PDV-RS-11",)"
                R"("qty":null,"categoryUuid":"c9","externalId":"x","color":"00aa11"})"));
        // The inner text lacks its closing bracket, so the outer document parses and only the
        // second parse, that of the text, can fail. The error must still name taxGroups.
        addFailure("article: tax groups text that is not JSON", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":1,"taxGroups":%1})")
                .arg(quoted(R"(["A")")),
            QStringLiteral("taxGroups"));
        addFailure("article: tax groups neither list nor text", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":1,"taxGroups":5})"),
            QStringLiteral("taxGroups"));
        // The index counts from zero, so [1] points at the second label. One bad label fails the
        // whole article and is not skipped.
        addFailure("article: tax label that is not text", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":1,"taxGroups":["A",1]})"),
            QStringLiteral("taxGroups[1]"));
        // A decimal comma is refused, not read as 12 or 1250.
        addFailure("article: price neither number nor decimal text", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":"12,50","taxGroups":[]})"),
            QStringLiteral("price"));
        addFailure("article: price that is not finite", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"name":"B","price":"inf","taxGroups":[]})"),
            QStringLiteral("price"));
        addFailure("article: no name", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1,"price":1,"taxGroups":[]})"), QStringLiteral("name"));
        // A fraction in a whole-number field is an error; 1.5 is not cut down to 1.
        addFailure("article: status with a fraction", "Article",
            QStringLiteral(R"({"uuid":"a1","status":1.5,"name":"B","price":1,"taxGroups":[]})"),
            QStringLiteral("status"));

        // The colour is shortened as for articles. The article count is accepted on input but is
        // no part of the written record.
        addCase("category: colour cut to six digits, count not written", "Category",
            QStringLiteral(R"({"uuid":"c1","parentUuid":"c0","categoryName":"Pića","position":2,)"
                           R"("color":"ff00aa11","externalId":"e","articlesCount":12})"),
            QStringLiteral(R"({"uuid":"c1","parentUuid":"c0","categoryName":"Pića","position":2,)"
                           R"("color":"00aa11","externalId":"e"})"));
        // A category has no required keys, unlike an article, which fails without a name. Absent
        // members come back as explicit nulls.
        addCase("category: empty object", "Category", QStringLiteral("{}"),
            QStringLiteral(
                R"({"uuid":null,"parentUuid":null,"categoryName":null,"position":null,"color":null,)"
                R"("externalId":null})"));
        addFailure("category: position as text", "Category", QStringLiteral(R"({"position":"2"})"),
            QStringLiteral("position"));

        // Unlike articles and categories, a shortcut writes its colour with all eight digits. The
        // nested article is read, as the next failure proves, yet only articleUuid refers to it in
        // the output.
        addCase("shortcut: whole quantity becomes a double, colour kept, article not written", "Shortcut",
            QStringLiteral(R"({"id":4,"articleUuid":"a1","parentId":null,"position":3,"name":"Hleb",)"
                           R"("color":"ff112233","imageUrl":null,"quantity":2,)"
                           R"("article":{"uuid":"a1","status":1,"name":"B","price":1,"taxGroups":[]}})"),
            QStringLiteral(R"({"id":4,"articleUuid":"a1","parentId":null,"position":3,"name":"Hleb",)"
                           R"("color":"ff112233","imageUrl":null,"quantity":2.0})"));
        // The nested article obeys the same rules as a separate one, and the error path is
        // prefixed with the member that holds it.
        addFailure("shortcut: nested article without uuid", "Shortcut",
            QStringLiteral(R"({"article":{"status":1,"name":"B","price":1,"taxGroups":[]}})"),
            QStringLiteral("article.uuid"));
        addFailure("shortcut: quantity as text", "Shortcut", QStringLiteral(R"({"quantity":"2"})"),
            QStringLiteral("quantity"));

        // Shared expected text for the client rows: %1 is the name and %2 the bare JSON value of
        // cir. Both are filled by one arg call, so a name containing a percent sign would not be
        // taken for the second placeholder.
        const QString clientWritten = QStringLiteral(
            R"({"uuid":"u1","status":1,"clientName":"%1","clientNumber":"10:100200300","street":null,"city":null,)"
            R"("email":null,"phone":null,"identificationNumber":"0876","cir":%2,"externalId":null})");
        // The input gives the name under both spellings, and the snake-case one is used. The
        // output is camel-case whichever was read, and a missing cir is written as false.
        addCase("client: snake-case name wins", "Client",
            QStringLiteral(R"({"uuid":"u1","status":1,"client_name":"Snake","clientName":"Camel",)"
                           R"("client_number":"10:100200300","identification_number":"0876"})"),
            clientWritten.arg(QStringLiteral("Snake"), QStringLiteral("false")));
        addCase("client: camel-case keys alone", "Client",
            QStringLiteral(R"({"uuid":"u1","status":1,"clientName":"Camel","clientNumber":"10:100200300",)"
                           R"("identificationNumber":"0876","cir":true})"),
            clientWritten.arg(QStringLiteral("Camel"), QStringLiteral("true")));
        addCase("client: cir 1 is true", "Client",
            QStringLiteral(R"({"uuid":"u1","status":1,"clientName":"C","clientNumber":"10:100200300",)"
                           R"("identificationNumber":"0876","cir":1})"),
            clientWritten.arg(QStringLiteral("C"), QStringLiteral("true")));
        // Of the numbers tried, only 1 means true. The 2 guards against a reader that treats
        // whatever is not zero as true.
        addCase("client: cir 2 is false", "Client",
            QStringLiteral(R"({"uuid":"u1","status":1,"clientName":"C","clientNumber":"10:100200300",)"
                           R"("identificationNumber":"0876","cir":2})"),
            clientWritten.arg(QStringLiteral("C"), QStringLiteral("false")));
        addFailure(
            "client: no name", "Client", QStringLiteral(R"({"status":1})"), QStringLiteral("clientName"));
        // Text is an error here even when it reads "1", whereas an article's price lock accepts
        // that same text.
        addFailure("client: cir as text", "Client",
            QStringLiteral(R"({"status":1,"clientName":"C","cir":"1"})"), QStringLiteral("cir"));

        // An empty budget number stays an empty text and does not turn into null, while the absent
        // address and city do become null. Turning the empty text into "no budget user" happens
        // later, when a client is made.
        addCase("company hit", "CompanySearch",
            QStringLiteral(R"({"bankAccount":"160-1","name":"Zrno","taxId":"1","budgetId":""})"),
            QStringLiteral(R"({"name":"Zrno","address":null,"city":null,"taxId":"1","registrationId":null,)"
                           R"("budgetId":"","bankAccount":"160-1"})"));
        // The parked invoice is a string holding JSON and travels through unchanged, not as a
        // nested object. That is why both sides wrap it with quoted, and why a real object is
        // refused in the next row.
        addCase("position with a parked invoice", "Position",
            QStringLiteral(R"({"name":"Sto 1","invoice":%1,"id":3,"color":"ff0000ff"})")
                .arg(quoted(R"({"items":[]})")),
            QStringLiteral(R"({"id":3,"position":null,"name":"Sto 1","color":"ff0000ff","invoice":%1})")
                .arg(quoted(R"({"items":[]})")));
        addFailure("position: invoice as an object", "Position", QStringLiteral(R"({"invoice":{}})"),
            QStringLiteral("invoice"));
    }
    void readsAndWritesJson()
    {
        // Maps the type name in a row to the round trip for that record. A new record type needs
        // an entry here besides its rows.
        jsoncases::check({
            { QStringLiteral("Article"), jsoncases::roundTrip<Article> },
            { QStringLiteral("Category"), jsoncases::roundTrip<Category> },
            { QStringLiteral("Shortcut"), jsoncases::roundTrip<Shortcut> },
            { QStringLiteral("Client"), jsoncases::roundTrip<Client> },
            { QStringLiteral("CompanySearch"), jsoncases::roundTrip<CompanySearch> },
            { QStringLiteral("Position"), jsoncases::roundTrip<Position> },
        });
    }

    // Values are raw JSON, so "\"1\"" is the text 1 and "1" the number. A value that does not mean
    // locked gives false without an error, including the text "true".
    void priceLockReadsOnlyTrueOneAndTextOne_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("locked");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("text 1") << "\"1\"" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("text true") << "\"true\"" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("null") << "null" << false;
    }
    void priceLockReadsOnlyTrueOneAndTextOne()
    {
        QFETCH(QString, value);
        QFETCH(bool, locked);
        const Json map = json::parse(article(QStringLiteral(",\"priceLocked\":") + value).toUtf8());
        QCOMPARE(Article::fromJson(map).priceLocked, locked);
    }

    // Sets the order of choice: a valid stored colour first, then the theme's first colour, then
    // orange. Text that is not hexadecimal counts as no colour.
    void colourRule_data()
    {
        QTest::addColumn<QVariant>("color"); // null: no colour
        QTest::addColumn<bool>("themed");
        QTest::addColumn<QString>("painted"); // ARGB
        QTest::newRow("eight digits keep alpha") << QVariant("8000aa11") << false << "#8000aa11";
        // Six digits carry no alpha, so ff is put in front. This is why the next row, with ff
        // written out, paints the same colour, and why dropping a leading ff on writing loses
        // nothing.
        QTest::newRow("six digits become opaque") << QVariant("00aa11") << false << "#ff00aa11";
        QTest::newRow("ff00aa11 same as 00aa11") << QVariant("ff00aa11") << false << "#ff00aa11";
        QTest::newRow("no colour, no theme: orange") << QVariant() << false << "#ffffa500";
        QTest::newRow("no colour: theme's first colour") << QVariant() << true << "#ffe75200";
        QTest::newRow("not hexadecimal: theme's colour") << QVariant("zzzzzz") << true << "#ffe75200";
        // The leading # makes the stored text invalid, so the colour falls through to orange
        // although the digits after it are fine.
        QTest::newRow("not hexadecimal, no theme") << QVariant("#00aa11") << false << "#ffffa500";
    }
    void colourRule()
    {
        QFETCH(QVariant, color);
        QFETCH(bool, themed);
        QFETCH(QString, painted);
        // Has to be a named variable created before the colours are asked for, so that it lives
        // until the end of the slot. An empty optional stands for a run without a theme.
        FakeThemeColors::Scope theme(
            themed ? std::optional<QColor>(QColor::fromRgba(0xFFE75200)) : std::nullopt);
        // Turns a null variant into no value at all, not into an empty text. Article and Category
        // then get the same stored value, because both must follow one colour rule.
        const std::optional<QString> stored = color.isNull() ? std::nullopt : std::optional(color.toString());
        Article a;
        a.color = stored;
        Category c;
        c.color = stored;
        QCOMPARE(a.colorValue().name(QColor::HexArgb), painted);
        QCOMPARE(c.colorValue().name(QColor::HexArgb), painted);
    }

    // Three categories form a chain, and the fourth names a parent "x" that is not in the list.
    // Such an orphan is treated as top level, so its path is just its own name and its depth is 1.
    void categoryPathsWalkUpToTheTop()
    {
        const QList<Category> list = {
            category(QStringLiteral("a"), std::nullopt, QStringLiteral("A")),
            category(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B")),
            category(QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("C")),
            category(QStringLiteral("d"), QStringLiteral("x"), QStringLiteral("D")),
        };
        const CategoryPathMap map = Category::getMapWithPath(list);
        QCOMPARE(map.keys(), QStringList({ "a", "b", "c", "d" }));
        QStringList paths;
        QList<int> depths;
        for (const Category& c : map) {
            paths << c.path;
            depths << c.depth();
        }
        QCOMPARE(paths, QStringList({ "A", "A / B", "A / B / C", "D" }));
        QCOMPARE(depths, QList<int>({ 1, 2, 3, 1 }));
        QVERIFY(list.at(2).path.isEmpty()); // the list passed in is left alone
    }

    void categoryPathRules_data()
    {
        QTest::addColumn<QList<Category>>("categories");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("depth");
        const std::optional<QString> top;
        // Depth follows the slashes in the path and not the number of ancestors: "Hrana/Piće /
        // Sokovi" has two slashes and so depth 3, although only two categories are involved.
        QTest::newRow("a name holding a slash deepens what is below it")
            << QList<Category>({ category("a", top, "Hrana/Piće"), category("b", QString("a"), "Sokovi") })
            << "b"
            << "Hrana/Piće / Sokovi" << 3;
        // The child stands before the second "a" in the list and still gets "New / B", so paths
        // must be built after the whole list is taken in, not while reading it.
        QTest::newRow("a later entry replaces the earlier one in its place") << QList<Category>(
            { category("a", top, "Old"), category("b", QString("a"), "B"), category("a", top, "New") })
                                                                             << "b"
                                                                             << "New / B" << 2;
        // The record has neither uuid nor name, so both key and path are empty. Depth is still 1,
        // as a path without slashes counts one level.
        QTest::newRow("a category without uuid files under the empty key")
            << QList<Category>({ Category {} }) << ""
            << "" << 1;
        // Starting at a, the walk goes up to c and then b, and b's parent is a again, where it
        // stops. Read from the top this gives "B / C / A". Without the stop the walk would never
        // end.
        QTest::newRow("a parent cycle ends at the first repeated category")
            << QList<Category>({ category("a", QString("c"), "A"), category("b", QString("a"), "B"),
                   category("c", QString("b"), "C") })
            << "a"
            << "B / C / A" << 3;
        QTest::newRow("a category that is its own parent")
            << QList<Category>({ category("a", QString("a"), "A") }) << "a"
            << "A" << 1;
    }
    void categoryPathRules()
    {
        QFETCH(QList<Category>, categories);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(int, depth);
        const CategoryPathMap map = Category::getMapWithPath(categories);
        const Category* found = map.find(key);
        // QVERIFY leaves the slot when the key is missing, so the pointer is not followed when
        // null.
        QVERIFY(found);
        QCOMPARE(found->path, path);
        QCOMPARE(found->depth(), depth);
    }

    // The result is one more than the greatest position among categories with the same parent. In
    // the first row the siblings have 1, 4 and none, which gives 5; the 9 belongs to another level
    // and is ignored. With no siblings the count starts at 1.
    void nextCategoryPosition_data()
    {
        QTest::addColumn<QList<Category>>("categories");
        QTest::addColumn<QVariant>("parent");
        QTest::addColumn<qint64>("next");
        const std::optional<QString> top;
        QTest::newRow("after the greatest sibling")
            << QList<Category>({ category("a", QString("p"), "A", 1), category("b", QString("p"), "B", 4),
                   category("c", QString("p"), "C"), category("d", top, "D", 9) })
            << QVariant("p") << qint64(5);
        QTest::newRow("first in an empty list") << QList<Category>() << QVariant() << qint64(1);
        // Only "a" with position 3 counts as top level here, giving 4. If empty text were compared
        // literally with the missing parent, the answer would be 1.
        QTest::newRow("an empty-text parent counts as top level")
            << QList<Category>({ category("a", QString(""), "A", 3), category("b", QString("p"), "B", 8) })
            << QVariant() << qint64(4);
    }
    void nextCategoryPosition()
    {
        QFETCH(QList<Category>, categories);
        QFETCH(QVariant, parent);
        QFETCH(qint64, next);
        const std::optional<QString> p = parent.isNull() ? std::nullopt : std::optional(parent.toString());
        QCOMPARE(Category::getNextPosition(categories, p), next);
    }

    void copiesReplaceOnlyWhatTheySay()
    {
        // The picture time and tax groups are not arguments of the copy, so they show whether the
        // untouched members are carried over.
        Article a = Article::fromJson(json::parse(article(R"(,"imageLastModified":"t1","qty":1)").toUtf8()));
        const Article b = a.copyWith(99.5, 7);
        QCOMPARE(b.price, 99.5);
        QCOMPARE(b.qty, std::optional<double>(7));
        QCOMPARE(b.imageLastModified, std::optional<QString>("t1"));
        QCOMPARE(b.taxGroups, a.taxGroups);

        Category c = category("c", QString("p"), "C", 3);
        c.color = QStringLiteral("112233");
        c.path = QStringLiteral("P / C");
        // The name is replaced even by nothing, so passing nullopt clears it. Colour and position
        // behave differently: left out, they keep their old values. A caller that wants to keep
        // the name has to pass it again.
        const Category renamed = c.copyWith(std::nullopt);
        QCOMPARE(renamed.categoryName, std::nullopt);
        QCOMPARE(renamed.color, c.color);
        QCOMPARE(renamed.position, c.position);
        QCOMPARE(renamed.path, c.path);
        const Category moved = c.copyWith(QStringLiteral("D"), QStringLiteral("445566"), 8);
        QCOMPARE(moved.color, std::optional<QString>("445566"));
        QCOMPARE(moved.position, std::optional<qint64>(8));
    }

    // Two conversions are compared. Client::fromCompany gives "10:" and the tax number in each
    // row, while hit.client() switches to "12:tax number:budget number" for a budget user. The cir
    // flag is the same for both, and an empty budget number counts as none.
    void companyHitBecomesClient_data()
    {
        QTest::addColumn<QVariant>("budgetId");
        QTest::addColumn<QString>("fromCompanyNumber");
        QTest::addColumn<QString>("clientNumber");
        QTest::addColumn<bool>("cir");
        QTest::newRow("no budget number") << QVariant() << "10:100200300"
                                          << "10:100200300" << false;
        QTest::newRow("empty budget number") << QVariant("") << "10:100200300"
                                             << "10:100200300" << false;
        QTest::newRow("budget user") << QVariant("12345") << "10:100200300"
                                     << "12:100200300:12345" << true;
    }
    void companyHitBecomesClient()
    {
        QFETCH(QVariant, budgetId);
        QFETCH(QString, fromCompanyNumber);
        QFETCH(QString, clientNumber);
        QFETCH(bool, cir);
        const CompanySearch hit
            = company(budgetId.isNull() ? std::nullopt : std::optional(budgetId.toString()));

        const Client made = Client::fromCompany(hit);
        QVERIFY(made.uuid);
        const QUuid uuid(*made.uuid);
        // 32 hexadecimal digits and four hyphens make 36 characters. QUuid's default text form
        // adds braces and would give 38.
        QCOMPARE(made.uuid->size(), 36);
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(made.clientNumber, std::optional(fromCompanyNumber));
        QCOMPARE(made.cir, cir);

        // This client carries no uuid, unlike the one made by fromCompany.
        const Client listed = hit.client();
        QCOMPARE(listed.uuid, std::nullopt);
        QCOMPARE(listed.clientNumber, std::optional(clientNumber));
        QCOMPARE(listed.cir, cir);

        for (const Client& c : { made, listed }) {
            QCOMPARE(c.status, qint64(1));
            QCOMPARE(c.clientName, QStringLiteral("Pekara Zrno"));
            QCOMPARE(c.street, hit.address);
            QCOMPARE(c.city, hit.city);
            QCOMPARE(c.identificationNumber, hit.registrationId);
            QCOMPARE(c.email, std::nullopt);
            QCOMPARE(c.externalId, std::nullopt);
        }
        // A second call on the same hit must give a fresh uuid, so the identifier cannot be
        // derived from the company's data.
        QVERIFY(Client::fromCompany(hit).uuid != made.uuid);
    }

    void itemFromArticle_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discountKept");
        // Discount is a percentage of the line: 3 times 120 is 360, less 10 percent is 324. The
        // unit price stays 120.
        QTest::newRow("discount 10 on three")
            << QVariant() << QVariant(10.0) << 3.0 << 120.0 << 324.0 << 10.0;
        QTest::newRow("no discount") << QVariant() << QVariant() << 3.0 << 120.0 << 360.0 << 0.0;
        QTest::newRow("given price") << QVariant(99.5) << QVariant() << 2.0 << 99.5 << 199.0 << 0.0;
        // A negative discount does not raise the total, which stays 120, but the value itself is
        // still stored on the line as -5.
        QTest::newRow("negative discount changes nothing")
            << QVariant() << QVariant(-5.0) << 1.0 << 120.0 << 120.0 << -5.0;
        // 0.1 times 0.333 is 0.0333. Rounding to two decimals here would give 0.03 and fail the
        // row.
        QTest::newRow("total is not rounded") << QVariant(0.1) << QVariant() << 0.333 << 0.1 << 0.0333 << 0.0;
    }
    void itemFromArticle()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, discount);
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(double, total);
        QFETCH(double, discountKept);
        // The empty gtin and the missing unit are deliberate inputs: the first must become no gtin
        // on the line, the second must bring in the default unit at the end of the name.
        Article a = Article::fromJson(json::parse(
            R"({"uuid":"a1","status":1,"articleId":7,"name":"Bread","price":120,"taxGroups":["A","E"],"gtin":"",)"
            R"("tax_category":"S","priceLocked":1,"externalId":"x"})"));
        auto opt = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional(v.toDouble()); };

        const Item line = Item::fromArticle(a, opt(price), opt(discount), quantity);
        QCOMPARE(line.name, QStringLiteral("Bread /ком"));
        QCOMPARE(line.unitPrice, unitPrice);
        QCOMPARE(line.quantity, quantity);
        QCOMPARE(line.totalAmount, total);
        QCOMPARE(line.discount, discountKept);
        // Stays zero even in the row with a 10 percent discount, where the reduction shows only in
        // the total.
        QCOMPARE(line.discountAmount, 0.0);
        QCOMPARE(line.labels, QStringList({ "A", "E" }));
        QCOMPARE(line.gtin, std::nullopt);
        QCOMPARE(line.plu, std::optional<QString>("7"));
        QCOMPARE(line.taxCategory, std::optional<QString>("S"));
        QCOMPARE(line.articleUuid, std::optional<QString>("a1"));
        QCOMPARE(line.externalId, std::optional<QString>("x"));
        QVERIFY(line.priceLocked);

        // The same article with the opposite choices: a unit and gtin are present and the article
        // id is gone. The plu is the article id as text, so without an id the line has none.
        a.uom = QStringLiteral("kg");
        a.gtin = QStringLiteral("860");
        a.articleId.reset();
        const Item weighed = Item::fromArticle(a, std::nullopt, std::nullopt, 1);
        QCOMPARE(weighed.name, QStringLiteral("Bread /kg"));
        QCOMPARE(weighed.uom, std::optional<QString>("kg"));
        QCOMPARE(weighed.gtin, std::optional<QString>("860"));
        QCOMPARE(weighed.plu, std::nullopt);
    }

    // Two items with the same key are equal although their text and hidden text differ. The set
    // holding one entry also needs their hashes to agree, so a change to the comparison must be
    // matched in the hash.
    void selectItemsAreOneEntryPerKey()
    {
        const SelectItem a { QStringLiteral("Ђ (20.0%)"), QStringLiteral("x"), QStringLiteral("Ђ") };
        const SelectItem b { QStringLiteral("Ђ (20.0%)"), QStringLiteral("y"), std::nullopt };
        QCOMPARE(a, b);
        QCOMPARE(QSet<SelectItem>({ a, b }).size(), 1);
        QCOMPARE(a.toString(), QStringLiteral("Ђ (20.0%) x"));
        // The x in the raw string delimiter is needed because the text itself contains a closing
        // bracket followed by a quote, which would end a plain raw string early.
        const QString written = QStringLiteral(R"x({"Key":"Ђ (20.0%)","Text":"x","HiddenText":"Ђ"})x");
        QCOMPARE(QString::fromUtf8(json::dump(a.toJson())), written);
    }
};

// Runs on a core application without a window system, which is enough because QColor is a plain
// value. The moc include after it is required since the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordsCatalogue)
#include "test_records_catalogue.moc"
