// Hospitality tables of the state service against the simulator: the default table, selecting a
// table with its parked bill, saving the bill (once per change, only marked saved once accepted,
// a lost table replaced once), closing after a print, and an unreadable parked bill.
#include "support/state_sim_fixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The path under which one table is read, saved and deleted, used here to pick its requests from
// the journal or to make them fail.
QString tablePath(qint64 id)
{
    return QStringLiteral("positions/") + QString::number(id);
}

// Asks the simulator and not the service, so a test sees what was really stored. There is no value
// when the table does not exist.
std::optional<Position> table(qint64 id)
{
    return StateSimFixture::await(PosMwUtils::getPosition(id));
}

void removeAllTables()
{
    // A failing QVERIFY leaves only this helper: the test is marked as failed, but its caller runs
    // on.
    for (const Position& p : StateSimFixture::await(PosMwUtils::getPositions()))
        QVERIFY(StateSimFixture::await(PosMwUtils::deletePosition(*p.id)));
}

// Creates the table behind the service's back. The answer is dereferenced at once, so the
// simulator must accept the request. Number 9 and colour ff112233 let a test tell which values a
// replacement table takes over.
Position newTable(std::optional<QString> name, std::optional<QString> invoice = std::nullopt)
{
    Position p;
    p.position = 9;
    p.name = std::move(name);
    p.color = QStringLiteral("ff112233");
    p.invoice = std::move(invoice);
    return *StateSimFixture::await(PosMwUtils::addPosition(p));
}

Item line(const QString& name, double price)
{
    Item item;
    item.name = name;
    item.quantity = 1;
    item.unitPrice = price;
    item.totalAmount = price;
    item.labels = { QStringLiteral("Ђ") };
    return item;
}

// Hospitality on, the calls of the life cycle wired to the real ones.
void horecaOn(StateSimFixture& f)
{
    // This preference is the one isHorecaEnabled reads.
    f.prefs().set(pref::openAccounts, true);
    f.ds().setMiddleware(StateMiddleware::fromMiddleware());
}

} // namespace

// Follows a table through selecting, saving, clearing and closing, with the simulator holding the
// stored side. Bills travel as JSON text inside the table. The service remembers which table and
// text were last saved in savedPositionId and savedPositionInvoice, and it compares against them
// to avoid sending the same bill again. Tests that count requests clear the journal after their
// setup, so that the setup's own requests are left out.
class TestStatePositions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingHappensWithoutHospitality()
    {
        StateSimFixture f;
        f.await(f.ds().selectDefaultPosition());
        Position one;
        one.id = 1;
        // A table is put in place by hand, so that updatePositionInvoice has a possible target and
        // the silence does not come from a missing selection.
        f.ds().selectedPosition = one;
        f.await(f.ds().updatePositionInvoice());
        QVERIFY(f.requests(QStringLiteral("positions")).isEmpty());
        QVERIFY(f.requests(QStringLiteral("positions/1")).isEmpty());
    }

    void defaultTableIsCreatedWhenThereIsNone()
    {
        StateSimFixture f;
        horecaOn(f);
        removeAllTables();
        // Drops the traffic of the deletions, so the journal holds what selectDefaultPosition
        // sends.
        f.sim().clearJournal();

        f.await(f.ds().selectDefaultPosition());
        const auto created = f.requests(QStringLiteral("positions"), QStringLiteral("POST"));
        QCOMPARE(created.size(), qsizetype(1));
        const Json body = f.bodyOf(created.first());
        QCOMPARE(body.at("position").get<int>(), 1);
        QCOMPARE(body.at("color").get<std::string>(), std::string("ffaaaaaa"));
        QVERIFY(f.ds().selectedPosition);
        // The new table's id is also stored as the default, so the next start finds it again.
        QCOMPARE(f.prefs().get(pref::defaultHorecaPosition), std::optional(int(*f.ds().selectedPosition->id)));
    }

    void defaultTableFromThePreferenceOrTheFirst()
    {
        StateSimFixture f;
        horecaOn(f);
        const QList<Position> tables = f.await(PosMwUtils::getPositions());
        // With fewer than two tables, taking the stored one could not be told from falling back to
        // the first.
        QVERIFY(tables.size() >= 2);

        f.prefs().set(pref::defaultHorecaPosition, int(*tables[1].id));
        f.await(f.ds().selectDefaultPosition());
        QCOMPARE(f.ds().selectedPosition->id, tables[1].id);

        // A stored table that is gone: the first one, remembered as the default.
        f.prefs().set(pref::defaultHorecaPosition, 9999);
        f.await(f.ds().selectDefaultPosition());
        QCOMPARE(f.ds().selectedPosition->id, tables[0].id);
        // The stale 9999 is overwritten, so the fallback is needed once and not on every call.
        QCOMPARE(f.prefs().get(pref::defaultHorecaPosition), std::optional(int(*tables[0].id)));
    }

    void selectingLoadsTheParkedBill()
    {
        StateSimFixture f;
        horecaOn(f);
        Invoice parked = DataServiceState::freshInvoice();
        parked.items = { line(QStringLiteral("Espresso /kom"), 150) };
        parked.cashier = QStringLiteral("Ana");
        // The parked bill is ordinary invoice JSON kept in the table's invoice field.
        const Position busy = newTable(QStringLiteral("Terasa 1"), QString::fromUtf8(invoiceToJson(parked)));
        QSignalSpy changed(&f.ds(), &DataService::changed);

        f.await(f.ds().selectPosition(busy.id));
        QCOMPARE(f.ds().selectedPosition->id, busy.id);
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(1));
        QCOMPARE(f.ds().invoice.items.first().name, QStringLiteral("Espresso /kom"));
        QCOMPARE(f.ds().savedPositionId, busy.id);
        // Loading already marks the text as saved, so a bill that was only looked at need not be
        // sent back.
        QCOMPARE(f.ds().savedPositionInvoice, busy.invoice);
        QVERIFY(changed.count() >= 1);

        // A free table starts a fresh bill.
        const Position free = newTable(QStringLiteral("Terasa 2"));
        // Selecting a table without a bill must also drop the lines loaded from the one before, or
        // they would be parked on the wrong table.
        f.await(f.ds().selectPosition(free.id));
        QVERIFY(f.ds().invoice.items.isEmpty());
        QCOMPARE(f.ds().selectedPosition->id, free.id);
    }

    void anUnreadableParkedBillIsReportedAndKept()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position current = newTable(QStringLiteral("Bar"));
        f.await(f.ds().selectPosition(current.id));
        // An open bill of one line on the current table, to show that a failed selection does not
        // lose it.
        f.ds().invoice.items = { line(QStringLiteral("Čaj /kom"), 120) };
        const Position damaged = newTable(QStringLiteral("Sala 3"), QStringLiteral("{ not a bill"));

        // The bill is read before the selection changes hands. As it cannot be parsed, the user
        // gets a message with the table's name, and both the current table and its lines stay.
        f.await(f.ds().selectPosition(damaged.id));
        QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("positionInvoiceUnreadable(p=Sala 3)") });
        QCOMPARE(f.ds().selectedPosition->id, current.id);
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(1));

        // The save goes to the table still selected, so the damaged text survives and is not
        // overwritten with another bill.
        f.await(f.ds().updatePositionInvoice());
        QCOMPARE(table(*damaged.id)->invoice, std::optional(QStringLiteral("{ not a bill")));
    }

    void anUnchangedBillIsSentOnce()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(QStringLiteral("Sto 7"));
        f.await(f.ds().selectPosition(t.id));
        f.ds().invoice.items = { line(QStringLiteral("Kafa /kom"), 140) };
        f.sim().clearJournal();

        f.await(f.ds().updatePositionInvoice());
        // The bill has the same text as the one just saved, so this call sends nothing.
        f.await(f.ds().updatePositionInvoice());
        const auto saves = f.requests(tablePath(*t.id), QStringLiteral("POST"));
        QCOMPARE(saves.size(), qsizetype(1));
        // The request is limited to the invoice property, which leaves the name and colour of the
        // table alone.
        QCOMPARE(saves.first().query, QStringLiteral("properties=invoice"));
        const QString text = QString::fromUtf8(invoiceToJson(f.ds().invoice));
        QCOMPARE(table(*t.id)->invoice, std::optional(text));
        QCOMPARE(f.ds().savedPositionInvoice, std::optional(text));
    }

    void aRefusedSaveIsNotMarkedSaved()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(QStringLiteral("Sto 8"));
        f.await(f.ds().selectPosition(t.id));
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };
        // The save and the replacement table both fail.
        f.sim().failNext(tablePath(*t.id), 500, mwsim::Json { { "message", "busy" } });
        // A refused save makes the service try a new table, so this creation has to fail too;
        // otherwise the bill would move to the replacement.
        f.sim().failNext(QStringLiteral("positions"), 500, mwsim::Json { { "message", "busy" } }, 1, QStringLiteral("POST"));

        f.await(f.ds().updatePositionInvoice());
        // The bill must not count as saved, or the next call would find it unchanged and skip it.
        QCOMPARE(f.ds().savedPositionInvoice, std::optional<QString>());
        QCOMPARE(f.ds().selectedPosition->id, t.id);

        // The next call sends the bill again, and this time it is kept.
        f.await(f.ds().updatePositionInvoice());
        QCOMPARE(table(*t.id)->invoice, std::optional(QString::fromUtf8(invoiceToJson(f.ds().invoice))));
        QCOMPARE(f.ds().savedPositionId, t.id);
    }

    void aLostTableIsReplacedOnceAndSelected()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(std::nullopt);
        f.await(f.ds().selectPosition(t.id));
        // Deleted without telling the service, which still has it selected and learns of the loss
        // when the save fails.
        QVERIFY(f.await(PosMwUtils::deletePosition(*t.id)));
        // Holds the creation back for 150 ms, so that the second save starts while the first is
        // still waiting for its replacement.
        f.sim().delay(QStringLiteral("positions"), 150, 1, QStringLiteral("POST"));
        // Also removes the POST by which newTable made the table; left in, it would count as a
        // second creation below.
        f.sim().clearJournal();

        f.ds().invoice.items = { line(QStringLiteral("Pivo /kom"), 250) };
        // Not awaited yet: both saves have to be under way together. Awaiting here would finish
        // the replacement before the second one starts.
        auto first = f.ds().updatePositionInvoice();
        f.ds().invoice.items.append(line(QStringLiteral("Voda /kom"), 90));
        auto second = f.ds().updatePositionInvoice(); // while the replacement is being made
        f.await(std::move(first));
        f.await(std::move(second));

        const auto created = f.requests(QStringLiteral("positions"), QStringLiteral("POST"));
        // The second save shares the replacement being made and does not create one of its own.
        QCOMPARE(created.size(), qsizetype(1));
        const Json body = f.bodyOf(created.first());
        // The number 9 is taken over from the lost table, while the colour is the default ffaaaaaa
        // and not its ff112233.
        QCOMPARE(body.at("position").get<int>(), 9);
        QCOMPARE(body.at("color").get<std::string>(), std::string("ffaaaaaa"));
        const qint64 newId = *f.ds().selectedPosition->id;
        QVERIFY(newId != *t.id);
        QCOMPARE(f.ds().savedPositionId, std::optional(newId));

        // Later saves go to the new table.
        f.await(f.ds().updatePositionInvoice());
        QCOMPARE(table(newId)->invoice, std::optional(QString::fromUtf8(invoiceToJson(f.ds().invoice))));
    }

    void clearingTheInvoiceFreesTheTable()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(QStringLiteral("Sto 4"));
        f.await(f.ds().selectPosition(t.id));
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };
        f.await(f.ds().updatePositionInvoice());
        QVERIFY(table(*t.id)->invoice);

        // Clearing empties the bill on the table and forgets what was saved, but the table keeps
        // its name and stays selected.
        f.await(f.ds().clearPosition());
        QCOMPARE(table(*t.id)->invoice, std::optional<QString>());
        QCOMPARE(table(*t.id)->name, std::optional(QStringLiteral("Sto 4")));
        QCOMPARE(f.ds().savedPositionId, std::optional<qint64>());
        QCOMPARE(f.ds().selectedPosition->id, t.id);
    }

    void closingANamedTableFreesItAndKeepsIt()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(QStringLiteral("Sto 5"));
        f.await(f.ds().selectPosition(t.id));
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };
        f.await(f.ds().updatePositionInvoice());

        // A table with a name outlives its bill: it remains selected with an empty invoice, unlike
        // the temporary table in the next test.
        QVERIFY(f.await(f.ds().closePosition()));
        QCOMPARE(f.ds().selectedPosition->id, t.id);
        QVERIFY(f.ds().invoice.items.isEmpty());
        QCOMPARE(table(*t.id)->invoice, std::optional<QString>());
    }

    void closingATemporaryTableDeletesItAndSelectsTheDefault()
    {
        StateSimFixture f;
        horecaOn(f);
        const QList<Position> tables = f.await(PosMwUtils::getPositions());
        // Fixes the default beforehand, so the table expected after closing is known.
        f.prefs().set(pref::defaultHorecaPosition, int(*tables[0].id));
        const Position temporary = newTable(QStringLiteral(""));
        f.await(f.ds().selectPosition(temporary.id));
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };

        QVERIFY(f.await(f.ds().closePosition()));
        // No answer for this id means the table itself is gone, not just its bill.
        QVERIFY(!table(*temporary.id));
        QCOMPARE(f.ds().selectedPosition->id, tables[0].id);
        QVERIFY(f.ds().invoice.items.isEmpty());
    }

    void aMissingTableAnswersNothing()
    {
        StateSimFixture f;
        // An unknown id gives false or no value and does not throw; the helper table relies on
        // that.
        QVERIFY(!f.await(PosMwUtils::deletePosition(4242)));
        QVERIFY(!f.await(PosMwUtils::getPosition(4242)));
    }

    void closingWithoutATableClearsTheInvoice()
    {
        StateSimFixture f;
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };
        // With no table selected the result is false, yet the invoice is emptied all the same, so
        // false does not mean that nothing happened.
        QVERIFY(!f.await(f.ds().closePosition()));
        QVERIFY(f.ds().invoice.items.isEmpty());
    }

    void renamingTheSelectedTableNotifies()
    {
        StateSimFixture f;
        horecaOn(f);
        const Position t = newTable(QStringLiteral("Sto 6"));
        const Position other = newTable(QStringLiteral("Sto 9"));
        f.await(f.ds().selectPosition(t.id));
        f.ds().invoice.items = { line(QStringLiteral("Sok /kom"), 200) };
        f.await(f.ds().updatePositionInvoice());
        // Started after selecting and saving, because selecting a table notifies as well.
        QSignalSpy changed(&f.ds(), &DataService::changed);

        Position renamed = t;
        renamed.name = QStringLiteral("Bašta");
        // The copy carries no bill. Were the whole table sent, the bill saved above would be
        // wiped.
        renamed.invoice.reset();
        f.await(f.ds().updatePosition(renamed));
        QCOMPARE(changed.count(), 1);
        // Only the name and the colour are sent: the bill parked on the table stays.
        QVERIFY(f.requests(tablePath(*t.id), QStringLiteral("POST")).last().query.contains(QStringLiteral("properties=")));
        QCOMPARE(f.ds().selectedPosition->name, std::optional(QStringLiteral("Bašta")));
        QVERIFY(table(*t.id)->invoice.has_value());
        QCOMPARE(table(*t.id)->name, std::optional(QStringLiteral("Bašta")));

        // A table that is not selected is stored too, but it does not concern the current view, so
        // the signal count stays at 1.
        Position elsewhere = other;
        elsewhere.color = QStringLiteral("ff00ff00");
        f.await(f.ds().updatePosition(elsewhere));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(table(*other.id)->color, std::optional(QStringLiteral("ff00ff00")));
    }
};

QTEST_GUILESS_MAIN(TestStatePositions)
#include "test_state_positions.moc"
