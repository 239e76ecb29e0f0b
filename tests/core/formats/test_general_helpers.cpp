/*
 * Checks small helpers that need no server: repeated attempts of an asynchronous action, control
 * numbers modulo 97, date ranges, reading truth from JSON and the required-field message. Most
 * checks are tables, in which a _data function lists inputs with expected results and the function
 * of the same name runs once for each row. The retry tests use an action that counts its own
 * attempts, and they wait for coroutines with QCoro::waitFor. The required-field test installs a
 * translator for its duration and removes it at the end.
 */
#include "services/translator.h"
#include "utils/date_range.h"
#include "utils/format_exception.h"
#include "utils/general_utils.h"
#include "utils/mod97.h"
#include "utils/retry.h"

#include <QElapsedTimer>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Puts "T:" before the key, so the expected text depends on no language and shows that the message
// went through the translator.
struct FixedTranslator final : Translator {
    QString translate(const QString& key, const Args&) const override { return QStringLiteral("T:") + key; }
};

// An action that fails `failures` times and then answers its attempt number.
struct Flaky {
    int failures;
    // Shared, so that copies of the action count together and the test can read the total
    // afterwards. The pointer also lets the const call operator raise the count.
    std::shared_ptr<int> attempts = std::make_shared<int>(0);

    QCoro::Task<int> operator()() const
    {
        const int attempt = ++*attempts;
        // Attempts count from 1. With failures = 2 the first two throw "failure 1" and "failure
        // 2", and the third returns 3.
        if (attempt <= failures)
            throw std::runtime_error("failure " + std::to_string(attempt));
        co_return attempt;
    }
};

// The message of the failure a task ends with, or absent when it succeeds. (QCoro::waitFor never
// returns when the task throws.)
template <class T> QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<T> task)
{
    // Turns the exception into a value inside the coroutine, so the task handed to waitFor always
    // ends normally for failures derived from std::exception.
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

} // namespace

class TestFormatsGeneralHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void retryStopsAtTheFirstSuccess()
    {
        const Flaky action { 2 };
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(QCoro::waitFor(retry(3, action, 40ms)), 3);
        // Two waits of 40 ms make 80 ms; the limit of 70 leaves room for timers that fire slightly
        // early.
        QVERIFY2(clock.elapsed() >= 70,
            qPrintable(QString::number(clock.elapsed()))); // two waits between three attempts
        QCOMPARE(*action.attempts, 3);
    }

    void retryPassesOnTheLastFailure()
    {
        // 100 failures are more than any number of attempts used here, so the action never
        // succeeds.
        const Flaky action { 100 };
        QCOMPARE(QCoro::waitFor(failureOf(retry(3, action, 10ms))), QStringLiteral("failure 3"));
        QCOMPARE(*action.attempts, 3);

        const Flaky once { 100 };
        QCOMPARE(QCoro::waitFor(failureOf(retry(1, once, 10ms))), QStringLiteral("failure 1"));
        QCOMPARE(*once.attempts, 1);
        const Flaky none { 100 };
        // Even a count of 0 runs the action once, so there is always a result or a failure to pass
        // on.
        QCOMPARE(QCoro::waitFor(failureOf(retry(0, none, 10ms))), QStringLiteral("failure 1"));
        QCOMPARE(*none.attempts, 1);
    }

    void retryOfAVoidAction()
    {
        int attempts = 0;
        QCoro::waitFor(retry(
            5,
            [&attempts]() -> QCoro::Task<void> {
                if (++attempts < 2)
                    throw std::runtime_error("once");
                // Needed although nothing is returned: without a co_ keyword the lambda would not
                // be a coroutine.
                co_return;
            },
            1ms));
        QCOMPARE(attempts, 2);
    }

    void accountControlNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The rows fit the rule that the digits, read as one number, leave 1 when divided by 97:
        // 98 leaves 1, while 97 leaves 0 and fails.
        QTest::newRow("98") << "98" << true;
        QTest::newRow("dash removed") << "9-8" << true;
        QTest::newRow("97") << "97" << false;
        QTest::newRow("no digits") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        // Without its dashes this number leaves 47, not 1.
        QTest::newRow("real account") << "160-0000000000001-22" << false;
        // Leaves exactly 1; raising the last digit by one makes it 2, which the next row refuses.
        QTest::newRow("18 digits, valid") << "845000000040484987" << true;
        QTest::newRow("18 digits, one changed") << "845000000040484988" << false;
    }
    void accountControlNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(validateMod97(text), valid);
    }

    void referenceNumbersOfModel97_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The first two digits are the control number, the rest is the reference. 123 mod 97 = 26;
        // 26*100 mod 97 = 78; 98 - 78 = 20, the control given.
        QTest::newRow("plain") << "20123" << true;
        QTest::newRow("blank") << "20 123" << true;
        QTest::newRow("dash") << "20-123" << true;
        QTest::newRow("wrong control") << "97123" << false;
        // A = 10: rest "A1" -> digits "101"; 101 mod 97 = 4; 4*100 mod 97 = 12; control 86.
        QTest::newRow("letter counts as its number") << "86A1" << true;
        QTest::newRow("lower-case letter") << "86a1" << true;
        QTest::newRow("other character") << "86A!" << false;
        // Two digits are only a control number, with no reference to check.
        QTest::newRow("too short") << "20" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control not a number") << "x0123" << false;
        // Twenty ones leave 8 when divided by 97; 8*100 mod 97 = 24; 98 - 24 = 74. A number this
        // long does not fit into 64 bits.
        QTest::newRow("rest of 20") << "74" + QString(20, QLatin1Char('1')) << true;
        QTest::newRow("rest of 21") << "74" + QString(21, QLatin1Char('1')) << false;
    }
    void referenceNumbersOfModel97()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(validateMod97ReferenceNumber(text), valid);
    }

    void datesOfARange_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("two dates") << "01.05.2024-31.05.2024"
                                   << "2024-05-01"
                                   << "2024-05-31";
        // A single date is both the start and the end of the range.
        QTest::newRow("one date") << "01.05.2024"
                                  << "2024-05-01"
                                  << "2024-05-01";
        QTest::newRow("blanks around") << " 01.05.2024 - 31.05.2024 "
                                       << "2024-05-01"
                                       << "2024-05-31";
    }
    void datesOfARange()
    {
        QFETCH(QString, range);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(getFromDate(range), from);
        QCOMPARE(getToDate(range), to);
    }

    void emptyRangeStartsToday()
    {
        // The day is read before and after the call, so the test also holds when midnight passes
        // in between.
        const QString before = QDate::currentDate().toString(Qt::ISODate);
        const QString from = getFromDate(QString());
        const QString after = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(from == before || from == after);
    }

    void piecesThatAreNoDatesFail()
    {
        // The dash separates the two dates, so an ISO date falls into pieces and its first one,
        // "2024", is no date.
        QVERIFY_THROWS_EXCEPTION(FormatException, getFromDate(QStringLiteral("2024-05-01")));
        QVERIFY_THROWS_EXCEPTION(FormatException, getToDate(QStringLiteral("01.05.2024-31.13.2024")));
        // An empty piece after the dash is an error. It is replaced neither by the first date nor
        // by today, unlike a wholly empty range in getFromDate.
        QVERIFY_THROWS_EXCEPTION(FormatException, getToDate(QStringLiteral("01.05.2024-")));
    }

    void truthReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("expected");
        // Just three values count as true: true itself, the number 1 and the text "1". Other
        // numbers, the text "true", null and lists are false and do not throw.
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("text 1") << QByteArray("\"1\"") << true;
        QTest::newRow("text true") << QByteArray("\"true\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("list") << QByteArray("[1]") << false;
    }
    void truthReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, expected);
        QCOMPARE(isTrue(Json::parse(json.toStdString())), expected);
    }

    void requiredFieldNeedsSomeText()
    {
        Translator::install(std::make_shared<FixedTranslator>());
        QCOMPARE(requiredField(std::nullopt), QStringLiteral("T:errorInformationRequired"));
        QCOMPARE(requiredField(QString()), QStringLiteral("T:errorInformationRequired"));
        // Absent means that there is no error. A single blank already passes, since the text is
        // not trimmed.
        QCOMPARE(requiredField(QStringLiteral(" ")), std::nullopt);
        QCOMPARE(requiredField(QStringLiteral("Ana")), std::nullopt);
        // The installed translator is shared by the whole program, so it is taken out again.
        Translator::install(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestFormatsGeneralHelpers)
#include "test_general_helpers.moc"
