// The client list of the "clients" route and of the invoice dialogs: its models, the search and
// its order, the rows that open or pick a client, the answer that is overtaken, a failed search,
// the wide layout's pane, and pictures of the screens in Serbian Cyrillic at three widths.

#include "clients_fixture.h"

#include "layouts/client_pickers.h"
#include "localization/localization.h"
#include "screens/catalogue/clients/client_description.h"
#include "screens/catalogue/clients/clients_list_model.h"
#include "screens/catalogue/clients/clients_query.h"
#include "screens/catalogue/clients/companies_list_model.h"
#include "widgets/articles/sync_dialog.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Sets just the uuid and the name. The other fields keep the defaults of Client, so a test that
// needs a city, a street or a number fills it in on its own copy.
Client client(const QString& uuid, const QString& name)
{
    Client c;
    c.uuid = uuid;
    c.clientName = name;
    return c;
}

// Reads the clients straight from the model in row order, not through data(), so a comparison
// covers both which clients are there and their order.
QStringList rowNames(const ClientsListModel* model)
{
    QStringList names;
    for (const Client& c : model->clients())
        names << c.clientName;
    return names;
}

// The compact dump keeps null values and the order of the keys, so a comparison with a literal
// string also tells "filter":null from a missing filter.
QString dumped(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// Item views take mouse events on their viewport, and visualRect() is in viewport coordinates. The
// row has to exist and be scrolled into view, otherwise the click lands on no row.
void clickRow(QListView* view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

} // namespace

// The slots share no members: those that need a screen build their own ClientsFixture, so stored
// clients, journal and pages start afresh there. Within one slot the steps do build on each other,
// and their order matters.
class TestUiClientsList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelsUnderTester();
    void query();
    void description_data();
    void description();
    void searchFilterAndSort();
    void staleAnswerDropped();
    void failureShowsItsMessage();
    void rowsAndAdd();
    void selectMode();
    void wideLayoutShowsBarePages();
    void newClientTitleOnEveryLayout();
    void screenshots();
};

// Drives both list models without a view. The spies are never cleared, so each expected size is a
// running total since the start of the test and not the count of the last call.
void TestUiClientsList::modelsUnderTester()
{
    ClientsListModel model;
    // The tester listens to the model's signals and, in QtTest mode, turns a broken model rule
    // into a test failure. It is attached before the first setClients() so that it sees the
    // insertions too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setClients({ client("a", "Ана"), client("b", "Бора"), client("c", "Цеца") });
    QCOMPARE(model.rowCount(), 3);
    // Three new rows arrive as one rowsInserted for the whole range, not as three signals.
    QCOMPARE(inserted.size(), 1);
    // The same rows with one change: only that row is reported.
    model.setClients({ client("a", "Ана"), client("b", "Бора Б."), client("c", "Цеца") });
    QCOMPARE(changed.size(), 1);
    // Argument 0 of dataChanged is the top left index; row 1 is "b", the one client whose name
    // differs between the two calls.
    QCOMPARE(changed.constFirst().at(0).toModelIndex().row(), 1);
    QCOMPARE(removed.size(), 0);
    model.setClients({ client("c", "Цеца") });
    // "a" and "b" are neighbours, so their removal is a single range. A model reset would leave
    // this count at 0 and make a view lose its selection and scroll position.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(rowNames(&model), QStringList { QStringLiteral("Цеца") });
    model.setShowArrows(false);
    // The arrow is part of how a row is painted, so switching it has to be announced as changed
    // data, or a view would keep the old picture. The 2 is the renamed row from before plus this
    // switch.
    QCOMPARE(changed.size(), 2);
    model.setClients({});
    QCOMPARE(model.rowCount(), 0);

    CompaniesListModel companies;
    QAbstractItemModelTester companiesTester(&companies, QAbstractItemModelTester::FailureReportingMode::QtTest);
    CompanySearch hit;
    hit.name = QStringLiteral("Пекара");
    // The same hit twice gives two rows: register hits are not merged when they are equal.
    companies.setCompanies({ hit, hit });
    QCOMPARE(companies.rowCount(), 2);
    // Switched while rows are present, so the tester also watches the change of a filled model
    // before it is emptied.
    companies.setShowAdd(true);
    companies.setCompanies({});
    QCOMPARE(companies.rowCount(), 0);
}

// Checks the request building alone, with no screen and no middleware; searchFilterAndSort()
// checks that the list really sends these bodies.
void TestUiClientsList::query()
{
    // The text as typed, a leading blank included, between the wildcards of all five conditions.
    QCOMPARE(dumped(clients_query::filterFor(QStringLiteral(" ab")).toJson()),
        QStringLiteral("{\"type\":\"OR\",\"conditions\":["
                       "{\"property\":\"clientName\",\"op\":\"~\",\"value\":\"% ab%\"},"
                       "{\"property\":\"clientNumber\",\"op\":\"~\",\"value\":\"% ab%\"},"
                       "{\"property\":\"identificationNumber\",\"op\":\"~\",\"value\":\"% ab%\"},"
                       "{\"property\":\"email\",\"op\":\"~\",\"value\":\"% ab%\"},"
                       "{\"property\":\"phone\",\"op\":\"~\",\"value\":\"% ab%\"}]}"));
    // A missing filter is written as an explicit null, and the limit of 500 is part of the
    // request.
    const Json first = clients_query::request(std::nullopt, clients_query::ordersFor(false)).toJson();
    QCOMPARE(dumped(first),
        QStringLiteral("{\"filter\":null,\"order\":[{\"property\":\"clientName\",\"direction\":\"+\"}],\"limit\":500}"));
    // The flag of ordersFor() means descending: false gave "+" above, true gives "-".
    QCOMPARE(dumped(clients_query::ordersFor(true).constFirst().toJson()),
        QStringLiteral("{\"property\":\"clientName\",\"direction\":\"-\"}"));
    // A search brings at most 500 clients, so 499 is an exact count, while 500 may mean that more
    // exist and gets the plus sign.
    QCOMPARE(clients_query::countText(499), QStringLiteral("499"));
    QCOMPARE(clients_query::countText(500), QStringLiteral("500+"));
    QCOMPARE(clients_query::countText(0), QStringLiteral("0"));
}

// The column names have to match the QFETCH calls in description(). The cases start from a copy of
// the client that has a name alone, so the fields set in a case are the ones that explain its
// lines.
void TestUiClientsList::description_data()
{
    QTest::addColumn<Client>("client");
    QTest::addColumn<QStringList>("lines");
    Client bare = client("a", "Ана");
    QTest::newRow("name only") << bare << QStringList { QStringLiteral("Ана") };
    Client cityOnly = bare;
    cityOnly.city = QStringLiteral("Бечеј");
    // The street is set but empty. It brings no comma, yet the blank between street and city
    // stays, hence the two blanks after "address:" in the expected line.
    cityOnly.street = QString();
    QTest::newRow("city only") << cityOnly << QStringList { QStringLiteral("Ана"), QStringLiteral("address:  Бечеј") };
    Client full = bare;
    full.street = QStringLiteral("Главна 1");
    full.city = QStringLiteral("Сента");
    full.clientNumber = QStringLiteral("10:123");
    full.email = QStringLiteral("a@b.rs");
    // Fixes the order of the lines as well: name, address, client number, email.
    QTest::newRow("everything") << full
                                << QStringList { QStringLiteral("Ана"), QStringLiteral("address: Главна 1, Сента"),
                                       QStringLiteral("clientNumber: 10:123"), QStringLiteral("email: a@b.rs") };
    Client streetOnly = bare;
    streetOnly.street = QStringLiteral("Главна 1");
    // Set but empty, the number gets no line at all. The street, in contrast, keeps its comma and
    // trailing blank although no city follows.
    streetOnly.clientNumber = QString();
    QTest::newRow("street only, empty number") << streetOnly
                                               << QStringList { QStringLiteral("Ана"), QStringLiteral("address: Главна 1, ") };
}

void TestUiClientsList::description()
{
    QFETCH(Client, client);
    QFETCH(QStringList, lines);
    // While the scope lives, the labels come out as their keys, such as "address", so the expected
    // lines do not depend on a language. It has to be in place before texts() is called.
    FakeTranslator::Scope translator;
    QCOMPARE(ClientDescription::texts(client), lines);
}

// One screen goes through all the steps, and later ones lean on earlier results: the reversed
// names come from the first order, and the row count after clearing is compared with the first
// count.
void TestUiClientsList::searchFilterAndSort()
{
    ClientsFixture f;
    Clients* screen = f.openClients();
    QVERIFY(screen);
    ClientsList* list = screen->list();
    // The first search goes without a filter, names ascending.
    const auto searches = [&f] { return f.requests(QStringLiteral("clients/search"), QStringLiteral("POST")); };
    QCOMPARE(dumped(CatalogueFixture::bodyOf(searches().constFirst())),
        QStringLiteral("{\"filter\":null,\"order\":[{\"property\":\"clientName\",\"direction\":\"+\"}],\"limit\":500}"));
    const int all = list->model()->rowCount();
    QCOMPARE(all, 4);
    // The title carries the number of rows, so it shows whether the count was refreshed together
    // with the list.
    QCOMPARE(list->titleLabel()->text(), QStringLiteral("clients (4)"));
    QStringList ascending = rowNames(list->model());
    QStringList sorted = ascending;
    // The expected order compares case-folded text by code unit, not by the collation of a locale,
    // so upper and lower case do not separate names.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
    QCOMPARE(ascending, sorted);

    // The sort button flips the order.
    QSignalSpy done(list, &ClientsList::searchFinished);
    // The spy exists before the click, so the answer cannot slip past it. wait() then runs the
    // event loop in which the answer arrives.
    QTest::mouseClick(list->sortButton(), Qt::LeftButton);
    QVERIFY(done.wait(15000));
    QCOMPARE(CatalogueFixture::bodyOf(searches().last()).at("order").at(0).at("direction").get<std::string>(), "-");
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(rowNames(list->model()), descending);

    // Typing searches all five fields; a phone number finds its client.
    QTest::keyClicks(list->searchField(), QStringLiteral("123 456"));
    // Polls for the rows instead of waiting for searchFinished: seven keystrokes start several
    // searches, and the signal of an earlier one would end the wait too soon.
    QTRY_COMPARE(rowNames(list->model()), QStringList { QStringLiteral("Пекара Зрно") });
    // A shorter text such as "123 4" may already leave this one row, so the title is read after
    // the last search has ended too.
    QTRY_VERIFY(!list->isSearching());
    QCOMPARE(list->titleLabel()->text(), QStringLiteral("clients (1)"));
    // One search per keystroke; they may reach the middleware in any order.
    std::optional<Json> full;
    for (const mwsim::JournalEntry& entry : searches()) {
        const Json body = CatalogueFixture::bodyOf(entry);
        // The first searches went out with a null filter, on which at("conditions") would throw,
        // so is_object() has to be tested first.
        if (body.at("filter").is_object() && body.at("filter").at("conditions").at(0).at("value") == "%123 456%")
            full = body.at("filter");
    }
    QVERIFY(full);
    QCOMPARE(full->at("type").get<std::string>(), "OR");
    QCOMPARE(full->at("conditions").size(), 5u);
    // Index 4 is the last of the five conditions and the one that matches the phone number typed
    // here.
    QCOMPARE(full->at("conditions").at(4).at("property").get<std::string>(), "phone");

    // Nothing found: "No Data" and the count 0.
    QTest::keyClicks(list->searchField(), QStringLiteral("zzz"));
    // The keys are added to what the field holds, so the text searched for is now "123 456zzz".
    QTRY_VERIFY(list->showsNoData());
    QTRY_VERIFY(!list->isSearching());
    QCOMPARE(list->titleLabel()->text(), QStringLiteral("clients (0)"));

    // Clearing sends the five conditions with "%%", not a search without filter.
    list->searchField()->clear();
    // clear() is a single change of the text and so a single search, which is why the last journal
    // entry can be read here without looking through the whole journal as above.
    QTRY_COMPARE(list->model()->rowCount(), all);
    const Json cleared = CatalogueFixture::bodyOf(searches().last()).at("filter");
    QCOMPARE(cleared.at("conditions").size(), 5u);
    for (const Json& condition : cleared.at("conditions"))
        QCOMPARE(condition.at("value").get<std::string>(), "%%");
}

// Two searches are under way at once and the older one answers last. The list has to keep the
// answer to the newer text, whatever the order of arrival.
void TestUiClientsList::staleAnswerDropped()
{
    ClientsFixture f;
    // The first search (every client) answers late; the one for "Пекара" overtakes it.
    f.sim().delay(QStringLiteral("clients/search"), 700, 1);
    // Pushed by its route name, not through openClients(), so the test gets hold of the list while
    // the first search is still unanswered.
    f.navigator()->pushNamed(QStringLiteral("clients"));
    auto* screen = qobject_cast<Clients*>(f.navigator()->currentPage());
    ClientsList* list = screen->list();
    // Until an answer is there the title shows "..." in the place of the count.
    QCOMPARE(list->titleLabel()->text(), QStringLiteral("clients (...)"));
    list->searchField()->setText(QStringLiteral("Пекара"));
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!list->isSearching(), 15000);
    // Gives events that are still queued a turn. Were the late answer taken over, the one row
    // would become four and the title would change with it.
    QTest::qWait(50);
    QCOMPARE(rowNames(list->model()), QStringList { QStringLiteral("Пекара Зрно") });
    QCOMPARE(list->titleLabel()->text(), QStringLiteral("clients (1)"));
}

// A notification of DataService makes the open list read again, and the test uses this twice: once
// into a prepared failure and once to recover.
void TestUiClientsList::failureShowsItsMessage()
{
    ClientsFixture f;
    Clients* screen = f.openClients();
    ClientsList* list = screen->list();
    // Prepared after the screen has opened, so the opening search succeeds and the re-read below
    // meets the failure. The text in "message" is what the list has to show.
    f.sim().failNext(QStringLiteral("clients/search"), 500, Json { { "message", "Search down" } });
    DataService::instance().notifyListeners();
    QTRY_VERIFY(list->showsError());
    QCOMPARE(list->errorLabel()->text(), QStringLiteral("Search down"));
    // The error takes the place of the whole list, search field included, so a user cannot type a
    // new search while it shows.
    QVERIFY(!list->searchField()->isVisible());
    // The next notification reads again and the list comes back.
    DataService::instance().notifyListeners();
    QTRY_VERIFY(!list->showsError());
    QCOMPARE(list->model()->rowCount(), 4);
    QVERIFY(list->searchField()->isVisible());
}

// Goes through the ways out of the list in turn: row by mouse, row by keyboard, add button, sync
// button. The pages opened are closed again before the next step, as the list has to be the
// current page for it.
void TestUiClientsList::rowsAndAdd()
{
    ClientsFixture f;
    Clients* screen = f.openClients();
    ClientsList* list = screen->list();
    QVERIFY(list->syncButton()->isVisible());
    QVERIFY(list->model()->showArrows());
    // Copied before the click, so the form is compared with the client that stood in row 0 at that
    // moment.
    const Client first = list->model()->client(0);
    clickRow(list->listView(), 0);
    auto* edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QCOMPARE(edit->appBar()->titleLabel()->text(), QStringLiteral("edit"));
    QCOMPARE(edit->form()->lineEdit(ClientForm::Field::name)->text(), first.clientName);
    // The second button depends on the client: "delete" for a stored one, "cancel" for a new one
    // further down.
    QCOMPARE(edit->form()->secondButton()->text(), QStringLiteral("delete"));
    f.navigator()->pop();
    QCOMPARE(f.navigator()->currentPage(), screen);

    // By keyboard: Down from the search field, Enter on the row.
    QApplication::setActiveWindow(&f.window());
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // first; without that the hasFocus() check below would fail.
    list->searchField()->setFocus();
    QTest::keyClick(list->searchField(), Qt::Key_Down);
    QVERIFY(list->listView()->hasFocus());
    QTest::keyClick(list->listView(), Qt::Key_Return);
    edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    f.navigator()->pop();

    // The add button opens an empty form for a new client.
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QCOMPARE(edit->appBar()->titleLabel()->text(), QStringLiteral("clientsNew"));
    QVERIFY(edit->form()->lineEdit(ClientForm::Field::name)->text().isEmpty());
    QCOMPARE(edit->form()->secondButton()->text(), QStringLiteral("cancel"));
    // Cancel closes it.
    QTest::mouseClick(edit->form()->secondButton(), Qt::LeftButton);
    QTRY_COMPARE(f.navigator()->currentPage(), screen);

    // The sync button opens the clients' synchronisation dialog.
    QTest::mouseClick(list->syncButton(), Qt::LeftButton);
    // The navigator may hold other overlays. The loop keeps the first one that is a SyncDialog, as
    // sync is passed on unchanged once it is set.
    SyncDialog* sync = nullptr;
    for (QWidget* overlay : f.navigator()->overlays())
        sync = sync ? sync : qobject_cast<SyncDialog*>(overlay);
    QVERIFY(sync);
    // The object name ends in the kind of data to be synchronised, so this tells the clients'
    // dialog from a dialog for other data.
    QCOMPARE(sync->objectName(), QStringLiteral("syncDialog_clients"));
}

// As a picker the same list behaves differently: a row calls the callback and opens no page, there
// are no arrows and no sync button, and the add button opens a sheet in place of a page.
void TestUiClientsList::selectMode()
{
    ClientsFixture f;
    // The invoice dialogs' picker.
    QList<Client> picked;
    QList<Client> created;
    QWidget* widget = ClientPickers::factories().clientsList([&picked](const Client& c) { picked << c; },
        [&created](const Client& c) { created << c; });
    auto* list = qobject_cast<ClientsList*>(widget);
    QVERIFY(list);
    f.navigator()->push(list);
    QSignalSpy done(list, &ClientsList::searchFinished);
    QVERIFY(done.wait(15000));
    // isVisibleTo(list) asks whether the button would show if the list did, so the result depends
    // on the mode and not on the state of the window.
    QVERIFY(!list->syncButton()->isVisibleTo(list));
    QVERIFY(list->addButton()->isVisibleTo(list));
    QVERIFY(!list->model()->showArrows());
    clickRow(list->listView(), 1);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.constFirst().clientName, list->model()->client(1).clientName);
    // Picking leaves the list where it is; closing it is up to the caller's callback.
    QCOMPARE(f.navigator()->currentPage(), list);

    // Add: the form in a sheet; the saved client goes to onCreated and the sheet closes.
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    auto* form = f.sheetContent<ClientForm>();
    QVERIFY(form);
    form->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("Нови купац"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // Saving goes through the middleware, so the callback comes later from the event loop and has
    // to be polled for.
    QTRY_COMPARE(created.size(), 1);
    QCOMPARE(created.constFirst().clientName, QStringLiteral("Нови купац"));
    QTRY_COMPARE(f.sheetCount(), 0);
    // The list, notified, shows the new client.
    QTRY_COMPARE(list->model()->rowCount(), 5);
    // The client handed to onCreated carries the uuid it is stored under, so a caller can refer to
    // it right away.
    QCOMPARE(f.storedClient(QStringLiteral("Нови купац")).uuid, created.constFirst().uuid);
}

// In the wide layout the pages live in the history of AdaptiveLayoutRoute and not in the
// navigator. The last entry is the newest page, and the casts check that it is the bare widget
// without the app bar page around it.
void TestUiClientsList::wideLayoutShowsBarePages()
{
    ClientsFixture f;
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    route.setIsLarge(true);
    auto* from = f.navigator()->currentPage();
    // The settings' "others" entry: the bare list in the pane.
    QVERIFY(route.pushNamed(from, QStringLiteral("clients")));
    QPointer<ClientsList> list = qobject_cast<ClientsList*>(route.history().constLast().page.data());
    QVERIFY(list);
    QSignalSpy done(list, &ClientsList::searchFinished);
    QVERIFY(done.wait(15000));
    const Client first = list->model()->client(0);
    // A row opens the bare form in the pane; saving it closes that page again.
    clickRow(list->listView(), 0);
    auto* form = qobject_cast<ClientForm*>(route.history().constLast().page.data());
    QVERIFY(form);
    QCOMPARE(form->lineEdit(ClientForm::Field::name)->text(), first.clientName);
    // Counted with the form already open, so one page less after saving means that the form went
    // and the list below it stayed.
    const qsizetype pages = route.history().size();
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_COMPARE(route.history().size(), pages - 1);
    // Exactly one POST to the client's own path: saving updated the existing client once.
    QCOMPARE(f.requests(QStringLiteral("clients/") + *first.uuid, QStringLiteral("POST")).size(), 1);
}

// The add button's form carries the same title in the route's app bar (narrow) and in the pane's
// (wide); the list itself, which names itself, leaves the pane's title empty.
void TestUiClientsList::newClientTitleOnEveryLayout()
{
    ClientsFixture f;
    Localization localization;
    // Set before any page is opened, so the titles are built from the real Serbian texts and not
    // from their keys.
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    const QString newClient = QStringLiteral("Нови клијент");

    f.window().resize(450, 900);
    Clients* screen = f.openClients();
    QVERIFY(screen);
    QTest::mouseClick(screen->list()->addButton(), Qt::LeftButton);
    auto* edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QCOMPARE(edit->appBar()->titleLabel()->text(), newClient);
    // The first pop closes the form and the second the clients screen, so the wide part starts
    // from the page below both.
    f.navigator()->pop();
    f.navigator()->pop();

    // The wide layout beside the settings, as its "others" group opens the list.
    f.window().resize(1400, 900);
    auto* pane = f.useWidePane()->findChild<SecondaryPane*>();
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    QVERIFY(route.pushNamed(f.navigator()->currentPage(), QStringLiteral("clients")));
    auto* list = qobject_cast<ClientsList*>(pane->shownPage());
    QVERIFY(list);
    QVERIFY(!pane->titleLabel()->isVisible());
    QSignalSpy done(list, &ClientsList::searchFinished);
    QVERIFY(done.wait(5000));

    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<ClientForm*>(pane->shownPage()));
    // The label is fetched again on each poll and tested for null first, as the pane may still be
    // changing its page.
    QTRY_VERIFY(pane->titleLabel() && pane->titleLabel()->isVisible());
    QCOMPARE(pane->titleLabel()->text(), newClient);
    // A text wider than its label would be cut off, which comparing text() alone does not reveal.
    QVERIFY(pane->titleLabel()->fontMetrics().horizontalAdvance(newClient) <= pane->titleLabel()->width());
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/catalogue");
    // save() creates no folders and returns false without them, which would fail the check below.
    QDir().mkpath(dir);
    QVERIFY(f.window().grab().save(dir + QStringLiteral("/client_new_pane_1400.png")));
}

// Besides saving pictures it checks that the translated button texts fit at each width. A round
// leaves no sheet or page behind, so the next width starts from the same page.
void TestUiClientsList::screenshots()
{
    ClientsFixture f;
    Localization localization;
    localization.setLocale(kSupportedLocales().front().second); // Serbian Cyrillic
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/catalogue");
    QDir().mkpath(dir);
    const Client budget = f.storedClient(QStringLiteral("Општина Бечеј"));
    for (const int width : { 450, 900, 1400 }) {
        f.window().resize(width, 900);
        Clients* screen = f.openClients();
        QVERIFY(screen);
        // Lets pending layout and paint events run after the resize, so the picture shows the
        // finished screen.
        QTest::qWait(50);
        QVERIFY(!screen->list()->titleLabel()->text().isEmpty());
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/clients_%1.png").arg(width)));

        ClientForm* form = f.openForm(budget, false, QStringLiteral("Измена"));
        QVERIFY(form);
        QTest::qWait(20);
        // Serbian labels can be longer than the room a button has; the failure message names the
        // text that does not fit.
        for (QPushButton* button : { form->okButton(), form->secondButton() })
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(), qPrintable(button->text()));
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/client_form_%1.png").arg(width)));
        f.navigator()->pop();

        screen->openCompanySearch();
        auto* search = f.sheetContent<CompaniesSearch>();
        QVERIFY(search);
        search->field(CompaniesSearch::Field::name)->lineEdit()->setText(QStringLiteral("д"));
        QSignalSpy found(search, &CompaniesSearch::searchFinished);
        QTest::mouseClick(search->findButton(), Qt::LeftButton);
        QVERIFY(found.wait(15000));
        QTest::qWait(50);
        QVERIFY(f.window().grab().save(dir + QStringLiteral("/companies_search_%1.png").arg(width)));
        closeEnclosingRoute(search);
        // The sheet has to be gone before the next pop, which is meant for the clients screen.
        QTRY_COMPARE(f.sheetCount(), 0);
        f.navigator()->pop();
        QTest::qWait(50);
    }
}

// The test class is declared in this .cpp, so its moc file is included at the end; without it the
// slots would have no meta-object and the program would not link.
QTEST_MAIN(TestUiClientsList)
#include "test_ui_clients_list.moc"
