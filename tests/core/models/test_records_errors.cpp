/*
 * Checks how error bodies are read into an ErrorResponse, written back as JSON and carried by
 * exceptions. There are two ways in: errorResponseFromJson is strict and throws a FormatException
 * naming the path of the fault, while fromHttpResponse falls back to the body text and the HTTP
 * status when the body is not an error object. addError then merges further entries into the model
 * state. The tests share no changing state, only the dump helper and one minimal fiscal result.
 */
#include "models/errors/error_exception.h"
#include "models/errors/error_response.h"
#include "models/errors/http_exception.h"
#include "models/errors/http_response.h"

#include <QTest>

namespace {

// Comparing the written bytes also pins the order of the keys and the nulls.
QByteArray dumped(const Json& j)
{
    return json::dump(j);
}

// Holds just a date, an empty tax list and a total. The round trip below writes every other field
// of the result as null.
const QByteArray errorsMinimalResult
    = R"({"sdcDateTime":"2024-05-01T13:45:00.000Z","taxItems":[],"totalAmount":10.0})";

} // namespace

class TestRecordsErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Read, then write: the written form is the Part's, key order and nulls included.
    void errorResponseRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // Absent keys are not left out on writing: each appears as null in its fixed place.
        QTest::newRow("message only")
            << QByteArray(R"({"message":"Bad"})")
            << QByteArray(R"({"message":"Bad","details":null,"modelState":null,"statusCode":null,"invoiceResult":null})");
        // The order of the input does not matter. The output starts with message, and inside an
        // entry property comes before errors.
        QTest::newRow("model state and status, keys in any order")
            << QByteArray(R"({"statusCode":400,"modelState":[{"errors":["2803"],"property":"buyerId"}],"message":"M","details":"D"})")
            << QByteArray(R"({"message":"M","details":"D","modelState":[{"property":"buyerId","errors":["2803"]}],"statusCode":400,"invoiceResult":null})");
        // An empty message and an empty error list are valid, and a missing property is read as
        // null. Only a missing message or errors key is refused, as the malformed rows show.
        QTest::newRow("entry without property")
            << QByteArray(R"({"message":"","modelState":[{"errors":[]}]})")
            << QByteArray(R"({"message":"","details":null,"modelState":[{"property":null,"errors":[]}],"statusCode":null,"invoiceResult":null})");
        // The fiscal result is read from invoiceResponse but written under invoiceResult, so the
        // two key names are not interchangeable.
        QTest::newRow("fiscal result written under invoiceResult")
            << QByteArray(R"({"message":"x","invoiceResponse":)" + errorsMinimalResult + "}")
            << QByteArray(R"({"message":"x","details":null,"modelState":null,"statusCode":null,"invoiceResult":{"requestedBy":null,"signedBy":null,"sdcDateTime":"2024-05-01T13:45:00.000Z","invoiceCounter":null,"invoiceCounterExtension":null,"invoiceNumber":null,"verificationUrl":null,"verificationQRCode":null,"journal":null,"totalCounter":null,"transactionTypeCounter":null,"totalAmount":10.0,"encryptedInternalData":null,"signature":null,"taxItems":[],"businessName":null,"locationName":null,"address":null,"tin":null,"district":null,"taxGroupRevision":null,"mrc":null,"messages":null,"invoiceImagePngBase64":null,"invoiceImagePdfBase64":null,"invoiceImageEscPosBase64":null,"invoiceImageCpclBase64":null,"refInvoiceResponse":null}})");
    }
    void errorResponseRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(dumped(errorResponseFromJson(input).toJson()), written);
    }

    void errorResponseRefusesMalformedBodies_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("no message") << QByteArray(R"({"details":"x"})") << "message";
        QTest::newRow("message not text") << QByteArray(R"({"message":5})") << "message";
        QTest::newRow("model state not a list") << QByteArray(R"({"message":"","modelState":{}})") << "modelState";
        // The path gives the index of the list entry, and for a wrong element also its position
        // inside errors.
        QTest::newRow("entry without errors") << QByteArray(R"({"message":"","modelState":[{"property":"a"}]})")
                                              << "modelState[0].errors";
        QTest::newRow("error code not text") << QByteArray(R"({"message":"","modelState":[{"errors":[2800]}]})")
                                             << "modelState[0].errors[0]";
        // A fault inside the nested result is reported with the outer key in front, so the path
        // leads from the root of the body.
        QTest::newRow("unreadable fiscal result") << QByteArray(R"({"message":"","invoiceResponse":{"totalAmount":1}})")
                                                  << "invoiceResponse.sdcDateTime";
        // When the body as a whole is wrong, being a list or no JSON at all, there is no key to
        // name and the path is empty.
        QTest::newRow("a list") << QByteArray("[]") << "";
        QTest::newRow("not JSON") << QByteArray("Bad gateway") << "";
    }
    void errorResponseRefusesMalformedBodies()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, path);
        // Only FormatException is caught here, so a malformed body that raised another type of
        // exception would fail the test too.
        try {
            errorResponseFromJson(input);
            QFAIL("read a malformed body");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), path);
        }
    }

    void fromHttpResponse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<qint64>>("statusCode");
        QTest::addColumn<int>("modelStateEntries"); // -1: no model state
        const QString refused = QStringLiteral("Error: Connection refused");
        // Text that is not an error object becomes the message word for word, and the status code
        // is taken from the HTTP response.
        QTest::newRow("failed call") << 500 << refused << refused << std::optional<qint64>(500) << -1;
        // Once the body reads as an error object, the HTTP status is not filled in: 400 came with
        // the response, yet statusCode stays empty.
        QTest::newRow("error object without status")
            << 400 << R"({"message":"Invalid","modelState":[{"property":"payment","errors":["2806"]}]})"
            << "Invalid" << std::optional<qint64>() << 1;
        // The body's own code, 2300, wins over the HTTP status 400.
        QTest::newRow("error object keeps its own status")
            << 400 << R"({"message":"Invalid","statusCode":2300})" << "Invalid" << std::optional<qint64>(2300) << -1;
        QTest::newRow("plain text") << 503 << "Service Unavailable" << "Service Unavailable"
                                    << std::optional<qint64>(503) << -1;
        // Valid JSON is not enough. A list, or an object without message, is treated like plain
        // text and kept unparsed in the message.
        QTest::newRow("a list") << 400 << R"([{"message":"x"}])" << R"([{"message":"x"}])"
                                << std::optional<qint64>(400) << -1;
        QTest::newRow("object without message") << 404 << R"({"error":"x"})" << R"({"error":"x"})"
                                                << std::optional<qint64>(404) << -1;
        QTest::newRow("empty body") << 502 << "" << "" << std::optional<qint64>(502) << -1;
        QTest::newRow("Cyrillic text") << 500 << "Грешка" << "Грешка" << std::optional<qint64>(500) << -1;
    }
    void fromHttpResponse()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(std::optional<qint64>, statusCode);
        QFETCH(int, modelStateEntries);
        const ErrorResponse e = ErrorResponse::fromHttpResponse(HttpResponse::fromText(status, body));
        QCOMPARE(e.message, message);
        QCOMPARE(e.statusCode, statusCode);
        // -1 stands for no model state at all, which keeps it apart from an empty list with size
        // 0.
        QCOMPARE(e.modelState ? int(e.modelState->size()) : -1, modelStateEntries);
        if (modelStateEntries < 0) {
            QVERIFY(!e.details);
            QVERIFY(!e.invoiceResponse);
        }
    }

    void fromHttpResponseReadsRawBodiesAsText()
    {
        const ErrorResponse e = ErrorResponse::fromHttpResponse(HttpResponse::fromBytes(400, R"({"message":"raw"})"));
        QCOMPARE(e.message, QStringLiteral("raw"));
    }

    void addErrorMergesByProperty()
    {
        ErrorResponse e;
        // The list has to exist, even if empty, before errors can be added; without it addError
        // does nothing, as the next test shows.
        e.modelState = QList<ModelState> {};
        // Entries with the same property are merged where the first one stands, and codes are
        // appended without removing duplicates: buyerId gets 2803, then 2805 and 2803 again. A
        // missing property counts as a property of its own, so 2800 and 2801 end up together.
        e.addError({ QStringLiteral("buyerId"), { QStringLiteral("2803") } })
            .addError({ std::nullopt, { QStringLiteral("2800") } })
            .addError({ QStringLiteral("buyerId"), { QStringLiteral("2805"), QStringLiteral("2803") } })
            .addError({ std::nullopt, { QStringLiteral("2801") } })
            .addError({ QStringLiteral("payment"), { QStringLiteral("2806") } });
        QCOMPARE(dumped(json::list(e.modelState)),
            QByteArray(R"([{"property":"buyerId","errors":["2803","2805","2803"]},)"
                       R"({"property":null,"errors":["2800","2801"]},)"
                       R"({"property":"payment","errors":["2806"]}])"));
    }

    void addErrorWithoutModelStateChangesNothing()
    {
        ErrorResponse e;
        e.message = QStringLiteral("m");
        e.addError({ QStringLiteral("buyerId"), { QStringLiteral("2803") } });
        QVERIFY(!e.modelState);
    }

    void errorExceptionTextIsTheMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << QStringLiteral("Рачун није исправан");
        QTest::newRow("empty") << QString();
    }
    void errorExceptionTextIsTheMessage()
    {
        QFETCH(QString, message);
        ErrorResponse e;
        e.message = message;
        // Set so that the catch block can tell that the exception carries the whole response and
        // not just its message.
        e.statusCode = 400;
        try {
            // Caught below as std::exception, the way general handlers see it: what() must give
            // the message as UTF-8, so Cyrillic text survives, and the cast then recovers the full
            // type.
            throw ErrorException(e);
        } catch (const std::exception& ex) {
            QCOMPARE(QString::fromUtf8(ex.what()), message);
            const auto* err = dynamic_cast<const ErrorException*>(&ex);
            QVERIFY(err);
            QCOMPARE(err->toString(), message);
            QCOMPARE(err->errorResponse().statusCode, std::optional<qint64>(400));
        }
    }

    void httpResponseToJson_data()
    {
        QTest::addColumn<HttpResponse>("response");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("text") << HttpResponse::fromText(408, QStringLiteral("Error: timeout"))
                              << QByteArray(R"({"status":408,"data":"Error: timeout"})");
        // Raw bytes are written as a list of unsigned numbers, so 0xFF is 255 and not -1. Text
        // bodies are written as a string instead.
        QTest::newRow("raw bytes") << HttpResponse::fromBytes(200, QByteArray("\x01\xff", 2))
                                   << QByteArray(R"({"status":200,"data":[1,255]})");
    }
    void httpResponseToJson()
    {
        QFETCH(HttpResponse, response);
        QFETCH(QByteArray, written);
        QCOMPARE(dumped(response.toJson()), written);
    }

    void httpExceptionCarriesTheResponse()
    {
        try {
            // The status and the text must both be readable from the caught exception, since a
            // handler has nothing else to go by.
            throw HttpException(HttpResponse::fromText(401, QStringLiteral("Unauthorized")));
        } catch (const HttpException& e) {
            QCOMPARE(e.response().status, 401);
            QCOMPARE(e.response().text(), QStringLiteral("Unauthorized"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsErrors)
#include "test_records_errors.moc"
