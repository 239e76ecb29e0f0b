// The payment-gateway, card-terminal and backup endpoints against the simulator: the gateway's
// answers are read whatever their status, the IPS modes are asked once they are known, and the
// backups name their files.
#include "../endpoints/endpoint_fixture.h"
#include "support/await_task.h"

#include "models/errors/error_exception.h"

using namespace endpoint_test;

class TestEndpointsEinvGateway : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    // Two states have to go before each test and each data row: the simulator's, and the IPS modes
    // that PosMwUtils remembers by itself. With remembered modes, a later row of ipsModes would
    // get the answer of an earlier one and count no request.
    void init()
    {
        m_sim.reset();
        PosMwUtils::resetCachedIpsStatus();
    }
    // Puts back the length of a "second" that the time-out check shortens to 2 ms, also when that
    // test fails halfway.
    void cleanup() { HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000)); }

    // ---- Payment gateway ---------------------------------------------------------------------------

    void paymentSendsAmountAndIpsData()
    {
        // The first argument decides the kind of payment: the text of a code already scanned from
        // the buyer, or nothing, in which case the answer brings a code to show.
        const LumoResult shown = awaitTask(PosMwUtils::lumoPayment(QStringLiteral("K:PR|V:01|C:1"), 250.5));
        QVERIFY(shown.success);
        QVERIFY(!shown.ipsQrCodeBase64.has_value()); // the buyer's code was scanned: no code to show
        QCOMPARE(shown.transactionPublic->amount, std::optional<double>(250.5));
        QCOMPARE(m_sim.journal(QStringLiteral("lumo/payment")).constLast().body,
            QByteArray(R"({"amount":250.5,"ipsPokaziData":"K:PR|V:01|C:1"})"));

        const LumoResult scanned = awaitTask(PosMwUtils::lumoPayment(std::nullopt, 100));
        QVERIFY(scanned.success);
        QVERIFY(scanned.ipsQrCodeBase64.has_value()); // the code the buyer scans
        // Both details are part of the body: a whole amount still goes out as 100.0, and missing
        // IPS data is sent as an explicit null instead of being left out.
        QCOMPARE(m_sim.journal(QStringLiteral("lumo/payment")).constLast().body, QByteArray(R"({"amount":100.0,"ipsPokaziData":null})"));

        // The cancellation needs the id of a payment that exists, so it uses the one just made.
        const QString id = scanned.transactionPublic->id.value();
        const LumoResult cancelled = awaitTask(PosMwUtils::lumoCancel(id));
        QVERIFY(cancelled.success);
        QCOMPARE(cancelled.transactionPublic->status, std::optional<QString>(QStringLiteral("Cancelled")));
        QCOMPARE(m_sim.journal(QStringLiteral("lumo/cancel/") + id).size(), qsizetype(1));
    }

    void gatewayFailuresAreReadFromTheRecord()
    {
        // An amount of 0 is answered with status 400, yet nothing is thrown: the result has
        // success false and carries the status and message in its errorResponse.
        const LumoResult refused = awaitTask(PosMwUtils::lumoPayment(std::nullopt, 0));
        QCOMPARE(refused.success, false);
        QCOMPARE(refused.errorResponse->status, std::optional<qint64>(400));
        QCOMPARE(refused.errorResponse->message, std::optional<QString>(QStringLiteral("The amount must be a positive number")));

        // The slash belongs to the id, and the answer is still the one for an unknown transaction.
        const LumoResult unknown = awaitTask(PosMwUtils::lumoCancel(QStringLiteral("no/such")));
        QCOMPARE(unknown.success, false);
        QCOMPARE(unknown.errorResponse->message, std::optional<QString>(QStringLiteral("Unknown transaction")));

        // A time-out's own body has no "success": a failed payment, not an exception.
        HttpUtils::setTimeoutSecond(std::chrono::milliseconds(2));
        // 500 ms are 250 of the shortened seconds, longer than the payment waits.
        m_sim.delay(QStringLiteral("lumo/payment"), 500);
        const LumoResult late = awaitTask(PosMwUtils::lumoPayment(std::nullopt, 10));
        QCOMPARE(late.success, false);
        // success can be false without an errorResponse, so callers must check that it is there
        // before reading it.
        QCOMPARE(late.errorResponse.has_value(), false);

        // A body that is not JSON is the case that does throw, because no result can be read from
        // it.
        m_sim.failNextWithText(QStringLiteral("lumo/status/ips"), 500, QStringLiteral("Error: refused"));
        QVERIFY_THROWS_EXCEPTION(FormatException, awaitTask(PosMwUtils::lumoIpsStatus()));
    }

    void ipsModes_data()
    {
        // The expected values come in the order pokazi, skeniraj, while the answers below name
        // skeniraj first; keep them apart when adding a row.
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("pokazi");
        QTest::addColumn<bool>("skeniraj");
        QTest::addColumn<int>("requests"); // after four checks

        const auto status = [](Json modes) { return Json { { "success", true }, { "ipsStatus", std::move(modes) } }; };
        QTest::newRow("both allowed, asked once")
            << status(Json { { "allowIpsSkeniraj", true }, { "allowIpsPokazi", true } }) << true << true << 1;
        // Only an explicit false forbids a mode. One answer settles both modes, so the four checks
        // still make a single request.
        QTest::newRow("show refused") << status(Json { { "allowIpsSkeniraj", true }, { "allowIpsPokazi", false } })
                                      << false << true << 1;
        QTest::newRow("absent mode allowed") << status(Json { { "allowIpsSkeniraj", false } }) << true << false << 1;
        // Without "ipsStatus" there is nothing to remember: both modes count as allowed for the
        // moment, and each of the four checks asks again.
        QTest::newRow("no modes: allowed, asked again") << Json { { "success", false } } << true << true << 4;
    }
    void ipsModes()
    {
        QFETCH(Json, answer);
        QFETCH(bool, pokazi);
        QFETCH(bool, skeniraj);
        QFETCH(int, requests);
        // The prepared answer is served up to four times, enough for the row in which every check
        // makes a request.
        m_sim.failNext(QStringLiteral("lumo/status/ips"), 200, answer, 4);
        // Two rounds of two checks give the four that the request count refers to. The second
        // round shows that a remembered mode gives the same result.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(awaitTask(PosMwUtils::isLumoIpsPokaziAllowed()), pokazi);
            QCOMPARE(awaitTask(PosMwUtils::isLumoIpsSkenirajAllowed()), skeniraj);
        }
        QCOMPARE(m_sim.journal(QStringLiteral("lumo/status/ips")).size(), qsizetype(requests));
    }

    void cardTerminalCancelAnswersTrueOrFalse()
    {
        QCOMPARE(awaitTask(PosMwUtils::cancelInvoice()), true);
        // The call goes to the card terminal's address, and a failure there is reported as false,
        // without its message.
        m_sim.failNext(QStringLiteral("eftpos/cancel"), 500, Json { { "message", "No terminal" } });
        QCOMPARE(awaitTask(PosMwUtils::cancelInvoice()), false);
    }

    // ---- Backups ------------------------------------------------------------------------------------

    void localBackupNamesItsFile()
    {
        const QString path = QStringLiteral("C:/Backups/esir.bak");
        // Success is reported by the file name, which for a local backup is the path given.
        QCOMPARE(awaitTask(PosMwUtils::backupData(false, path)), std::optional<QString>(path));
        QCOMPARE(m_sim.journal(QStringLiteral("device/backup")).constFirst().body,
            QByteArray(R"({"cloud":false,"filename":"C:/Backups/esir.bak","overwrite":true})"));
        // Written again over the same file.
        QCOMPARE(awaitTask(PosMwUtils::backupData(false, path)), std::optional<QString>(path));

        // Restoring works because the same path was backed up above. A path without a backup gives
        // false below.
        QCOMPARE(awaitTask(PosMwUtils::restoreData(false, path)), true);
        QCOMPARE(m_sim.journal(QStringLiteral("device/restore")).constFirst().body,
            QByteArray(R"({"cloud":false,"filename":"C:/Backups/esir.bak"})"));
        QCOMPARE(awaitTask(PosMwUtils::restoreData(false, QStringLiteral("C:/none.bak"))), false);

        m_sim.failNext(QStringLiteral("device/backup"), 500, Json { { "message", "Disk full" } });
        // A failed backup gives an absent name, where a failed restore gives false.
        QCOMPARE(awaitTask(PosMwUtils::backupData(false, path)), std::optional<QString>());
    }

    void cloudBackupIsListedAndRestored()
    {
        // No name is passed for a cloud backup, and null goes out in its place. The name in the
        // answer is the one needed to find the file in the list and to restore it.
        const std::optional<QString> name = awaitTask(PosMwUtils::backupData(true, std::nullopt));
        QVERIFY(name.has_value());
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("device/backup")).constFirst()),
            Json::parse(R"({"cloud":true,"filename":null,"overwrite":true})"));

        const QList<CloudFileInfo> files = awaitTask(PosMwUtils::getCloudFilesList());
        QCOMPARE(files.size(), qsizetype(1));
        QCOMPARE(files.constFirst().name, name);
        // A missing size counts as 0 and so fails the check as well.
        QVERIFY(files.constFirst().size.value_or(0) > 0);
        QVERIFY(files.constFirst().createdAt.has_value());
        QCOMPARE(awaitTask(PosMwUtils::restoreData(true, *name)), true);

        // The list has no value that means failure, since an empty one just says there are no
        // files, so this call throws.
        m_sim.failNext(QStringLiteral("device/backup/cloud"), 503, Json { { "message", "Cloud unreachable" } });
        try {
            awaitTask(PosMwUtils::getCloudFilesList());
            QFAIL("no exception");
        } catch (const ErrorException& e) {
            QCOMPARE(e.toString(), QStringLiteral("Cloud unreachable"));
        }
    }
};

QTEST_GUILESS_MAIN(TestEndpointsEinvGateway)
#include "test_endpoints_einv_gateway.moc"
