// The status channel: its address, one connection for any number of callers, "GetAll" on open, the
// keep-alive ping, every pushed frame with its data kinds, and the reconnection delays.
#include "endpoint_fixture.h"

#include "utils/ws_utils.h"

#include <QSignalSpy>

using namespace endpoint_test;
using namespace std::chrono_literals;

namespace {

// The expected waits and their tolerance are both computed from this value, so changing it moves
// them together.
constexpr auto kStep = 400ms; // long enough that a busy machine keeps the steps apart
const QString kRefused = QStringLiteral("http://127.0.0.1:1/api/"); // nothing listens there

// The value of one status field as JSON, by its name.
Json field(const WsStatusValues& v, const QString& name)
{
    if (name == QLatin1String("warningsCount")) return v.warningsCount;
    if (name == QLatin1String("criticalsCount")) return v.criticalsCount;
    if (name == QLatin1String("informationsCount")) return v.informationsCount;
    if (name == QLatin1String("purchaseInvoicesUnreadCount")) return v.purchaseInvoicesUnreadCount;
    if (name == QLatin1String("secureElementAmountSum")) return v.secureElementAmountSum;
    if (name == QLatin1String("taxCoreQueueSize")) return v.taxCoreQueueSize;
    if (name == QLatin1String("syncQueueSize")) return v.syncQueueSize;
    if (name == QLatin1String("lpfrState")) return v.lpfrState;
    // An unset mode becomes JSON null, which keeps "never received" apart from false.
    if (name == QLatin1String("vpfrModeEnabled")) return v.vpfrModeEnabled ? Json(*v.vpfrModeEnabled) : Json();
    // Any name not listed above ends here, so a misspelt name in a data row is compared with the
    // last message.
    return v.lastWsMessage;
}

} // namespace

// Tests WsUtils, the shared status channel, in two ways: over a real WebSocket to the simulator,
// and by feeding frames straight to WsStatusValues::applyFrame. Connection tests take a new
// service from freshService, call connect and wait with the QTRY macros, since opening, frames and
// retries all arrive through the event loop. The service is a single shared instance, so it is
// reset before such a test and again after every test or data row. Reconnection is judged by the
// times of captured log lines.
class TestEndpointsWs : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

    // The timing is handed over at the reset, so this comes before connect. The default ping of 60
    // s keeps pings out of tests that count frames; a test about pings passes a short one.
    WsUtils& freshService(std::chrono::milliseconds ping = 60s)
    {
        WsUtils::resetForTests(WsUtils::Timing { kStep, ping });
        return WsUtils::instance();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    void init()
    {
        m_sim.reset();
    }
    // Qt runs this after a failed check too, so a service still retrying does not reach into the
    // next test.
    void cleanup() { WsUtils::resetForTests(); }

    // The scheme follows the base address, http to ws and https to wss, while host, port and path
    // are kept. With no base address the loopback default is used.
    void addressFollowsTheMiddleware_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://192.168.1.20:3566/api/" << "ws://192.168.1.20:3566/api/messaging?s=null";
        QTest::newRow("https") << "https://mw.example.rs/api/" << "wss://mw.example.rs/api/messaging?s=null";
        QTest::newRow("none") << "" << "ws://127.0.0.1:3566/api/messaging?s=null";
    }
    void addressFollowsTheMiddleware()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        pointClientAt(base);
        QCOMPARE(WsUtils::address(), address);
    }

    void oneConnectionAsksForEverythingOnOpen()
    {
        WsUtils& ws = freshService();
        QSignalSpy changed(&ws, &WsUtils::changed);
        ws.connect();
        // The second call comes while the first connection is still opening and must not start
        // another.
        ws.connect();
        QTRY_VERIFY(ws.isConnected());
        QCOMPARE(m_sim.webSocketClients(), 1);
        QTRY_COMPARE(m_sim.webSocketFramesReceived(), QStringList { R"({"type":"Request","data":"GetAll"})" });
        // The simulator answers with one frame per status value.
        QTRY_COMPARE(changed.size(), 7);
        QCOMPARE(ws.values().lpfrState, QStringLiteral("Running"));
        // The optional holds false only after its frame has arrived; before that it is empty.
        QCOMPARE(ws.values().vpfrModeEnabled, std::optional<bool>(false));
        QCOMPARE(ws.retryCount(), 0);
    }

    void pushedFramesUpdateTheValues()
    {
        WsUtils& ws = freshService();
        QSignalSpy changed(&ws, &WsUtils::changed); // before connecting: the answer to GetAll is quick
        ws.connect();
        QTRY_VERIFY(ws.isConnected());
        QTRY_COMPARE(changed.size(), 7);
        // The counts below start from zero, without the seven changes caused by GetAll.
        changed.clear();

        m_sim.pushFrame(QStringLiteral("AlertsUpdate"), Json::parse(R"({"warnings":[1,2]})"));
        QTRY_COMPARE(changed.size(), 1);
        // The lists are counted, not stored: two warnings give 2, and a list missing from the
        // frame sets its count to 0.
        QCOMPARE(ws.values().warningsCount, 2);
        QCOMPARE(ws.values().criticalsCount, 0);
        QCOMPARE(ws.values().informationsCount, 0);
        // The whole frame is kept, type included, not just its data.
        QCOMPARE(ws.values().lastWsMessage, Json::parse(R"({"type":"AlertsUpdate","data":{"warnings":[1,2]}})"));

        // Dropped without a notification, the channel stays open and later frames count.
        m_sim.pushFrame(QStringLiteral("TaxCoreQueueSizeUpdate"), Json(5));
        m_sim.pushText(QStringLiteral("not json"));
        // This queue size is accepted as text only, so "6" counts where the number 5 was dropped.
        m_sim.pushFrame(QStringLiteral("TaxCoreQueueSizeUpdate"), Json("6"));
        QTRY_COMPARE(ws.values().taxCoreQueueSize, 6);
        // One change from the alerts and one from "6". Frames arrive in order, so once 6 is seen
        // the two dropped ones have already been handled.
        QCOMPARE(changed.size(), 2);
        QVERIFY(ws.isConnected());

        // An unknown type still notifies, because the last message has changed.
        m_sim.pushFrame(QStringLiteral("SomethingNew"), Json::object());
        QTRY_COMPARE(changed.size(), 3);
    }

    // The column applied is the expected result of applyFrame, and value is what the named field
    // holds afterwards. In refused rows, value is what the field held before, as preset in
    // frameKinds.
    void frameKinds_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Json>("value");
        // Converts the C strings to QString, because the type streamed into a row has to match the
        // type of its column.
        auto row = [](const char* title, const char* frame, bool applied, const char* name, Json value) {
            QTest::newRow(title) << QString::fromUtf8(frame) << applied << QString::fromLatin1(name) << value;
        };
        row("alerts counted", R"({"type":"AlertsUpdate","data":{"criticals":[{}],"informations":[1,2,3]}})", true,
            "informationsCount", 3);
        row("alerts without data", R"({"type":"AlertsUpdate"})", true, "warningsCount", 0);
        row("alerts list of the wrong kind", R"({"type":"AlertsUpdate","data":{"warnings":"two"}})", false,
            "warningsCount", 7);
        // The sum is expected as text: "12.5" gives 12.5, while absent or unreadable text gives 0
        // and still applies. A JSON number is refused and leaves the preset 1.5.
        row("amount sum from text", R"({"type":"AmountSumUpdate","data":"12.5"})", true, "secureElementAmountSum", 12.5);
        row("amount sum absent", R"({"type":"AmountSumUpdate"})", true, "secureElementAmountSum", 0.0);
        row("amount sum no number", R"({"type":"AmountSumUpdate","data":"abc"})", true, "secureElementAmountSum", 0.0);
        row("amount sum as a number", R"({"type":"AmountSumUpdate","data":12.5})", false, "secureElementAmountSum", 1.5);
        row("fiscal queue from text", R"({"type":"FisQueueSizeUpdate","data":"4"})", true, "syncQueueSize", 4);
        row("fiscal queue no number", R"({"type":"FisQueueSizeUpdate","data":"x"})", true, "syncQueueSize", 0);
        row("fiscal queue as a number", R"({"type":"FisQueueSizeUpdate","data":4})", false, "syncQueueSize", 9);
        // This count works the other way round from the sums and queue sizes: it has to be a JSON
        // number, and "3" as text is refused.
        row("unread e-invoices", R"({"type":"EFakturaUpdate","data":{"purchaseInvoicesUnreadCount":3}})", true,
            "purchaseInvoicesUnreadCount", 3);
        row("unread e-invoices absent", R"({"type":"EFakturaUpdate","data":{}})", true, "purchaseInvoicesUnreadCount", 0);
        row("unread e-invoices as text", R"({"type":"EFakturaUpdate","data":{"purchaseInvoicesUnreadCount":"3"}})", false,
            "purchaseInvoicesUnreadCount", 1);
        row("fiscal state", R"({"type":"StatusUpdate","data":"PinRequired"})", true, "lpfrState", "PinRequired");
        row("fiscal state absent", R"({"type":"StatusUpdate"})", true, "lpfrState", "");
        row("fiscal state as a number", R"({"type":"StatusUpdate","data":1})", false, "lpfrState", "Running");
        row("virtual processor mode", R"({"type":"VpfrModeEnabled","data":true})", true, "vpfrModeEnabled", true);
        row("virtual processor mode absent", R"({"type":"VpfrModeEnabled"})", true, "vpfrModeEnabled", false);
        // The mode is not preset in frameKinds, so after a refused frame it is still unset and
        // field returns null.
        row("virtual processor mode as text", R"({"type":"VpfrModeEnabled","data":"true"})", false, "vpfrModeEnabled",
            Json());
        // Applied, yet the counters stay as they were; only the last message takes the frame.
        row("unknown type", R"({"type":"Other","data":1})", true, "warningsCount", 7);
        row("not JSON", "{type", false, "warningsCount", 7);
        row("not an object", "[1]", false, "warningsCount", 7);
    }
    void frameKinds()
    {
        QFETCH(QString, frame);
        QFETCH(bool, applied);
        QFETCH(QString, name);
        QFETCH(Json, value);
        WsStatusValues values;
        // Presets differ from zero and from the values sent, so a refused frame that cleared or
        // changed the field would show up. A warnings count of 7, for instance, must not become 0.
        values.warningsCount = 7;
        values.secureElementAmountSum = 1.5;
        values.syncQueueSize = 9;
        values.purchaseInvoicesUnreadCount = 1;
        values.lpfrState = QStringLiteral("Running");
        const WsStatusValues before = values;
        QCOMPARE(values.applyFrame(frame.toUtf8()), applied);
        QCOMPARE(field(values, name), value);
        if (!applied)
            QCOMPARE(values.lastWsMessage, before.lastWsMessage);
    }

    void pingsOnlyWhileConnected()
    {
        pointClientAt(kRefused);
        WsUtils& ws = freshService(50ms);
        ws.connect();
        // Four ping intervals pass without a connection, and the simulator must have received
        // nothing.
        QTest::qWait(200);
        QVERIFY(!ws.isConnected());
        QCOMPARE(m_sim.webSocketFramesReceived(), QStringList {});

        pointClientAt(m_sim);
        // There is no second connect call: the retries already running pick up the new address by
        // themselves. The long limit leaves room for the delay that has grown meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(ws.isConnected(), 15000);
        // Three frames are the GetAll request and at least two pings, enough to show that the ping
        // repeats.
        QTRY_VERIFY(m_sim.webSocketFramesReceived().size() >= 3);
        // A copy is taken because pings keep arriving while the frames are checked.
        const QStringList frames = m_sim.webSocketFramesReceived();
        QCOMPARE(frames.first(), QStringLiteral(R"({"type":"Request","data":"GetAll"})"));
        for (const QString& frame : frames.mid(1))
            QCOMPARE(frame, QStringLiteral(R"({"type":"Request","data":"Ping"})"));
    }

    // The n-th failure in a row waits n steps; a successful opening starts the count again.
    void reconnectsAfterGrowingDelays()
    {
        pointClientAt(kRefused);
        // Capturing starts before the service connects, so the first retry line and its time are
        // not lost.
        LogCapture log({ QStringLiteral("esir.ws") });
        WsUtils& ws = freshService();
        ws.connect();
        QTRY_VERIFY_WITH_TIMEOUT(!log.startingWith(QStringLiteral("WebSocket reconnecting (retry 3)")).isEmpty(), 10000);
        pointClientAt(m_sim);
        QTRY_VERIFY_WITH_TIMEOUT(ws.isConnected(), 10000);
        // Read before the drop below, which raises the count again.
        QCOMPARE(ws.retryCount(), 0);
        m_sim.dropWebSocket();
        QTRY_VERIFY_WITH_TIMEOUT(log.startingWith(QStringLiteral("WebSocket connected")).size() == 2, 10000);

        // Which attempt first finds the simulator depends on timing: `refused` attempts failed
        // before the first connection, then one drop.
        const auto retries = log.startingWith(QStringLiteral("WebSocket reconnecting (retry "));
        // The last retry line belongs to the drop. With lines for retries 1, 2, 3 and 1, refused
        // is 3.
        const qsizetype refused = retries.size() - 1;
        // The index refused - 1 used further down also relies on this.
        QVERIFY2(refused >= 3, qPrintable(QString::number(refused)));
        for (qsizetype i = 0; i < refused; ++i)
            QCOMPARE(retries[i].message, QStringLiteral("WebSocket reconnecting (retry %1)").arg(i + 1));
        QCOMPARE(retries.last().message, QStringLiteral("WebSocket reconnecting (retry 1)"));

        // The n-th failure in a row waits n steps; a success starts again at one.
        const auto connected = log.startingWith(QStringLiteral("WebSocket connected"));
        QList<std::pair<qint64, qint64>> waits; // (measured, expected)
        // The gap between two retry lines is the wait announced by the first, plus the short
        // failed attempt. With refused = 3 this adds 400 and 800 ms.
        for (qsizetype i = 0; i + 1 < refused; ++i)
            waits.append({ retries[i + 1].elapsedMs - retries[i].elapsedMs, (i + 1) * kStep.count() });
        // The last refused wait ends in a connection instead of another retry line: 3 steps, 1200
        // ms. The wait after the drop is a single step again, 400 ms.
        waits.append({ connected[0].elapsedMs - retries[refused - 1].elapsedMs, refused * kStep.count() });
        waits.append({ connected[1].elapsedMs - retries.last().elapsedMs, kStep.count() });
        for (qsizetype i = 0; i < waits.size(); ++i) {
            const auto [measured, expected] = waits[i];
            // Allows 5 ms early for timer rounding and just under 300 ms late. A wait of 800 ms
            // passes from 795 up to 1099, so neither 400 nor 1200 could be mistaken for it.
            QVERIFY2(measured >= expected - 5 && measured < expected + kStep.count() * 3 / 4,
                qPrintable(QStringLiteral("wait %1: %2 ms, expected %3 ms").arg(i).arg(measured).arg(expected)));
        }
        // With three refused attempts and one drop, four lines are expected.
        QCOMPARE(log.startingWith(QStringLiteral("WebSocket done")).size(), refused + 1); // once per failure
        QVERIFY(!log.startingWith(QStringLiteral("WebSocket error: ")).isEmpty());
    }

    void sendingNeedsAChannel()
    {
        WsUtils& ws = freshService();
        // Neither message may throw, open a channel or be kept for later; the frame count after
        // connecting confirms the last point.
        WsUtils::sendMessage(QStringLiteral("dropped"));
        PosMwUtils::postLogMessage(QStringLiteral("dropped too"));
        QVERIFY(!ws.hasChannel());

        ws.connect();
        QTRY_VERIFY(ws.isConnected());
        PosMwUtils::postLogMessage(QStringLiteral("Артикал 5: количина 3"));
        // GetAll and the log message are the only frames, so the two earlier messages were not
        // queued.
        QTRY_COMPARE(m_sim.webSocketFramesReceived().size(), 2);
        // Compared as exact text, so the order of the keys counts and the Cyrillic letters must
        // arrive unescaped.
        QCOMPARE(m_sim.webSocketFramesReceived().at(1),
            QStringLiteral(R"({"type":"Log","data":{"level":"Info","message":"Артикал 5: количина 3"}})"));
    }
};

// Runs with a QCoreApplication, which gives sockets and timers their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestEndpointsWs)
#include "test_endpoints_ws.moc"
