// Home tiles, clients, the company register, cashiers and the scale against the simulator:
// addresses, queries, bodies, results and the failure style of each.
#include "catalogue_fixture.h"

#include "models/errors/error_exception.h"

using namespace catalogue_test;

namespace {

// Keeps the order of the list, so a comparison with the result checks order and number of hits as
// well as the names.
QStringList clientNames(const QList<Client>& clients)
{
    QStringList names;
    for (const Client& client : clients)
        names.append(client.clientName);
    return names;
}

} // namespace

// The tests share one simulator, and their main subject besides the addresses is how each call
// reports failure: an empty list, null, false, an error record or an exception. Changing one of
// these styles affects callers that check for just that form.
class TestEndpointsCataloguePeople : public QObject {
    Q_OBJECT

private:
    SimClientFixture m_sim;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
    }
    // Restores the starting data before each test and data row; several tests rely on it, for
    // example on four tiles in one group and on the first cashier being an administrator.
    void init() { m_sim.reset(); }

    // ---- Home tiles ----------------------------------------------------------------------------

    void tilesOfTheTopLevelAndOfAGroup()
    {
        const QList<Shortcut> top = await(PosMwUtils::getShortcuts());
        QVERIFY(top.size() > 1);
        QCOMPARE(m_sim.journal(QStringLiteral("articles/shortcuts")).constLast().query, QString()); // no query at all
        QVERIFY(top.constFirst().article.has_value()); // the tile's article comes along

        // Finds the group by its name and takes the id from the result, so the test does not
        // depend on a fixed id. The check against cend() has to come before the iterator is used.
        const auto group = std::find_if(top.cbegin(), top.cend(), [](const Shortcut& s) { return s.name == QStringLiteral("Пића"); });
        QVERIFY(group != top.cend());
        // Passing an id is what adds the parentId query; the call without one above sent no query
        // and got the top level.
        const QList<Shortcut> drinks = await(PosMwUtils::getShortcuts(group->id));
        QCOMPARE(drinks.size(), qsizetype(4));
        QCOMPARE(m_sim.journal(QStringLiteral("articles/shortcuts")).constLast().query,
            QStringLiteral("parentId=") + QString::number(*group->id));

        // A failed read is an empty list, like an empty grid.
        m_sim.failNext(QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } });
        QCOMPARE(await(PosMwUtils::getShortcuts()).size(), qsizetype(0));
    }

    void tileIsAddedMovedAndDeleted()
    {
        Shortcut tile;
        tile.name = QStringLiteral("Кафа");
        tile.position = 40;
        tile.color = QStringLiteral("ff795548");
        const std::optional<Shortcut> added = await(PosMwUtils::addShortcut(tile));
        // Tests the outer optional first and then the id inside it. Both are dereferenced below,
        // so the test has to stop here if either is missing.
        QVERIFY(added && added->id);
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("articles/shortcuts")).constLast()), tile.toJson());

        // Moving sends the whole tile but asks to change only its position.
        Shortcut moved = *added;
        moved.position = 2;
        // A local change that the property list leaves out; the stored name checked below has to
        // be the original one.
        moved.name = QStringLiteral("ignored");
        const std::optional<Shortcut> stored = await(PosMwUtils::updateShortcuts(moved, { QStringLiteral("position") }));
        QVERIFY(stored.has_value());
        // The returned tile shows what the simulator stored, so the new position and the old name
        // together prove that only the listed property was changed.
        QCOMPARE(stored->position, std::optional<qint64>(2));
        QCOMPARE(stored->name, tile.name);
        const QString tilePath = QStringLiteral("articles/shortcuts/") + QString::number(*added->id);
        QCOMPARE(m_sim.journal(tilePath).constLast().query, QStringLiteral("properties=position"));

        QCOMPARE(await(PosMwUtils::deleteShortcut(*added->id)), true);
        QCOMPARE(m_sim.journal(tilePath).constLast().method, QStringLiteral("DELETE"));
        // The tile is gone: the middleware refuses, and nothing throws.
        QCOMPARE(await(PosMwUtils::deleteShortcut(*added->id)), false);
        // The tile no longer exists, so the update is refused and gives null; it does not create
        // the tile again.
        QCOMPARE(await(PosMwUtils::updateShortcuts(moved)).has_value(), false);
        m_sim.failNext(QStringLiteral("articles/shortcuts"), 500, Json { { "message", "down" } });
        // A failed creation is null, so a caller has to check the result before reading the new
        // id.
        QCOMPARE(await(PosMwUtils::addShortcut(tile)).has_value(), false);
    }

    // ---- Clients and the company register ----------------------------------------------------

    void clientsAreSearchedAddedUpdatedAndDeleted()
    {
        SearchRequest byName;
        byName.filter = Filter { QStringLiteral("AND"), { Condition { QStringLiteral("clientName"), QStringLiteral("~"), QStringLiteral("%Пекара%") } } };
        // Compares the full list, so a second match in the starting data would fail the test too.
        QCOMPARE(clientNames(await(PosMwUtils::searchClients(byName))), QStringList { QStringLiteral("Пекара Зрно") });
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("clients/search")).constLast()), byName.toJson());

        Client client;
        // The caller chooses the uuid here. addClient() returns just true or false, so an
        // identifier assigned elsewhere would not come back from it, and the later update and
        // deletion need one.
        client.uuid = QStringLiteral("5d0c7f8e-2a41-4c36-9a0e-3f7c1d2b9e10");
        client.clientName = QStringLiteral("Ресторан Липа");
        client.clientNumber = QStringLiteral("10:108123456");
        QCOMPARE(await(PosMwUtils::addClient(client)), true);
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("clients")).constLast()), client.toJson());

        client.city = QStringLiteral("Зрењанин");
        QCOMPARE(await(PosMwUtils::addClient(client, true)), true);
        // Exactly one request went to the client's own address: the creation was sent to
        // "clients", and the update to "clients/" plus the uuid.
        QCOMPARE(m_sim.journal(QStringLiteral("clients/") + *client.uuid).size(), qsizetype(1));

        // The update returned no record, so the new city is confirmed by reading the client back
        // through a search.
        SearchRequest byNumber;
        byNumber.filter = Filter { QStringLiteral("AND"), { Condition { QStringLiteral("clientNumber"), QStringLiteral("~"), QStringLiteral("10:108123456") } } };
        const QList<Client> found = await(PosMwUtils::searchClients(byNumber));
        QCOMPARE(found.size(), qsizetype(1));
        QCOMPARE(found.constFirst().city, client.city);

        QCOMPARE(await(PosMwUtils::deleteClient(client)), true);
        QCOMPARE(m_sim.journal(QStringLiteral("clients/") + *client.uuid).constLast().method, QStringLiteral("DELETE"));
        // Refusals are false, never an exception.
        QCOMPARE(await(PosMwUtils::deleteClient(client)), false);
        // With true as second argument this stays an update, so a deleted client is refused and
        // not created anew.
        QCOMPARE(await(PosMwUtils::addClient(client, true)), false);
        // The uuid is still set, so the missing name is what makes the simulator refuse this
        // creation.
        client.clientName.clear();
        QCOMPARE(await(PosMwUtils::addClient(client)), false);

        m_sim.failNext(QStringLiteral("clients/search"), 500, Json { { "message", "Search failed" } });
        // The search is the exception among the client calls in this test: its failure throws, and
        // is therefore not mistaken for an empty result.
        QVERIFY_THROWS_EXCEPTION(ErrorException, await(PosMwUtils::searchClients(byName)));
    }

    void companyRegisterHitsOrNull()
    {
        CompanySearch search;
        search.taxId = QStringLiteral("100111222");
        // The optional around the list separates a failed query, which is null as shown below,
        // from a query that was answered.
        const std::optional<QList<CompanySearch>> hits = await(PosMwUtils::findCompany(search));
        QVERIFY(hits.has_value());
        QCOMPARE(hits->size(), qsizetype(1));
        QCOMPARE(hits->constFirst().name, std::optional<QString>(QStringLiteral("Општина Бечеј")));
        QVERIFY(hits->constFirst().isBudgetUser());
        QCOMPARE(bodyOf(m_sim.journal(QStringLiteral("companies")).constLast()), search.toJson());

        m_sim.failNext(QStringLiteral("companies"), 503, Json { { "message", "Register offline" } });
        QCOMPARE(await(PosMwUtils::findCompany(search)).has_value(), false);
    }

    // ---- Cashiers --------------------------------------------------------------------------------

    void cashiersAreListedAddedUpdatedAndDeleted()
    {
        const QList<Cashier> users = await(PosMwUtils::getUsers());
        QVERIFY(users.size() > 1);
        QCOMPARE(users.constFirst().isAdmin, std::optional<bool>(true));

        // getUser() takes no id and reads the cashier with id 1, as the address in the journal
        // confirms.
        const std::optional<Cashier> first = await(PosMwUtils::getUser());
        QVERIFY(first.has_value());
        QCOMPARE(first->id, std::optional<qint64>(1));
        QCOMPARE(m_sim.journal(QStringLiteral("users/1")).size(), qsizetype(1));

        Cashier cashier;
        cashier.name = QStringLiteral("Мира");
        cashier.pin = QStringLiteral("4321");
        cashier.isAdmin = false;
        cashier.accessRights = Cashier::getDefaultAccessRights();
        const std::optional<Cashier> added = await(PosMwUtils::addUser(cashier));
        QVERIFY(added && added->id);
        const QString userPath = QStringLiteral("users/") + QString::number(*added->id);

        Cashier renamed = *added;
        renamed.name = QStringLiteral("Мира П.");
        renamed.pin = QStringLiteral("9876");
        renamed.isAdmin = true; // not in the list: stays as stored
        // The names are joined with a comma in the order of this list, which gives the query
        // "properties=name,pin" checked below.
        const std::optional<Cashier> stored = await(PosMwUtils::updateUser(renamed, { QStringLiteral("name"), QStringLiteral("pin") }));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->name, renamed.name);
        QCOMPARE(stored->pin, renamed.pin);
        QCOMPARE(stored->isAdmin, std::optional<bool>(false));
        QCOMPARE(m_sim.journal(userPath).constLast().query, QStringLiteral("properties=name,pin"));
        QCOMPARE(await(PosMwUtils::updateUser(renamed, {})).has_value(), true);
        QCOMPARE(m_sim.journal(userPath).constLast().query, QString()); // an empty list adds nothing

        // Two updates have run since the creation, and still there is just one cashier more than
        // at the start.
        QCOMPARE(await(PosMwUtils::getUsers()).size(), users.size() + 1);
        QCOMPARE(await(PosMwUtils::deleteUser(*added->id)), true);
        QCOMPARE(m_sim.journal(userPath).constLast().method, QStringLiteral("DELETE"));
        QCOMPARE(await(PosMwUtils::deleteUser(*added->id)), false);
        // An update of a deleted cashier gives null and a repeated deletion false; neither throws.
        QCOMPARE(await(PosMwUtils::updateUser(renamed, {})).has_value(), false);
    }

    // Each row breaks one of the two cashier reads and leaves the other working.
    void failedCashierReads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("list") << QStringLiteral("users");
        QTest::newRow("first") << QStringLiteral("users/1");
    }
    void failedCashierReads()
    {
        QFETCH(QString, path);
        m_sim.failNext(path, 500, Json { { "message", "down" } }, 2);
        // The expected value depends on the row. With "users" failing, the list has to be empty
        // and the single read has to succeed; with "users/1" failing, the list is filled and the
        // single read is null.
        QCOMPARE(await(PosMwUtils::getUsers()).isEmpty(), path == QLatin1String("users"));
        QCOMPARE(await(PosMwUtils::getUser()).has_value(), path != QLatin1String("users/1"));
        // Restricted to POST because the list is read from the same address with GET, and this
        // failure is meant for the creation.
        m_sim.failNext(QStringLiteral("users"), 500, Json { { "message", "down" } }, 1, QStringLiteral("POST"));
        QCOMPARE(await(PosMwUtils::addUser(Cashier {})).has_value(), false);
    }

    // ---- Scale ---------------------------------------------------------------------------------

    void scaleReadingOrErrorRecord()
    {
        // The result holds either the reading or an ErrorResponse. std::get throws when asked for
        // the wrong one, so isError() has to be checked first.
        const OrError<Json> reading = await(PosMwUtils::getScale());
        QVERIFY(!isError(reading));
        QVERIFY(std::get<Json>(reading).contains("weight"));

        m_sim.failNext(QStringLiteral("scale"), 503, Json { { "message", "Scale not connected" }, { "statusCode", 503 } });
        const OrError<Json> failed = await(PosMwUtils::getScale());
        QVERIFY(isError(failed));
        QCOMPARE(std::get<ErrorResponse>(failed).message, QStringLiteral("Scale not connected"));
        // The number comes from "statusCode" in the body, which is why the armed reply contains
        // 503 twice, once as HTTP status and once as a field.
        QCOMPARE(std::get<ErrorResponse>(failed).statusCode, std::optional<qint64>(503));

        // A failure body that is no error record is a format error, as for every error-record call.
        m_sim.failNextWithText(QStringLiteral("scale"), 500, QStringLiteral("no scale"));
        // A caller of getScale() therefore has to be ready for both forms of failure: an error
        // record in the result and an exception.
        QVERIFY_THROWS_EXCEPTION(FormatException, await(PosMwUtils::getScale()));
    }
};

// Runs the slots without a GUI; tests that are added as private slots of the class are picked up
// through the .moc file included below.
QTEST_GUILESS_MAIN(TestEndpointsCataloguePeople)
#include "test_endpoints_catalogue_people.moc"
