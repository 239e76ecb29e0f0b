// The device, diagnostics and settings-map endpoints against the simulator: addresses, bodies,
// results and the failure style of each.
#include "endpoint_fixture.h"

#include "models/errors/error_exception.h"
#include "models/errors/http_exception.h"

#include <stdexcept>

using namespace endpoint_test;

// Each test prepares the simulator, calls one or more PosMwUtils functions and checks both the
// result and the request that arrived. Failures come in several styles: some calls throw, some
// return an error record, and others give false or an empty optional. The tests pin down which
// call does which, since callers depend on it.
class TestEndpointsDevice : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here stops the whole suite, as no test can run without the simulator.
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    void init()
    {
        m_sim.reset();
        // The kept status lives outside the fixture, so resetting the simulator alone would let
        // one test's camera answer reach the next.
        PosMwUtils::resetCachedStatus();
    }

    // ---- Device status ---------------------------------------------------------------------

    void statusMapIsReadWithTheSlash()
    {
        // The modes use the names printerStatus and printerDescription, while the answer nests
        // them as status and description under one key.
        QVERIFY(m_sim.setModes(Json { { "printerStatus", 3 }, { "printerDescription", "Paper" } }));
        const Json status = await(PosMwUtils::getStatus());
        QCOMPARE(status["printerStatus"], Json::parse("{\"status\":3,\"description\":\"Paper\"}"));
        QCOMPARE(m_sim.journal(QStringLiteral("device/")).size(), qsizetype(1));
    }

    void statusDecodesWhateverArrives()
    {
        // The status code is ignored: a 503 with a JSON body is returned as if it were the status,
        // and only text that is not JSON throws.
        m_sim.failNext(QStringLiteral("device/"), 503, Json { { "message", "Busy" } });
        QCOMPARE(await(PosMwUtils::getStatus()), Json::parse("{\"message\":\"Busy\"}"));
        m_sim.failNextWithText(QStringLiteral("device/"), 503, QStringLiteral("Busy"));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::getStatus()));
    }

    void cameraIsAskedOnceASuccessCame()
    {
        // Four calls make three requests: the text failure throws, the JSON failure gives false,
        // the success gives true, and the last call is answered from the kept success.
        m_sim.failNextWithText(QStringLiteral("device/"), 500, QStringLiteral("down"));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::hasCamera()));
        m_sim.failNext(QStringLiteral("device/"), 500, Json { { "message", "down" } });
        QCOMPARE(await(PosMwUtils::hasCamera()), false); // a failure is not kept
        m_sim.failNext(QStringLiteral("device/"), 200, Json { { "hasCamera", true } });
        QCOMPARE(await(PosMwUtils::hasCamera()), true);
        QCOMPARE(await(PosMwUtils::hasCamera()), true);
        QCOMPARE(m_sim.journal(QStringLiteral("device/")).size(), qsizetype(3));
    }

    // ---- Device record, data and token -----------------------------------------------------------

    void deviceFailureAsksForARetry()
    {
        QVERIFY(await(PosMwUtils::getDevice()).is_object());
        m_sim.failNext(QStringLiteral("device"), 503, Json { { "message", "Starting" } });
        // Capturing starts just before the failing call, so the line it logs is caught.
        LogCapture log({ QStringLiteral("esir.http") });
        try {
            await(PosMwUtils::getDevice());
            // Reached only when nothing was thrown; without it a call that wrongly succeeds would
            // pass the test.
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Error, retry!"));
        }
        // The log line joins the full address, two spaces, the status code and the body, so the
        // cause stays readable although the exception has only a general text.
        QVERIFY(log.messages().contains(
            QStringLiteral("Status:") + m_sim.baseUrl() + QStringLiteral("device  503 {\"message\":\"Starting\"}")));
    }

    void debugInfoFailureAsksForARetry()
    {
        QVERIFY(await(PosMwUtils::getDebugInfo()).contains("syncQueueSize"));
        // Unlike the status call, this one looks at the status code: a plain text failure gives a
        // runtime_error and the text goes to the log.
        m_sim.failNextWithText(QStringLiteral("debug/info"), 500, QStringLiteral("oops"));
        LogCapture log({ QStringLiteral("esir.http") });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(PosMwUtils::getDebugInfo()));
        QVERIFY(log.messages().contains(QStringLiteral("Status:") + m_sim.baseUrl() + QStringLiteral("debug/info  500 oops")));
    }

    void deviceDataNeedsExactly200()
    {
        const std::optional<DeviceData> data = await(PosMwUtils::getDeviceData());
        QVERIFY(data.has_value());
        QVERIFY(data->companyName.has_value());
        // The body would be usable, but a 201 gives an empty optional: success here means 200, not
        // just any 2xx code.
        m_sim.failNext(QStringLiteral("device/data"), 201, Json { { "deviceName", "Kasa 1" } });
        QCOMPARE(await(PosMwUtils::getDeviceData()).has_value(), false);
    }

    void tokenFailureCarriesTheWholeAnswer()
    {
        // Passing true adds forceFetch=true to the address; the default sends no query at all. The
        // journal by now holds both requests, so constLast() picks the newer one.
        QVERIFY(await(PosMwUtils::getDeviceToken(true)).profile.companyName.has_value());
        QCOMPARE(m_sim.journal(QStringLiteral("device/token")).constLast().query, QStringLiteral("forceFetch=true"));
        QVERIFY(await(PosMwUtils::getDeviceToken()).profile.companyName.has_value());
        QCOMPARE(m_sim.journal(QStringLiteral("device/token")).constLast().query, QString());

        QVERIFY(m_sim.setModes(Json { { "tokenStatus", 409 } }));
        try {
            await(PosMwUtils::getDeviceToken());
            QFAIL("no exception");
        } catch (const HttpException& e) {
            // The exception keeps the status and text of the answer, so a caller can tell a
            // refused registration from other failures.
            QCOMPARE(e.response().status, 409);
            QVERIFY(e.response().text().contains(QStringLiteral("Device registration failed")));
        }
    }

    // ---- Drawer, printing, certificate -------------------------------------------------------

    void drawerAnswersTrueOrFalse()
    {
        QCOMPARE(await(PosMwUtils::getOpenDrawer()), true);
        // A failure becomes false rather than an exception, so its message does not reach the
        // caller.
        m_sim.failNext(QStringLiteral("device/drawer/open"), 500, Json { { "message", "No drawer" } });
        QCOMPARE(await(PosMwUtils::getOpenDrawer()), false);
    }

    void printImageThrowsTheErrorRecord()
    {
        QCOMPARE(await(PosMwUtils::printImage(QStringLiteral("iVBORw0KGgo="))), true);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("device/print"), request);
        // The image text is passed on unchanged as the single key of the body.
        QCOMPARE(request.body, QByteArray("{\"imagePngBase64\":\"iVBORw0KGgo=\"}"));

        // The printer mode makes the same call fail, and the printer's description becomes the
        // text of the exception.
        QVERIFY(m_sim.setModes(Json { { "printerStatus", 2 }, { "printerDescription", "Cover open" } }));
        try {
            await(PosMwUtils::printImage(QStringLiteral("iVBORw0KGgo=")));
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Cover open"));
        }
    }

    void certificateOrItsError()
    {
        // The result holds either the certificate or an error record, so std::get is used only for
        // the side that is expected; the wrong side would throw.
        const OrError<Json> certificate = await(PosMwUtils::getCertificate());
        QVERIFY(!isError(certificate));
        QVERIFY(json::valueText(std::get<Json>(certificate)["tin"]).startsWith(QStringLiteral("RS")));
        // A 404 with a JSON body is returned as a record, not thrown.
        m_sim.failNext(QStringLiteral("certificate"), 404, Json { { "message", "No certificate" }, { "statusCode", 404 } });
        const OrError<Json> missing = await(PosMwUtils::getCertificate());
        QCOMPARE(std::get<ErrorResponse>(missing).message, QStringLiteral("No certificate"));
    }

    // ---- Settings map -----------------------------------------------------------------------

    void settingsWritersSendTheirBodies_data()
    {
        // The number selects the setter in the switch below, as the three take different arguments
        // and cannot share a column.
        QTest::addColumn<int>("writer");
        QTest::addColumn<QByteArray>("body");
        // The keys must arrive in the order given; sorted by name, posName would come first.
        QTest::newRow("map as given") << 0 << QByteArray("{\"vpfrEnabled\":false,\"posName\":\"Kasa 2\"}");
        QTest::newRow("fiscal processor address") << 1 << QByteArray("{\"lpfrUrl\":\"http://10.0.0.5:7555/\"}");
        // The letter Š is expected as plain UTF-8, not as an escape sequence.
        QTest::newRow("point-of-sale name") << 2 << QByteArray("{\"posName\":\"Šank\"}");
    }
    void settingsWritersSendTheirBodies()
    {
        QFETCH(int, writer);
        QFETCH(QByteArray, body);
        // Starts as false, so the check after the switch passes only if the setter really answered
        // true.
        OrError<bool> answer = false;
        switch (writer) {
        case 0:
            answer = await(PosMwUtils::setSettingsFromMap(Json { { "vpfrEnabled", false }, { "posName", "Kasa 2" } }));
            break;
        case 1:
            answer = await(PosMwUtils::setLpfrUrl(QStringLiteral("http://10.0.0.5:7555/")));
            break;
        default:
            answer = await(PosMwUtils::setPosName(QStringLiteral("Šank")));
        }
        QCOMPARE(std::get<bool>(answer), true);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("settings"), request);
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.body, body);
    }

    void settingsFailuresAreErrorRecords()
    {
        QVERIFY(std::get<Json>(await(PosMwUtils::getSettings())).is_object());
        // The 2 makes the failure last for two requests: the read and the write that follow.
        m_sim.failNext(QStringLiteral("settings"), 500, Json { { "message", "Locked" } }, 2);
        QCOMPARE(std::get<ErrorResponse>(await(PosMwUtils::getSettings())).message, QStringLiteral("Locked"));
        QCOMPARE(std::get<ErrorResponse>(await(PosMwUtils::setPosName(QStringLiteral("x")))).message, QStringLiteral("Locked"));
        // The result type has room for an error, yet a body that is not JSON still throws, because
        // no record can be read from it.
        m_sim.failNextWithText(QStringLiteral("settings"), 500, QStringLiteral("Locked"));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::getSettings()));
    }

    void printSettingsGoThereAndBack()
    {
        DeviceData data;
        data.headerImage = QStringLiteral("aGVhZA==");
        data.headerText = QStringLiteral("Продавница Мала\nБеоград");
        // An empty footer text is set on purpose: it is written as an empty list and must read
        // back as empty text, not as a missing value.
        data.footerText = QString();
        data.receiptDiscountText = QStringLiteral("Попуст");
        QCOMPARE(std::get<bool>(await(PosMwUtils::setSettings(data))), true);
        mwsim::JournalEntry request;
        ENDPOINT_ONE_REQUEST(m_sim, QStringLiteral("settings"), request);
        // The header text is split at its line break into two lines. The footer image, never set,
        // is written as empty text, but the unset memorandum image is written as null.
        QCOMPARE(QString::fromUtf8(request.body),
            QStringLiteral("{\"receiptHeaderImage\":\"aGVhZA==\",\"receiptHeaderTextLines\":[\"Продавница Мала\",\"Београд\"],"
                           "\"receiptFooterImage\":\"\",\"receiptFooterTextLines\":[],\"receiptDiscountText\":\"Попуст\","
                           "\"invoiceMemorandumImageBase64\":null}"));

        const DeviceData read = std::get<DeviceData>(await(PosMwUtils::getPrintSettings()));
        QCOMPARE(read.headerImage, data.headerImage);
        // Reading joins the two lines again with a line break, so the text survives the round trip
        // unchanged.
        QCOMPARE(read.headerText, data.headerText);
        QCOMPARE(read.footerText, std::optional<QString>(QString()));
        QCOMPARE(read.receiptDiscountText, data.receiptDiscountText);
        QCOMPARE(read.memoImage, std::nullopt);
    }

    void printSettingsFromTheMap()
    {
        const DeviceData read = PosMwUtils::printSettingsFrom(Json::parse(
            "{\"posName\":\"Kasa\",\"receiptFooterTextLines\":[\"a\",\"b\"],\"invoiceMemorandumImageBase64\":\"bWVtbw==\"}"));
        QCOMPARE(read.footerText, std::optional<QString>(QStringLiteral("a\nb")));
        QCOMPARE(read.memoImage, std::optional<QString>(QStringLiteral("bWVtbw==")));
        // A key that is missing from the map stays unset, unlike an empty list, which gives empty
        // text.
        QCOMPARE(read.headerText, std::nullopt);
        // Lines must be text; the number 1 in the list is rejected, not converted.
        QVERIFY_THROWS_EXCEPTION(FormatException,
            PosMwUtils::printSettingsFrom(Json::parse("{\"receiptHeaderTextLines\":[1]}")));
    }

    void noPrintSettingsWriteEmptyValues()
    {
        // With no settings at all the body still has every key, the same six that a filled record
        // writes.
        QCOMPARE(QString::fromUtf8(json::dump(PosMwUtils::printSettingsBody(std::nullopt))),
            QStringLiteral("{\"receiptHeaderImage\":\"\",\"receiptHeaderTextLines\":[],\"receiptFooterImage\":\"\","
                           "\"receiptFooterTextLines\":[],\"receiptDiscountText\":\"\",\"invoiceMemorandumImageBase64\":null}"));
    }
};

// Runs the suite with an event loop but no GUI. The include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEndpointsDevice)
#include "test_endpoints_device.moc"
