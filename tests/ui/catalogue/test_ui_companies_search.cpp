// The company-register search: the requests it sends, its results area, the cancel button, the add
// button that stores a hit as a client first, only the latest answer, and the clients screen that
// opens a new client for a picked company.

#include "clients_fixture.h"

#include "layouts/client_pickers.h"
#include "screens/catalogue/clients/companies_list_model.h"
#include "screens/catalogue/clients/contact_row_painter.h"
#include "screens/catalogue/clients/buyer_id_row.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Keeps null fields in the text, so a field sent as null is told apart from one that is left out.
QString companiesDumped(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// What the callback received. Both lists grow together in one call, so equal indexes belong to the
// same pick.
struct Picked {
    QList<CompanySearch> companies;
    QList<QWidget*> contexts;
};

// Opens the search as a page and waits for the request it sends by itself on opening, so later
// waits and journal counts start from a settled state. The callback writes into picked by
// reference, so picked has to outlive the last click on a row.
CompaniesSearch* openSearch(ClientsFixture& f, Picked& picked, bool showAdd)
{
    auto* search = new CompaniesSearch(
        [&picked](const CompanySearch& company, QWidget* context) {
            picked.companies << company;
            picked.contexts << context;
        },
        showAdd);
    f.navigator()->push(search);
    QSignalSpy done(search, &CompaniesSearch::searchFinished);
    done.wait(15000);
    return search;
}

// The spy is set up before the click so that the signal cannot be missed. True means that the
// search ended, not that it succeeded: a refused request ends with the same signal. False means no
// end within 15 seconds.
bool find(CompaniesSearch* search)
{
    QSignalSpy done(search, &CompaniesSearch::searchFinished);
    QTest::mouseClick(search->findButton(), Qt::LeftButton);
    return done.wait(15000);
}

// The add button is not a widget but a part of the painted row, so it is hit by position: onAdd
// aims at the trailing area, otherwise the click goes to the middle of the row.
void companiesClickRow(QListView* view, int row, bool onAdd = false)
{
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onAdd ? ContactRowPainter::trailingRect(rect).center() : rect.center());
}

} // namespace

// Requests and results are checked on a search opened directly; the last two slots reach it
// through the clients screen and through the picker factory, where the callback is supplied by
// others.
class TestUiCompaniesSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests();
    void rowsAndResults();
    void latestAnswerOnly();
    void addButtonStoresTheHit_data();
    void addButtonStoresTheHit();
    void clientsScreenOpensNewClient();
    void pickerFactory();
};

// The journal grows through the whole test: one request from opening, the second from the button,
// the third from Enter.
void TestUiCompaniesSearch::requests()
{
    ClientsFixture f;
    Picked picked;
    CompaniesSearch* search = openSearch(f, picked, false);
    // Opening sends one request with every field null.
    const auto posts = [&f] { return f.requests(QStringLiteral("companies"), QStringLiteral("POST")); };
    QCOMPARE(posts().size(), 1);
    QCOMPARE(companiesDumped(CatalogueFixture::bodyOf(posts().constFirst())),
        QStringLiteral("{\"name\":null,\"address\":null,\"city\":null,\"taxId\":null,\"registrationId\":null,"
                       "\"budgetId\":null,\"bankAccount\":null}"));
    // Without a hit the results area is an empty gap, neither rows nor an error.
    QCOMPARE(search->results(), CompaniesSearch::Results::gap);
    // Inputs are trimmed; blanks go as null.
    search->field(CompaniesSearch::Field::name)->lineEdit()->setText(QStringLiteral("  Пекара "));
    // Trimming leaves nothing of the three blanks, and an empty input is sent as null and not as
    // "", which would be a condition of its own.
    search->field(CompaniesSearch::Field::taxId)->lineEdit()->setText(QStringLiteral("   "));
    search->field(CompaniesSearch::Field::bankAccount)->lineEdit()->setText(QStringLiteral(" 205-1 "));
    QVERIFY(find(search));
    QCOMPARE(companiesDumped(CatalogueFixture::bodyOf(posts().last())),
        QStringLiteral("{\"name\":\"Пекара\",\"address\":null,\"city\":null,\"taxId\":null,\"registrationId\":null,"
                       "\"budgetId\":null,\"bankAccount\":\"205-1\"}"));
    // Enter in an input searches too.
    QApplication::setActiveWindow(&f.window());
    // Emptied so that the bank account does not narrow the next search; the name still in its
    // field finds the one company.
    search->field(CompaniesSearch::Field::bankAccount)->lineEdit()->clear();
    QLineEdit* name = search->field(CompaniesSearch::Field::name)->lineEdit();
    name->setFocus();
    QSignalSpy done(search, &CompaniesSearch::searchFinished);
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(done.wait(15000));
    QCOMPARE(posts().size(), 3);
    QCOMPARE(search->model()->rowCount(), 1);
}

// Follows one search through its states: rows, inputs emptied, a pick, a refusal, an unreadable
// answer. The row count taken first is the measure for what cancelling has to keep.
void TestUiCompaniesSearch::rowsAndResults()
{
    ClientsFixture f;
    Picked picked;
    CompaniesSearch* search = openSearch(f, picked, false);
    search->field(CompaniesSearch::Field::name)->lineEdit()->setText(QStringLiteral("д"));
    QVERIFY(find(search));
    QCOMPARE(search->results(), CompaniesSearch::Results::rows);
    const int rows = search->model()->rowCount();
    QVERIFY(rows >= 3);
    // The lines of a budget user's hit.
    int budgetRow = -1;
    // Looks for a budget number that is set, even if empty, as that decides whether the line
    // shows. There is no break, so the last such hit is used; -1 would mean there is none.
    for (int i = 0; i < rows; ++i)
        if (search->model()->company(i).budgetId)
            budgetRow = i;
    QVERIFY(budgetRow >= 0);
    const QStringList lines = search->model()->index(budgetRow).data(CompaniesListModel::LinesRole).toStringList();
    // Name, address, tax and registration number, budget number, invoice: five lines, where the
    // bare hit below has three.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(2).startsWith(QStringLiteral("clientPib: ")));
    QVERIFY(lines.at(2).contains(QStringLiteral(" clientRegistrationId: ")));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("clientBudgetId: ")));
    QVERIFY(lines.at(4).startsWith(QStringLiteral("invoice: ")));
    // A hit without address or city has no address line; an empty budget number still shows.
    CompanySearch bare;
    bare.name = QStringLiteral("Фирма");
    bare.budgetId = QString();
    // Tax and registration number share a line that stays even when both are unset, hence the two
    // blanks after "clientPib:".
    QCOMPARE(CompaniesListModel::lines(bare),
        (QStringList { QStringLiteral("Фирма"), QStringLiteral("clientPib:  clientRegistrationId: "), QStringLiteral("clientBudgetId: ") }));

    // Cancel empties the inputs and keeps the rows.
    QTest::mouseClick(search->cancelButton(), Qt::LeftButton);
    QVERIFY(search->field(CompaniesSearch::Field::name)->lineEdit()->text().isEmpty());
    QCOMPARE(search->model()->rowCount(), rows);
    // Without add buttons a tap selects, with the list as context.
    companiesClickRow(search->listView(), 0, true);
    // The click went to the place where the add button would be. Without add buttons that place
    // belongs to the row, so the company is picked at once and no sheet opens.
    QCOMPARE(picked.companies.size(), 1);
    QCOMPARE(picked.contexts.constFirst(), search->listView());
    QCOMPARE(f.sheetCount(), 0);

    // A refusal shows the gap; an answer that is no list of companies shows its error.
    f.sim().failNext(QStringLiteral("companies"), 500, Json { { "message", "down" } });
    QVERIFY(find(search));
    QCOMPARE(search->results(), CompaniesSearch::Results::gap);
    // The status is 200, so the request itself succeeds and the failure arises when the object is
    // read as a list. That is why an error text is shown here and not the gap.
    f.sim().failNextWithText(QStringLiteral("companies"), 200, QStringLiteral("{\"x\":1}"));
    QVERIFY(find(search));
    QCOMPARE(search->results(), CompaniesSearch::Results::error);
    QVERIFY(!search->errorLabel()->text().isEmpty());
}

void TestUiCompaniesSearch::latestAnswerOnly()
{
    ClientsFixture f;
    Picked picked;
    CompaniesSearch* search = openSearch(f, picked, false);
    // The search for "Пекара" answers late; the one for "Општина" overtakes it.
    f.sim().delay(QStringLiteral("companies"), 700, 1);
    search->field(CompaniesSearch::Field::name)->lineEdit()->setText(QStringLiteral("Пекара"));
    QTest::mouseClick(search->findButton(), Qt::LeftButton);
    // The progress state is set within the click itself, before any answer can arrive.
    QCOMPARE(search->results(), CompaniesSearch::Results::progress);
    search->field(CompaniesSearch::Field::name)->lineEdit()->setText(QStringLiteral("Општина"));
    QTest::mouseClick(search->findButton(), Qt::LeftButton);
    QTRY_COMPARE(search->model()->rowCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!search->isSearching(), 15000);
    QTest::qWait(50);
    // Both names find exactly one company, so the row count cannot tell the answers apart; the
    // name of the row does.
    QCOMPARE(search->model()->company(0).name.value_or(QString()), QStringLiteral("Општина Бечеј"));
}

// The number is written as type and value. Type 10 holds one number, type 12 two joined by a
// colon: in "12:100200300:60123" the last part is the budget number by which
// clientsScreenOpensNewClient() finds the same company.
void TestUiCompaniesSearch::addButtonStoresTheHit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clientNumber");
    QTest::addColumn<bool>("budget");
    QTest::addColumn<int>("added"); // new stored clients
    // Stored already under its identification: updated in place.
    QTest::newRow("type 10, stored") << "Грађевинар" << "10:101234561" << false << 0;
    QTest::newRow("type 12, stored") << "Општина" << "12:100111222:10520" << true << 0;
    // Not stored yet: created.
    QTest::newRow("type 10, new") << "Млекара" << "10:102233445" << false << 1;
    QTest::newRow("type 12, new") << "Дом здравља" << "12:100200300:60123" << true << 1;
}

// The add button puts a form between the click and the caller: the hit is handed on after its
// client has been saved, not on the click.
void TestUiCompaniesSearch::addButtonStoresTheHit()
{
    QFETCH(QString, name);
    QFETCH(QString, clientNumber);
    QFETCH(bool, budget);
    QFETCH(int, added);
    ClientsFixture f;
    // Counted before the save, so the test needs just the difference: 0 for an update, 1 for a new
    // client.
    const int before = int(f.storedClients().size());
    Picked picked;
    CompaniesSearch* search = openSearch(f, picked, true);
    search->field(CompaniesSearch::Field::name)->lineEdit()->setText(name);
    QVERIFY(find(search));
    QCOMPARE(search->model()->rowCount(), 1);
    companiesClickRow(search->listView(), 0, true);
    QVERIFY(picked.companies.isEmpty());
    auto* form = f.sheetContent<ClientForm>();
    QVERIFY(form);
    // Rebuilds the "type:number" text from the two parts of the row. A missing type becomes -1,
    // which matches none of the expected texts.
    QCOMPARE(QString::number(form->buyerIdRow()->code().value_or(-1)) + QLatin1Char(':') + form->buyerIdRow()->number(),
        clientNumber);
    QCOMPARE(form->budgetBox()->isChecked(), budget);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // Saved: the hit goes to the caller and the form's sheet closes.
    QTRY_COMPARE(picked.companies.size(), 1);
    QCOMPARE(picked.companies.constFirst().taxId, search->model()->company(0).taxId);
    QTRY_COMPARE(f.sheetCount(), 0);
    QCOMPARE(int(f.storedClients().size()), before + added);
    // The total alone would not show a wrong client being changed, so the clients with this number
    // are counted too: one means it was stored and not doubled.
    int withNumber = 0;
    for (const Client& c : f.storedClients())
        withNumber += c.clientNumber == clientNumber ? 1 : 0;
    QCOMPARE(withNumber, 1);
}

// Here a picked company leads to the new-client page, and the buyer's number is filled differently
// from the add button: 10 with 100200300, where the add button gives 12 with 100200300:60123 for
// the same company.
void TestUiCompaniesSearch::clientsScreenOpensNewClient()
{
    ClientsFixture f;
    Clients* screen = f.openClients();
    QVERIFY(screen);
    QCOMPARE(screen->appBar()->titleLabel()->text(), QStringLiteral("clients"));
    QTest::mouseClick(screen->companySearchButton(), Qt::LeftButton);
    auto* search = f.sheetContent<CompaniesSearch>();
    QVERIFY(search);
    QVERIFY(search->model()->showAdd());
    search->field(CompaniesSearch::Field::budgetId)->lineEdit()->setText(QStringLiteral("60123"));
    QVERIFY(find(search));
    QCOMPARE(search->model()->rowCount(), 1);
    // A click in the middle of the row picks the company although add buttons are shown; the
    // trailing area alone leads to the sheet.
    companiesClickRow(search->listView(), 0);
    // The search closes; the new-client form opens prefilled, type 10 also for a budget user.
    QTRY_COMPARE(f.sheetCount(), 0);
    auto* edit = qobject_cast<ClientEdit*>(f.navigator()->currentPage());
    QVERIFY(edit);
    QCOMPARE(edit->appBar()->titleLabel()->text(), QStringLiteral("clientsNew"));
    ClientForm* form = edit->form();
    QCOMPARE(form->buyerIdRow()->code().value_or(-1), 10);
    QCOMPARE(form->buyerIdRow()->number(), QStringLiteral("100200300"));
    QVERIFY(form->budgetBox()->isChecked());
    QCOMPARE(form->lineEdit(ClientForm::Field::name)->text(), QStringLiteral("Дом здравља Врачар"));
    // The pointer turns null when the form is destroyed, so the test can wait for the saved form
    // to be really gone before it looks at the current page.
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QCOMPARE(f.navigator()->currentPage(), screen);
    // The four clients of the fixture and the new one; the open list has read again after the save
    // without being reopened.
    QTRY_COMPARE(screen->list()->model()->rowCount(), 5);
}

// The picker's callback gets the company without the context widget. The second argument switches
// the add buttons on, and a click on the row itself still picks directly, without storing a client
// first.
void TestUiCompaniesSearch::pickerFactory()
{
    ClientsFixture f;
    QList<CompanySearch> picked;
    QWidget* widget = ClientPickers::factories().companiesSearch([&picked](const CompanySearch& c) { picked << c; }, true);
    auto* search = qobject_cast<CompaniesSearch*>(widget);
    QVERIFY(search);
    f.navigator()->push(search);
    search->field(CompaniesSearch::Field::taxId)->lineEdit()->setText(QStringLiteral("109876543"));
    QVERIFY(find(search));
    QVERIFY(search->model()->showAdd());
    companiesClickRow(search->listView(), 0);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.constFirst().name.value_or(QString()), QStringLiteral("Пекара Зрно"));
}

QTEST_MAIN(TestUiCompaniesSearch)
#include "test_ui_companies_search.moc"
