// The simulator's status channel at "/api/messaging": requests and their answers, pushed frames,
// spontaneous status changes and dropping the connection.
#include "support/sim_harness.h"
#include "sim_http.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QWebSocket>
#include <QStandardPaths>
#include <QTest>

using mwsim::Json;

namespace {
// A connected test client that keeps every frame it receives.
class WsProbe
{
public:
    // Blocks until the connection is up or 15 seconds have passed, and leaves the outcome in "ok",
    // which a test must check first. The handler is attached before open(), so no early frame is
    // missed.
    explicit WsProbe(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        // Text that is not JSON is kept too, as a discarded value, so positions in "frames" match
        // the order of arrival.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) { frames.append(mwsim::js::parse(text.toUtf8())); });
        QNetworkRequest request(url);
        for (const auto& [name, value] : headers) request.setRawHeader(name, value);
        // The spy must exist before open() is called, or it could miss the signal it waits for.
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(request);
        ok = connected.wait(15000);
    }
    void send(const char* text) { socket.sendTextMessage(QString::fromUtf8(text)); }
    // Lists the frame types in order of arrival, so comparing the whole list checks the order and
    // also that nothing extra came.
    QStringList types() const
    {
        QStringList out;
        for (const Json& frame : frames) out << mwsim::js::str(frame, "type");
        return out;
    }
    // Searches from the newest frame back and gives null when none of that type has come, which
    // lets a QTRY_ check poll before the frame arrives. A matching frame must have "data", as
    // indexing a const JSON object by a missing key is undefined.
    Json last(const QString& type) const
    {
        for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
            if (mwsim::js::str(*it, "type") == type) return (*it)["data"];
        }
        return nullptr;
    }

    QWebSocket socket;
    QList<Json> frames;
    bool ok = false;
};
} // namespace

// Each test opens its own probe against one shared simulator and watches the frames that arrive.
// Frames come in through the event loop, so the checks use QTRY_ macros, which keep it running
// until the value fits or time is up.
class SimWebSocketTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_sim.isRunning(), qPrintable(m_sim.error()));
    }
    // Resetting also matters for the counts: requestsGetTheirOwnAnswers() expects exactly the
    // frames of its own row.
    void init() { m_sim.reset(); }

    void getAllPushesEverySevenValues()
    {
        WsProbe probe(m_sim.webSocketUrl());
        QVERIFY(probe.ok);
        probe.send(R"({"type":"Request","data":"GetAll"})");
        // Waits for the number first; the list compared next then fixes the order of the seven.
        QTRY_COMPARE(probe.frames.size(), 7);
        QCOMPARE(probe.types(), QStringList({"AlertsUpdate", "EFakturaUpdate", "AmountSumUpdate", "TaxCoreQueueSizeUpdate",
                                             "FisQueueSizeUpdate", "StatusUpdate", "VpfrModeEnabled"}));
        QVERIFY(probe.last("AlertsUpdate")["warnings"].is_array());
        QCOMPARE(probe.last("EFakturaUpdate")["purchaseInvoicesUnreadCount"], Json(2));
        // Amounts and queue sizes travel as texts.
        QVERIFY(probe.last("AmountSumUpdate").is_string());
        QCOMPARE(probe.last("TaxCoreQueueSizeUpdate"), Json("0"));
        QCOMPARE(probe.last("StatusUpdate"), Json("Running"));
        QCOMPARE(probe.last("VpfrModeEnabled"), Json(false));
    }

    // A row may expect more than one frame: the queue request is answered by two, in this order.
    void requestsGetTheirOwnAnswers_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("alerts") << QByteArray(R"({"type":"Request","data":"GetAlerts"})") << QStringList{"AlertsUpdate"};
        QTest::newRow("queues") << QByteArray(R"({"type":"Request","data":"GetEfiQueueSize"})")
                                << QStringList{"TaxCoreQueueSizeUpdate", "FisQueueSizeUpdate"};
        QTest::newRow("e-invoices") << QByteArray(R"({"type":"Request","data":"GetEFakturaUpdate"})") << QStringList{"EFakturaUpdate"};
    }
    void requestsGetTheirOwnAnswers()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, types);
        WsProbe probe(m_sim.webSocketUrl());
        QVERIFY(probe.ok);
        probe.send(request.constData());
        QTRY_COMPARE(probe.types(), types);
        // A ping and a log line get no answer, but are heard.
        probe.send(R"({"type":"Request","data":"Ping"})");
        probe.send(R"({"type":"Log","data":{"level":"Info","message":"Артикал измењен"}})");
        // The probe gets nothing back to wait for, so the wait is on the simulator's side: the
        // row's request, the ping and the log line make three.
        QTRY_COMPARE(m_sim.webSocketFramesReceived().size(), 3);
        QCOMPARE(m_sim.webSocketFramesReceived().last(), QStringLiteral(R"({"type":"Log","data":{"level":"Info","message":"Артикал измењен"}})"));
        QCOMPARE(probe.types(), types);
    }

    void pushesAnyFrame()
    {
        WsProbe probe(m_sim.webSocketUrl());
        QVERIFY(probe.ok);
        // An open socket on the client's side does not yet mean the simulator has registered it,
        // and a frame pushed before that would not reach this probe.
        QTRY_COMPARE(m_sim.webSocketClients(), 1);
        m_sim.pushFrame(QStringLiteral("AmountSumUpdate"), Json(12345.67));   // a number, as a faulty peer would
        m_sim.pushText(QStringLiteral("not json"));
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("ws/push"), R"({"type":"TaxCoreQueueSizeUpdate","data":"12"})", {}, 5000).status, 200);
        QTRY_COMPARE(probe.frames.size(), 3);
        QCOMPARE(probe.frames[0]["data"], Json(12345.67));
        // The text that could not be parsed keeps its place between the two valid frames.
        QVERIFY(probe.frames[1].is_discarded());
        QCOMPARE(probe.frames[2]["data"], Json("12"));
    }

    // The probe sends nothing here: each frame is caused by a change made elsewhere, through the
    // harness, the service or the control address.
    void pushesStatusChanges()
    {
        WsProbe probe(m_sim.webSocketUrl());
        QVERIFY(probe.ok);
        QTRY_COMPARE(m_sim.webSocketClients(), 1);
        QVERIFY(m_sim.setModes(Json{{"pinRequired", true}}));
        QTRY_COMPARE(probe.last("StatusUpdate"), Json("PinRequired"));
        // The reply is not looked at, because the push back to "Running" already shows that the
        // PIN was taken.
        SimHttp(m_sim.baseUrl()).post("pin/internal", Json{{"pin", "1234"}});
        QTRY_COMPARE(probe.last("StatusUpdate"), Json("Running"));
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("status"), R"({"alerts":{"criticals":["c1"],"warnings":[],"informations":["i1","i2"]}})", {}, 5000).status, 200);
        // Until the frame arrives last() gives null, and looking up a key in that temporary null
        // yields another null of size 0, so the check simply tries again.
        QTRY_COMPARE(probe.last("AlertsUpdate")["informations"].size(), size_t(2));
        SimHttp(m_sim.baseUrl()).postRaw("efaktura/purchase-invoice/markAsRead", "null");
        QTRY_COMPARE(probe.last("EFakturaUpdate")["purchaseInvoicesUnreadCount"], Json(0));
    }

    void dropClosesTheConnection()
    {
        WsProbe probe(m_sim.webSocketUrl());
        QVERIFY(probe.ok);
        QTRY_COMPARE(m_sim.webSocketClients(), 1);
        // Set up before the drop is requested, so the signal cannot slip by. The end is then
        // checked on both sides: the client's signal and the simulator's client count.
        QSignalSpy disconnected(&probe.socket, &QWebSocket::disconnected);
        QCOMPARE(SimHttp::send("POST", m_sim.controlUrl("ws/drop"), {}, {}, 5000).status, 200);
        QTRY_COMPARE(disconnected.count(), 1);
        QTRY_COMPARE(m_sim.webSocketClients(), 0);
        // The client may come back at once.
        WsProbe again(m_sim.webSocketUrl());
        QVERIFY(again.ok);
    }

    void plainGetOfTheChannelIsRefused()
    {
        // 426 is HTTP's "Upgrade Required": the address exists but a GET without the WebSocket
        // handshake gets no channel.
        QCOMPARE(SimHttp(m_sim.baseUrl()).get("messaging?s=null").status, 426);
    }

    void channelAcceptsClientsWithOrWithoutCredentials()
    {
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.serialNumber = QStringLiteral("SN-1");
        options.apiKey = QStringLiteral("k");
        // A second simulator running beside m_sim, so the probes must take their address from it.
        // It is declared before them and therefore outlives them.
        SimHarness secured(options);
        WsProbe bare(secured.webSocketUrl());
        QVERIFY(bare.ok);
        // The header values repeat the serial number and key set in the options, while the probe
        // before it sent neither and connected as well.
        WsProbe withHeaders(secured.webSocketUrl(), {{"X-Malvo-SerialNumber", "SN-1"}, {"Authorization", "Bearer k"}});
        QVERIFY(withHeaders.ok);
    }

private:
    SimHarness m_sim;
};

QTEST_MAIN(SimWebSocketTest)
#include "test_sim_websocket.moc"
