// The simulator's catalogue and people: articles with search and images, categories, home tiles,
// clients, the company register, cashiers and hospitality tables.
#include "support/sim_harness.h"
#include "sim_http.h"

#include <QStandardPaths>
#include <QTest>

using mwsim::Json;

// One simulator serves the whole suite, and the expected numbers below (60 articles, 8 categories,
// 3 users) are those of its seeded state. A change to the seed therefore has to be followed here.
class SimCatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions, so a simulator that did not
    // start is reported once, with its own error text.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    // Qt Test calls this before each test function and again before each data row, so what one
    // test creates or deletes does not shift the counts of the next.
    void init() { m_sim.reset(); }

    // The rows pin down the search language: "~" compares the whole value unless a % opens the
    // pattern at that end, "==" is plain equality, and a null filter selects everything. The
    // expected first name checks the order of the answer along with its size.
    void searchArticles_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("gtin without % is exact")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"gtin","op":"~","value":"8600000079192"}]},"limit":null})")
            << 1 << "Хлеб бели 500 г";
        // The number of the row above without its last digit: it would match if the simulator
        // treated the value as a beginning.
        QTest::newRow("gtin prefix is no match without %")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"gtin","op":"~","value":"860000007919"}]},"limit":null})")
            << 0 << QString();
        // The value arrives as text although article numbers are JSON numbers. One hit also shows
        // that numbers merely containing an 8 are left out.
        QTest::newRow("articleId as text")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"articleId","op":"~","value":"8"}]},"limit":null})")
            << 1 << "Млеко 2,8% 1 л";
        QTest::newRow("name anywhere")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"%кафа%"}]},"limit":150})")
            << 2 << "Кафа млевена 200 г";
        QTest::newRow("name begins")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"Чај%"}]},"limit":150})")
            << 3 << "Чајна кобасица";
        // In SQL's LIKE an underscore stands for any one character, so a pattern passed on
        // unescaped would find "Хлеб". No hits means that it was taken literally.
        QTest::newRow("underscore is literal")
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"Х_еб%"}]}})")
            << 0 << QString();
        // Direction "-" sorts downwards, so article 2 has to come before article 1; the first name
        // thus tests the order as well as the OR.
        QTest::newRow("or of two")
            << QByteArray(R"({"filter":{"type":"OR","conditions":[{"property":"articleId","op":"==","value":"1"},{"property":"articleId","op":"==","value":"2"}]},"order":[{"property":"articleId","direction":"-"}]})")
            << 2 << "Хлеб ражени 400 г";
        // With the 60 seeded articles the limit cuts the list to 5 but leaves its beginning as it
        // is, hence the same first name as in the next row.
        QTest::newRow("limit") << QByteArray(R"({"filter":null,"limit":5})") << 5 << "Хлеб бели 500 г";
        QTest::newRow("everything") << QByteArray(R"({"filter":null,"limit":null})") << 60 << "Хлеб бели 500 г";
    }
    void searchArticles()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, hits);
        QFETCH(QString, firstName);
        const SimReply reply = http().postRaw("articles/search", request);
        QCOMPARE(reply.status, 200);
        const Json list = reply.json();
        QCOMPARE(int(list.size()), hits);
        // Rows that expect no hits stop here, since element 0 of an empty array must not be read.
        // A wrong count has already ended the test at the comparison above.
        if (hits > 0) QCOMPARE(mwsim::js::str(list[0], "name"), firstName);
    }

    void searchRefusesUnknownOperatorsAndOddProperties()
    {
        // The property is a valid one here, so the refusal is about the operator.
        QCOMPARE(http().postRaw("articles/search", R"({"filter":{"type":"AND","conditions":[{"property":"name","op":">","value":"a"}]}})").status, 400);
        QCOMPARE(http().postRaw("articles/search", "{\"filter\":{\"type\":\"AND\",\"conditions\":[{\"property\":\"x\\u0027) OR 1=1 --\",\"op\":\"==\",\"value\":\"a\"}]}}").status, 400);
        // Properties outside the indexed columns are still searchable.
        const Json hits = http().postRaw("articles/search", R"({"filter":{"type":"AND","conditions":[{"property":"uom","op":"==","value":"кг"}]}})").json();
        QCOMPARE(hits.size(), size_t(18));
    }

    void articleLifecycle()
    {
        // The seed takes the numbers 1 to 60. The body is compared as bytes because the answer is
        // the bare number.
        QCOMPARE(http().get("articles/nextId").body, QByteArray("61"));
        // The null uuid and articleId leave both to the simulator; the checks below expect a uuid
        // that is not empty and the number 61 announced by nextId.
        Json article = Json{{"uuid", nullptr}, {"status", 1}, {"articleId", nullptr}, {"name", "Нови артикал"}, {"price", 99.5},
                            {"priceLocked", false}, {"taxGroups", {"Ђ"}}, {"gtin", "8601234567897"}, {"uom", "ком"},
                            {"qty", 5}, {"categoryUuid", nullptr}};
        const Json created = http().post("articles", article).json();
        const QString uuid = mwsim::js::str(created, "uuid");
        QVERIFY(!uuid.isEmpty());
        QCOMPARE(created["articleId"], Json(61));
        QCOMPARE(http().get("articles/" + uuid).json()["price"], Json(99.5));

        // A partial update changes only the listed properties.
        const Json updated = http().post("articles/" + uuid + "?properties=price", Json{{"price", 120}, {"name", "Друго име"}}).json();
        QCOMPARE(updated["price"], Json(120));
        QCOMPARE(updated["name"], Json("Нови артикал"));
        // A whole update, with the stock sent as "quantity", stored as "qty".
        Json whole = created;
        whole["name"] = "Преименован";
        // The created record still holds qty 5. Without removing it, the 7 expected below could
        // not be traced to "quantity" alone.
        whole.erase("qty");
        whole["quantity"] = 7;
        const Json replaced = http().post("articles/" + uuid, whole).json();
        QCOMPARE(replaced["qty"], Json(7));
        QVERIFY(!replaced.contains("quantity"));

        // The article number stays unique.
        Json clash = article;
        // Number 1 belongs to a seeded article, and the uuid is still null, so this is a second
        // creation and not an update of that article.
        clash["articleId"] = 1;
        QCOMPARE(http().post("articles", clash).status, 409);

        QCOMPARE(http().del("articles/" + uuid).status, 200);
        QCOMPARE(http().get("articles/" + uuid).status, 404);
        // Deleting twice is an error, not a silent success: the second call finds nothing and
        // answers 404.
        QCOMPARE(http().del("articles/" + uuid).status, 404);
    }

    void articleImages()
    {
        const Json first = http().postRaw("articles/search", R"({"filter":null,"limit":1})").json()[0];
        const QString uuid = mwsim::js::str(first, "uuid");
        // An article without a picture answers 204, which keeps it apart from an unknown article,
        // answered with 404.
        QCOMPARE(http().get("articles/" + uuid + "/image").status, 204);
        // Just the PNG signature and some text, which is enough because the picture is compared
        // byte for byte. The literal holds no zero byte, where this constructor would stop
        // reading.
        const QByteArray png("\x89PNG\r\n\x1a\nfake");
        QCOMPARE(http().post("articles/" + uuid + "/image", Json{{"imageBase64", png.toBase64().toStdString()}}).status, 200);
        const SimReply image = http().get("articles/" + uuid + "/image");
        QCOMPARE(image.status, 200);
        QCOMPARE(image.body, png);
        const Json stamped = http().get("articles/" + uuid).json();
        QVERIFY(stamped["imageLastModified"].is_string());
        http().post("articles/" + uuid + "/image", Json{{"imageBase64", png.toBase64().toStdString()}});
        // The same bytes sent again still have to move the stamp, even when both uploads follow
        // each other at once, so the stamp needs to tell such close saves apart.
        QVERIFY(http().get("articles/" + uuid).json()["imageLastModified"] != stamped["imageLastModified"]);
        // None of these characters belongs to the base64 alphabet, so the upload has to be refused
        // and not stored as an empty picture.
        QCOMPARE(http().post("articles/" + uuid + "/image", Json{{"imageBase64", "***"}}).status, 400);
        QCOMPARE(http().del("articles/" + uuid + "/image").status, 200);
        QCOMPARE(http().get("articles/" + uuid + "/image").status, 204);
    }

    // The remote server holds what it was last given (the seed, then each push); a pull with
    // "sync=true" takes only what differs from the terminal's copy.
    void synchronisationCountsWhatIsTakenOver_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<int>("seeded");
        QTest::newRow("articles") << "articles" << 60;
        QTest::newRow("categories") << "articles/categories" << 8;
        QTest::newRow("clients") << "clients" << 4;
    }
    void synchronisationCountsWhatIsTakenOver()
    {
        QFETCH(QString, collection);
        QFETCH(int, seeded);
        // Folds failures into the compared number: a missing count becomes -1 and an HTTP error
        // its negative status, for example -500, so neither can pass for a real count.
        auto pull = [this, &collection](bool changedOnly) {
            const SimReply reply = http().postRaw(collection + "/fetch-all-from-server" + (changedOnly ? "?sync=true" : ""), "null");
            return reply.status == 200 ? reply.json().value("count", Json(-1)) : Json(-reply.status);
        };
        QCOMPARE(pull(true), Json(0));   // nothing changed: the cashier sees "syncNochange"
        // Without "sync=true" all records are taken over and counted, even those the terminal
        // already holds unchanged.
        QCOMPARE(pull(false), Json(seeded));
        // This empties the terminal's copy and leaves the server's alone. The next pull of changes
        // therefore brings back all the seeded records, and the one after it finds nothing left to
        // take.
        QCOMPARE(http().del(collection).status, 200);
        QCOMPARE(pull(true), Json(seeded));
        QCOMPARE(pull(true), Json(0));
        // A push gives the server the terminal's copy, here an empty one.
        QCOMPARE(http().del(collection).status, 200);
        QCOMPARE(http().postRaw(collection + "/send-all-to-server", "null").status, 200);
        QCOMPARE(pull(false), Json(0));
    }

    void categories()
    {
        const Json list = http().get("articles/categories").json();
        QCOMPARE(list.size(), size_t(8));
        QCOMPARE(list[0]["categoryName"], Json("Пекара"));
        QCOMPARE(list[0]["articlesCount"], Json(7));
        const Json created = http().post("articles/categories", Json{{"uuid", nullptr}, {"parentUuid", nullptr}, {"categoryName", "Замрзнуто"},
                                                                      {"position", 9}, {"color", "ff00ff00"}, {"externalId", nullptr}}).json();
        const QString uuid = mwsim::js::str(created, "uuid");
        QVERIFY(!uuid.isEmpty());
        // The whole record goes back with one field changed, as no properties list is given in the
        // address.
        Json renamed = created;
        renamed["categoryName"] = "Смрзнуто";
        QCOMPARE(http().post("articles/categories/" + uuid, renamed).json()["categoryName"], Json("Смрзнуто"));
        QCOMPARE(http().del("articles/categories/" + uuid).status, 200);
        QCOMPARE(http().del("articles/categories/" + uuid).status, 404);
    }

    void shortcuts()
    {
        const Json top = http().get("articles/shortcuts").json();
        // Tiles 0 to 6 lead to articles, 7 is the group and 8 the category. The indexes below rely
        // on the tiles being returned in this order.
        QCOMPARE(top.size(), size_t(9));
        QCOMPARE(top[0]["article"]["name"], Json("Хлеб бели 500 г"));
        // A group tile has the articleUuid "" and tiles of its own; a category tile names a category.
        QVERIFY(top[7]["article"].is_null());
        QCOMPARE(top[7]["articleUuid"], Json(""));
        QVERIFY(top[8]["article"].is_null());
        QCOMPARE(top[8]["articleUuid"], http().get("articles/categories").json()[0]["uuid"]);
        const qlonglong group = top[7]["id"].get<qlonglong>();
        const Json children = http().get("articles/shortcuts?parentId=" + QString::number(group)).json();
        QCOMPARE(children.size(), size_t(4));

        const Json created = http().post("articles/shortcuts", Json{{"id", nullptr}, {"articleUuid", top[0]["articleUuid"]}, {"parentId", group},
                                                                     {"position", 5}, {"name", nullptr}, {"color", "ffff0000"}}).json();
        QVERIFY(created["id"].is_number_integer());
        QCOMPARE(created["article"]["name"], Json("Хлеб бели 500 г"));
        const QString id = QString::number(created["id"].get<qlonglong>());
        // Only the position is listed in the address, so the colour sent with it has to be
        // ignored: the tile keeps ffff0000.
        const Json moved = http().post("articles/shortcuts/" + id + "?properties=position", Json{{"position", 1}, {"color", "ff000000"}}).json();
        QCOMPARE(moved["position"], Json(1));
        QCOMPARE(moved["color"], Json("ffff0000"));
        // The four seeded tiles of the group and the new one; moving it to position 1 must not
        // push another tile out.
        QCOMPARE(http().get("articles/shortcuts?parentId=" + QString::number(group)).json().size(), size_t(5));
        QCOMPARE(http().del("articles/shortcuts/" + id).status, 200);
        // Deleting a group takes its tiles along.
        QCOMPARE(http().del("articles/shortcuts/" + QString::number(group)).status, 200);
        QCOMPARE(http().get("articles/shortcuts?parentId=" + QString::number(group)).json().size(), size_t(0));
    }

    // A new cashier's tap on a demo tile adds one piece; only the weighed article's tile (0) asks for
    // its quantity. The ESIR number carries a version for the info screen.
    void demoTilesAddOnePieceAndTheDeviceHasAVersion()
    {
        Json tiles = http().get("articles/shortcuts").json();
        // Walks over a copy, because the loop body appends to tiles and that can invalidate the
        // iterators of the array being walked.
        for (const Json& group : Json(tiles)) {
            if (group["articleUuid"] == Json(""))
                for (const Json& child : http().get("articles/shortcuts?parentId=" + QString::number(group["id"].get<qlonglong>())).json())
                    tiles.push_back(child);
        }
        int weighed = 0;
        int pieces = 0;
        for (const Json& tile : tiles) {
            // Group and category tiles carry no article, so they have no quantity to check.
            if (tile["article"].is_null()) continue;
            const QString name = mwsim::js::str(tile["article"], "name");
            QVERIFY2(tile["quantity"].is_number(), qPrintable(name));
            if (mwsim::js::str(tile["article"], "uom") == QStringLiteral("кг")) {
                QCOMPARE(tile["quantity"].get<double>(), 0.0);
                ++weighed;
            } else {
                QVERIFY2(tile["quantity"].get<double>() == 1.0, qPrintable(name));
                ++pieces;
            }
        }
        // Together 11 article tiles: 7 at the top level and 4 inside the group. The exact counts
        // also catch an empty answer, with which the loop above would check nothing.
        QCOMPARE(weighed, 1);
        QCOMPARE(pieces, 10);

        const QString posId = mwsim::js::str(http().get("device").json(), "posId");
        // Takes what follows the first slash, which is empty when there is no slash at all; the
        // number must have the form "number/version".
        QVERIFY2(!posId.section(QLatin1Char('/'), 1).isEmpty(), qPrintable(posId));
    }

    void clients()
    {
        const Json byNumber = http().postRaw("clients/search", R"({"filter":{"type":"AND","conditions":[{"property":"clientNumber","op":"~","value":"10:109876543"}]},"limit":null})").json();
        QCOMPARE(byNumber.size(), size_t(1));
        QCOMPARE(byNumber[0]["clientName"], Json("Пекара Зрно"));
        const Json client = Json{{"uuid", nullptr}, {"status", 1}, {"clientName", "Нови купац"}, {"clientNumber", "10:111222333"},
                                 {"street", nullptr}, {"city", "Ниш"}, {"email", nullptr}, {"phone", nullptr},
                                 {"identificationNumber", nullptr}, {"cir", false}, {"externalId", nullptr}};
        const Json created = http().post("clients", client).json();
        const QString uuid = mwsim::js::str(created, "uuid");
        Json changed = created;
        changed["city"] = "Крагујевац";
        QCOMPARE(http().post("clients/" + uuid, changed).status, 200);
        // Looks the client up again by number, so the new city is read from what was stored and
        // not from the reply to the update.
        const Json found = http().postRaw("clients/search", R"({"filter":{"type":"AND","conditions":[{"property":"clientNumber","op":"~","value":"10:111222333"}]}})").json();
        QCOMPARE(found[0]["city"], Json("Крагујевац"));
        // An update of an unknown uuid must fail and not create a client under that uuid.
        QCOMPARE(http().post("clients/unknown-uuid", changed).status, 404);
        QCOMPARE(http().del("clients/" + uuid).status, 200);
    }

    void companyRegister_data()
    {
        QTest::addColumn<QByteArray>("search");
        QTest::addColumn<int>("hits");
        QTest::newRow("by tax id") << QByteArray(R"({"name":null,"address":null,"city":null,"taxId":"104455667","registrationId":null,"budgetId":null,"bankAccount":null})") << 1;
        QTest::newRow("by part of the name") << QByteArray(R"({"name":"бачка","taxId":null})") << 1;
        QTest::newRow("by budget id") << QByteArray(R"({"budgetId":"60123"})") << 1;
        // Without a single criterion the answer is an empty list with status 200, not the whole
        // register.
        QTest::newRow("nothing given") << QByteArray(R"({"name":null})") << 0;
        QTest::newRow("no match") << QByteArray(R"({"taxId":"999999999"})") << 0;
    }
    void companyRegister()
    {
        QFETCH(QByteArray, search);
        const SimReply reply = http().postRaw("companies", search);
        QCOMPARE(reply.status, 200);
        // QTEST compares with the "hits" column of the current row directly, so that column needs
        // no QFETCH.
        QTEST(int(reply.json().size()), "hits");
    }

    void cashiers()
    {
        const Json users = http().get("users").json();
        QCOMPARE(users.size(), size_t(3));
        QCOMPARE(users[0]["isAdmin"], Json(true));
        QCOMPARE(users[0]["pin"], Json("1234"));
        QVERIFY(users[0]["accessRights"].is_string());
        // The access rights are JSON written into a string, so they have to be parsed a second
        // time before a key can be looked up.
        QVERIFY(mwsim::js::parse(QByteArray::fromStdString(users[0]["accessRights"].get<std::string>())).contains("settings"));
        QCOMPARE(http().get("users/1").json()["name"], Json("Администратор"));

        const Json created = http().post("users", Json{{"id", nullptr}, {"pin", "5555"}, {"name", "Нови"}, {"isAdmin", false}, {"accessRights", "null"}}).json();
        QCOMPARE(created["id"], Json(4));
        // isAdmin is sent as true but is not among the listed properties, so the user must not
        // become an administrator this way.
        const Json updated = http().post("users/4?properties=name,pin", Json{{"id", 4}, {"pin", "6666"}, {"name", "Нова"}, {"isAdmin", true}}).json();
        QCOMPARE(updated["pin"], Json("6666"));
        QCOMPARE(updated["isAdmin"], Json(false));
        QCOMPARE(http().del("users/4").status, 200);
        QCOMPARE(http().get("users/4").status, 404);
    }

    void positionsKeepTheInvoiceTextExactly()
    {
        QCOMPARE(http().get("positions").json().size(), size_t(6));
        const Json table = http().post("positions", Json{{"id", nullptr}, {"position", 1}, {"name", nullptr}, {"color", "ffaaaaaa"}, {"invoice", nullptr}}).json();
        const QString id = QString::number(table["id"].get<qlonglong>());
        // The invoice travels as a string, not as an object, and has to come back character for
        // character. Parsing and writing it again could change the order of the keys or the form
        // of numbers such as 1.0.
        const std::string text = R"({"dateAndTimeOfIssue":null,"cashier":"Марко","items":[{"name":"Кафа","quantity":1.0,"unitPrice":150.0}],"payment":[]})";
        // The id and the name in the body are not listed: the position is the one in the address,
        // and its name stays null.
        const Json saved = http().post("positions/" + id + "?properties=invoice", Json{{"id", 99}, {"invoice", text}, {"name", "ignored"}}).json();
        QCOMPARE(saved["invoice"].get<std::string>(), text);
        QVERIFY(saved["name"].is_null());
        QCOMPARE(http().get("positions/" + id).json()["invoice"].get<std::string>(), text);
        // A null for a listed property clears it, which is different from leaving it out.
        QCOMPARE(http().post("positions/" + id + "?properties=invoice", Json{{"invoice", nullptr}}).json()["invoice"], Json(nullptr));
        QCOMPARE(http().post("positions/12345?properties=invoice", Json{{"invoice", nullptr}}).status, 404);
        QCOMPARE(http().del("positions/" + id).status, 200);
    }

private:
    // A client holds just the base address, so making a new one for each call costs little, and a
    // reply owns its data and outlives it.
    SimHttp http() const { return SimHttp(m_sim.baseUrl()); }
    SimHarness m_sim;
};

// The .moc file has to be included below because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(SimCatalogueTest)
#include "test_sim_catalogue.moc"
