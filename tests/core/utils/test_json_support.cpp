/*
 * Checks the helpers that carry numbers, dates and enumerations into and out of text and JSON.
 * Slots with a _data partner run once per table row, the others build their input inline, and no
 * state is shared. The Fruit enumeration gives the enum functions something to name, which they
 * look up through its EnumNames specialisation. The JSON readers and writers report bad input by
 * exceptions, while the date parser answers an empty optional and the enum reader a fallback.
 */
#include "utils/enum_utils.h"
#include "utils/iso_dates.h"
#include "utils/json.h"
#include "utils/rounding.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>

namespace {
enum class Fruit { Apple, BlueBerry, Cherry };
}

// Has to stand before the first use of the enum functions with Fruit, because specialising a
// template after it was implicitly instantiated is an error.
template <>
struct EnumNames<Fruit> {
    static constexpr std::string_view type = "Fruit";
    static constexpr std::array values = {
        std::pair{Fruit::Apple, std::string_view("Apple")},
        std::pair{Fruit::BlueBerry, std::string_view("BlueBerry")},
        std::pair{Fruit::Cherry, std::string_view("Cherry")},
    };
};

class TestJsonSupport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundingTiesGoAwayFromZeroOnTheExactValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("exact tie up") << 0.125 << 2 << 0.13;
        // The nearest double to 2.675 lies just below it, so the exact value is no tie and goes
        // down. Multiplying by 100 first would give exactly 267.5 and round up to 2.68.
        QTest::newRow("held just below") << 2.675 << 2 << 2.67;
        QTest::newRow("1.005 held below") << 1.005 << 2 << 1.0;
        QTest::newRow("negative tie") << -0.125 << 2 << -0.13;
        QTest::newRow("quantity") << 1.0005 << 3 << 1.0;
        QTest::newRow("quantity tie") << 0.0625 << 3 << 0.063;
        QTest::newRow("no negative zero") << -0.001 << 2 << 0.0;
        QTest::newRow("large") << 12345678.905 << 2 << 12345678.9;
    }
    void roundingTiesGoAwayFromZeroOnTheExactValue()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        const double r = rounding::roundTo(value, decimals);
        QCOMPARE(r, expected);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is tested separately; -0.13
        // passes because it is not zero.
        QVERIFY(!std::signbit(r) || r != 0.0);
    }

    void shortestTextAddsPointZeroToWholeNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 20.0 << "20.0";
        QTest::newRow("fraction") << 8.5 << "8.5";
        QTest::newRow("shortest") << 0.1 << "0.1";
        QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -3.0 << "-3.0";
        QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
    }
    void shortestTextAddsPointZeroToWholeNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(rounding::shortestText(value), expected);
    }

    void isoDatesReadAndWrite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("local stays local") << "2024-05-01T13:45:00" << "2024-05-01T13:45:00.000";
        QTest::newRow("utc keeps Z") << "2024-05-01T13:45:00.120Z" << "2024-05-01T13:45:00.120Z";
        // 13:45 at two hours ahead of UTC is 11:45 UTC; the offset itself is not kept.
        QTest::newRow("offset becomes utc") << "2024-05-01T13:45:00+02:00" << "2024-05-01T11:45:00.000Z";
        QTest::newRow("seven fraction digits") << "2024-05-01T13:45:00.1234567Z" << "2024-05-01T13:45:00.123Z";
        QTest::newRow("date only") << "2024-05-01" << "2024-05-01T00:00:00.000";
    }
    void isoDatesReadAndWrite()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto parsed = isodate::parse(text);
        QVERIFY(parsed.has_value());
        QCOMPARE(isodate::toText(*parsed), written);
    }

    void isoDatesRefuseNonsense()
    {
        QVERIFY(!isodate::parse(QStringLiteral("yesterday")));
        QVERIFY(!isodate::parse(QString()));
        QVERIFY(!isodate::parse(QStringLiteral("2024-13-01T00:00:00")));
    }

    void epochSecondsAreLocalTimeOfThatInstant()
    {
        const Json j = Json::parse(R"({"at": 60})");
        // The last argument decides whether a number is accepted as a date. Here 60 counts as
        // seconds, one minute after the epoch.
        const QDateTime d = json::requireDate(j, "at", true);
        QCOMPARE(d.toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 1), Qt::UTC));
        // Equality of QDateTime compares instants, so the local form needs a check of its own.
        QCOMPARE(d.timeSpec(), Qt::LocalTime);
        QVERIFY(!isodate::toText(d).endsWith(QLatin1Char('Z')));
        QVERIFY_THROWS_EXCEPTION(FormatException, json::requireDate(j, "at", false));
    }

    void strictReadersNameTheKeyPath()
    {
        const Json j = Json::parse(R"({"items": [{"name": "a"}, {"name": 5}], "n": 2.5, "i": 3})");
        try {
            json::requireList<QString>(j, "items", [](const Json& e) { return json::requireString(e, "name"); });
            QFAIL("expected a format error");
        } catch (const FormatException& e) {
            // Positions count from zero, so the 5 in the second entry is at items[1]. The list
            // reader has to put its key and index in front of the path from the inner reader.
            QCOMPARE(e.path(), QStringLiteral("items[1].name"));
        }
        QCOMPARE(json::requireNumber(j, "i"), 3.0);
        QVERIFY_THROWS_EXCEPTION(FormatException, json::requireInt(j, "n"));
        QVERIFY_THROWS_EXCEPTION(FormatException, json::requireString(j, "missing"));
        QCOMPARE(json::optString(j, "missing"), std::nullopt);
        // Optional covers a missing key; a value of the wrong kind still throws.
        QVERIFY_THROWS_EXCEPTION(FormatException, json::optString(j, "i"));
    }

    // At this size neighbouring doubles are 128 apart, so the odd number 840000000000012345 comes
    // back unchanged only if it stays an integer throughout.
    void eighteenDigitIntegersSurvive()
    {
        const Json j = json::parse("{\"account\": 840000000000012345}");
        QCOMPARE(json::requireInt(j, "account"), Q_INT64_C(840000000000012345));
        QCOMPARE(json::dump(j), QByteArray("{\"account\":840000000000012345}"));
    }

    void writersRefuseNonFiniteNumbers()
    {
        QVERIFY_THROWS_EXCEPTION(std::domain_error, json::number(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, json::number(std::numeric_limits<double>::infinity()));
        QCOMPARE(json::dump(json::number(20.0)), QByteArray("20.0"));
    }

    void textThatIsNotJsonIsAFormatError()
    {
        QVERIFY_THROWS_EXCEPTION(FormatException, json::parse("{\"a\":"));
        QVERIFY_THROWS_EXCEPTION(FormatException, json::parseObject("[1]"));
        // A byte that is not valid UTF-8 is written as the replacement character U+FFFD, so
        // dumping does not throw on it.
        QCOMPARE(json::dump(Json(std::string("\xff"))), QByteArray("\"\xEF\xBF\xBD\""));
    }

    void enumerationsHaveThreeForms()
    {
        QCOMPARE(toShortString(Fruit::BlueBerry), QStringLiteral("BlueBerry"));
        QCOMPARE(toFullString(Fruit::BlueBerry), QStringLiteral("Fruit.BlueBerry"));
        QCOMPARE(enumFromJson(Json("blueberry"), Fruit::Apple), Fruit::Apple);
        QCOMPARE(enumFromJson(Json("blueberry"), Fruit::Apple, Qt::CaseInsensitive), Fruit::BlueBerry);
        // 2 is the underlying value of Cherry, yet numbers are not matched and the fallback is
        // returned.
        QCOMPARE(enumFromJson(Json(2), Fruit::Apple), Fruit::Apple);
        QCOMPARE(enumFromJson(Json(), Fruit::Cherry), Fruit::Cherry);
    }
};

QTEST_GUILESS_MAIN(TestJsonSupport)
#include "test_json_support.moc"
