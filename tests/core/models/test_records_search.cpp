/*
 * Pins down the JSON text that the search, order and order-response models write, and how two of
 * them read it back. The writing tests pair a built value with the exact bytes expected, so key
 * order, number format and the choice between null and a left-out key all count. The reading tests
 * parse a text, turn it into a model and dump that again, which shows what was filled in or
 * converted on the way. Input of the wrong shape has to end in an exception. The tests share no
 * state, so each can run alone.
 */
#include "models/api_request/articles_for_order.h"
#include "models/api_request/condition.h"
#include "models/api_request/filter.h"
#include "models/api_request/order.h"
#include "models/api_request/order_request.h"
#include "models/api_request/order_response.h"
#include "models/api_request/search_request.h"

#include <QTest>

#include <limits>

namespace {

// Puts a percent sign on both sides of the text, so "Tea" gives the value "%Tea%" with the
// operator "~".
Condition nameLike(const QString& text)
{
    return { QStringLiteral("name"), QStringLiteral("~"), QLatin1Char('%') + text + QLatin1Char('%') };
}

// The third value is the gtin and stays empty, while "12" is the plu, as the bar lines row shows
// in its expected text.
ArticlesForOrder soup()
{
    return { QStringLiteral("Soup"), 2.0, std::nullopt, QStringLiteral("12") };
}

} // namespace

class TestRecordsSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchRequestToJson_data()
    {
        QTest::addColumn<SearchRequest>("request");
        QTest::addColumn<QByteArray>("written");
        const Filter byName { QStringLiteral("AND"), { nameLike(QStringLiteral("Tea")) } };
        // An empty order list leaves the "order" key out altogether, but a missing limit is still
        // written as null.
        QTest::newRow("filter, empty order, no limit")
            << SearchRequest { byName, QList<Order> {}, std::nullopt }
            << QByteArray(R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"%Tea%"}]},"limit":null})");
        QTest::newRow("nothing") << SearchRequest {} << QByteArray(R"({"filter":null,"limit":null})");
        // An empty condition list is left out just like an empty order list. The first Order is
        // default-built and comes out as uuid ascending with "+", so the defaults are written in
        // full.
        QTest::newRow("order and limit")
            << SearchRequest { Filter { QStringLiteral("OR"), {} }, QList<Order> { Order {}, Order { "name", "-" } }, 150 }
            << QByteArray(R"({"filter":{"type":"OR"},"order":[{"property":"uuid","direction":"+"},)"
                          R"({"property":"name","direction":"-"}],"limit":150})");
        // Here the order is nullopt rather than an empty list, and the result is the same: no
        // "order" key.
        QTest::newRow("two conditions")
            << SearchRequest { Filter { QStringLiteral("OR"),
                                   { Condition { "gtin", "==", "860" }, Condition { "articleId", "==", "860" } } },
                   std::nullopt, 500 }
            << QByteArray(R"({"filter":{"type":"OR","conditions":[{"property":"gtin","op":"==","value":"860"},)"
                          R"({"property":"articleId","op":"==","value":"860"}]},"limit":500})");
    }
    void searchRequestToJson()
    {
        QFETCH(SearchRequest, request);
        QFETCH(QByteArray, written);
        // The comparison is on bytes, not on parsed JSON, so a changed key order or added spacing
        // fails the test too.
        QCOMPARE(json::dump(request.toJson()), written);
    }

    void orderFromJson_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("defaults") << QByteArray("{}") << QByteArray(R"({"property":"uuid","direction":"+"})");
        // An explicit null counts as a missing key, so both fields fall back to their defaults.
        QTest::newRow("nulls") << QByteArray(R"({"property":null,"direction":null})")
                               << QByteArray(R"({"property":"uuid","direction":"+"})");
        // The input has direction first and the output has property first: the writer sets the key
        // order, not the source text.
        QTest::newRow("given") << QByteArray(R"({"direction":"-","property":"name"})")
                               << QByteArray(R"({"property":"name","direction":"-"})");
    }
    void orderFromJson()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(Order::fromJson(json::parse(input)).toJson()), written);
    }

    void orderRefusesWrongTypes()
    {
        // A number is not converted to text here, unlike the entries of the image lists in
        // OrderResponse.
        QVERIFY_THROWS_EXCEPTION(FormatException, Order::fromJson(json::parse(R"({"property":1})")));
        QVERIFY_THROWS_EXCEPTION(FormatException, Order::fromJson(json::parse("[]")));
    }

    void orderRequestToJson_data()
    {
        QTest::addColumn<OrderRequest>("request");
        QTest::addColumn<QByteArray>("written");
        // Unlike the order list of a search, an empty article list is written as []. Only a list
        // that is nullopt is left out, as the missing bar list shows.
        QTest::newRow("empty kitchen list, no bar list")
            << OrderRequest { true, QStringLiteral("Pdf"), QStringLiteral("Ana"), QStringLiteral("Table 1"),
                   QList<ArticlesForOrder> {}, std::nullopt }
            << QByteArray(R"({"print":true,"receiptImageFormat":"Pdf","cashier":"Ana","position":"Table 1","articlesForKitchen":[]})");
        QTest::newRow("nothing") << OrderRequest {}
                                 << QByteArray(R"({"print":null,"receiptImageFormat":null,"cashier":null,"position":null})");
        // The quantity keeps its decimal point (2.0, not 2), and a default-built line still writes
        // its four keys, all null.
        QTest::newRow("bar lines")
            << OrderRequest { false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   QList<ArticlesForOrder> { soup(), ArticlesForOrder {} } }
            << QByteArray(R"({"print":false,"receiptImageFormat":null,"cashier":null,"position":null,"articlesForBar":[)"
                          R"({"name":"Soup","quantity":2.0,"gtin":null,"plu":"12"},)"
                          R"({"name":null,"quantity":null,"gtin":null,"plu":null}]})");
    }
    void orderRequestToJson()
    {
        QFETCH(OrderRequest, request);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(request.toJson()), written);
    }

    void orderLineRefusesNonFiniteQuantity()
    {
        ArticlesForOrder line = soup();
        // JSON has no notation for NaN, so toJson must throw instead of handing on a line without
        // a usable quantity.
        line.quantity = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(std::domain_error, line.toJson());
    }

    void orderResponseRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("one PDF")
            << QByteArray(R"({"imagesPdfBase64":["JVBERi0="]})")
            << QByteArray(R"({"imagesPngBase64":null,"imagesPdfBase64":["JVBERi0="],"imagesEscPosBase64":null,"imagesCpclBase64":null})");
        // Entries that are not text are turned into their JSON text: 1 becomes "1" and null
        // becomes "null". An empty list stays [] and is kept apart from an absent one, which is
        // written as null.
        QTest::newRow("entries in their text form")
            << QByteArray(R"({"imagesCpclBase64":[],"imagesEscPosBase64":["a",1,null],"imagesPngBase64":null})")
            << QByteArray(R"({"imagesPngBase64":null,"imagesPdfBase64":null,"imagesEscPosBase64":["a","1","null"],"imagesCpclBase64":[]})");
    }
    void orderResponseRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(OrderResponse::fromJson(json::parse(input)).toJson()), written);
    }

    void orderResponseRefusesNonLists()
    {
        try {
            OrderResponse::fromJson(json::parse(R"({"imagesPngBase64":"abc"})"));
            // Reached only if fromJson did not throw. The try block is used because the path
            // inside the exception is checked as well as its type.
            QFAIL("read a text as a list");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), QStringLiteral("imagesPngBase64"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsSearch)
#include "test_records_search.moc"
