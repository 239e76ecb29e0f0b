// Customer-display events of the state service, as the simulator receives them: a line added or
// removed, the idle screen, and nothing while the display is off.
#include "support/state_sim_fixture.h"

namespace {

// The total is derived from price and quantity, so 150 and 2 give the 300 expected in the events
// below.
Item line(const QString& name, double price, double quantity)
{
    Item item;
    item.name = name;
    item.quantity = quantity;
    item.unitPrice = price;
    item.totalAmount = price * quantity;
    item.labels = { QStringLiteral("Ђ") };
    return item;
}

// Wires the real middleware calls even when the display is off, so that the settings and not
// missing wiring keep events from being sent.
void displayOn(StateSimFixture& f, bool on)
{
    f.ds().deviceSettings = Json { { "displayEnabled", on } };
    f.ds().setMiddleware(StateMiddleware::fromMiddleware());
}

QList<Json> eventsSent(StateSimFixture& f, qsizetype count)
{
    const QString path = QStringLiteral("display/event");
    // Events arrive some time after the call that caused them, so the simulator's journal is
    // polled for up to 15 seconds. On a timeout the empty list makes the caller's size check fail;
    // surplus events are returned too and fail it as well.
    if (!QTest::qWaitFor([&] { return f.requests(path).size() >= count; }, 15000))
        return {};
    QList<Json> events;
    for (const auto& entry : f.requests(path))
        events.append(f.bodyOf(entry));
    return events;
}

// Turns the events into text, so that tests can look for one with contains, whatever the order of
// arrival.
QStringList dumps(const QList<Json>& events)
{
    QStringList out;
    for (const Json& event : events)
        out.append(QString::fromUtf8(json::dump(event)));
    return out;
}

} // namespace

// Drives the service against a simulator and reads back what reached display/event. Each test owns
// its fixture and switches the display on first; after that it changes the invoice and waits for
// the events before comparing them.
class TestStateDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addedLinesAreShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The name is cut at the slash and keeps the blank before it, "Coffee ", while the unit is
        // "kom". The amounts are 2 x 150 = 300.
        QTest::newRow("name and unit") << QStringLiteral("Coffee /kom")
                                       << QByteArray(R"({"event":"ReceiptUpdated","itemName":"Coffee ","itemUnit":"kom",)"
                                                     R"("itemQuantity":2.0,"itemAmount":300.0,"totalAmount":300.0})");
        QTest::newRow("no slash: all of it is the unit")
            << QStringLiteral("Coffee") << QByteArray(R"({"event":"ReceiptUpdated","itemName":"","itemUnit":"Coffee",)"
                                                      R"("itemQuantity":2.0,"itemAmount":300.0,"totalAmount":300.0})");
        // The slash in 1/2 stays in the name, since the split is made at the last one.
        QTest::newRow("the last slash splits") << QStringLiteral("Sok 1/2 /l")
                                               << QByteArray(R"({"event":"ReceiptUpdated","itemName":"Sok 1/2 ","itemUnit":"l",)"
                                                             R"("itemQuantity":2.0,"itemAmount":300.0,"totalAmount":300.0})");
    }

    void addedLinesAreShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        StateSimFixture f;
        displayOn(f, true);
        QVERIFY(f.await(f.ds().addToInvoice(line(name, 150, 2), false)));
        const QList<Json> events = eventsSent(f, 1);
        QCOMPARE(events.size(), qsizetype(1));
        // Comparing the text also fixes the order of the keys and the form of the numbers, 2.0 and
        // not 2.
        QCOMPARE(json::dump(events.first()), expected);
    }

    void aGroupedLineShowsItsWholeQuantity()
    {
        StateSimFixture f;
        displayOn(f, true);
        // With grouping on, the second call joins its quantity to the existing line.
        f.prefs().set(pref::groupArticlesOnInvoice, true);
        QVERIFY(f.await(f.ds().addToInvoice(line(QStringLiteral("Čaj /kom"), 100, 1), false)));
        QVERIFY(f.await(f.ds().addToInvoice(line(QStringLiteral("Čaj /kom"), 100, 2), false)));
        // The events are not awaited: they may arrive in either order.
        const QStringList events = dumps(eventsSent(f, 2));
        QCOMPARE(events.size(), qsizetype(2));
        // The later event shows the merged line, 1 + 2 = 3 pieces at 100 each, and not the 2 just
        // added.
        QVERIFY(events.contains(QStringLiteral(R"({"event":"ReceiptUpdated","itemName":"Čaj ","itemUnit":"kom",)"
                                               R"("itemQuantity":3.0,"itemAmount":300.0,"totalAmount":300.0})")));
    }

    void aRemovedLineAndTheIdleScreen()
    {
        StateSimFixture f;
        displayOn(f, true);
        const Item kept = line(QStringLiteral("Voda /kom"), 90, 1);
        const Item removed = line(QStringLiteral("Pivo /kom"), 250, 1);
        // Assigned directly, which sends nothing, so the two events counted below come from the
        // removal and from cleanExternal.
        f.ds().invoice.items = { kept, removed };
        f.ds().removeItemFromInvoice(removed);
        f.ds().cleanExternal();

        const QStringList events = dumps(eventsSent(f, 2));
        QCOMPARE(events.size(), qsizetype(2));
        // A removed line is shown with quantity and amount zero, while the total is what remains
        // on the invoice, the 90 of the kept line.
        QVERIFY(events.contains(QStringLiteral(R"({"event":"ReceiptUpdated","itemName":"Pivo ","itemUnit":"kom",)"
                                               R"("itemQuantity":0.0,"itemAmount":0,"totalAmount":90.0})")));
        QVERIFY(events.contains(QStringLiteral(R"({"event":"Welcome"})")));
    }

    void nothingIsSentWhileTheDisplayIsOff_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("switched off") << QByteArray(R"({"displayEnabled": false})");
        QTest::newRow("absent") << QByteArray("{}");
        // The text "true" is not the boolean true and leaves the display off.
        QTest::newRow("not a truth value") << QByteArray(R"({"displayEnabled": "true"})");
    }

    void nothingIsSentWhileTheDisplayIsOff()
    {
        QFETCH(QByteArray, settings);
        StateSimFixture f;
        displayOn(f, false);
        // Replaces the settings made by displayOn but keeps its middleware.
        f.ds().deviceSettings = Json::parse(settings.toStdString());
        QVERIFY(f.await(f.ds().addToInvoice(line(QStringLiteral("Kafa /kom"), 140, 1), false)));
        f.ds().cleanExternal();
        // An absence cannot be awaited, so a stray event gets a fixed 50 ms to arrive.
        QTest::qWait(50);
        QVERIFY(f.requests(QStringLiteral("display/event")).isEmpty());
    }

    void aFailingDisplayChangesNothing()
    {
        StateSimFixture f;
        displayOn(f, true);
        // The failed request is still in the journal, so one event is found below, while adding
        // the line succeeds and the line stays on the invoice.
        f.sim().failNext(QStringLiteral("display/event"), 500, mwsim::Json { { "message", "no display" } });
        QVERIFY(f.await(f.ds().addToInvoice(line(QStringLiteral("Kafa /kom"), 140, 1), false)));
        QCOMPARE(eventsSent(f, 1).size(), qsizetype(1));
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TestStateDisplay)
#include "test_state_display.moc"
