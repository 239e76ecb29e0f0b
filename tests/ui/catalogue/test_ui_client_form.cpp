// The client form: the buyer identification as it opens and as it is written, the validators,
// which stored record a save writes, the save's refusals, the deletion (never without a uuid, a
// refusal reported), the type menu, the read-only invoice and filling from the company register.

#include "clients_fixture.h"

#include "screens/catalogue/clients/buyer_id_row.h"
#include "screens/catalogue/clients/client_form_rules.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The body of the last client write and the path it went to.
struct Write {
    QString path;
    Json body;
};

// With an empty journal this yields an empty path and a null body, so a path comparison fails
// plainly, while body.at() on that null body throws. Earlier writes, such as those a test makes to
// set up its data, stay in the journal, which is why the last one is taken.
Write lastWrite(ClientsFixture& f)
{
    const QList<mwsim::JournalEntry> writes = f.clientWrites();
    if (writes.isEmpty())
        return {};
    return { writes.last().path, CatalogueFixture::bodyOf(writes.last()) };
}

// Null is mapped to a visible marker so that a field written as null cannot be mistaken for one
// written as an empty text. Any other value must be a JSON string, since get<std::string>() throws
// on numbers and objects.
QString text(const Json& value)
{
    return value.is_null() ? QStringLiteral("<null>") : QString::fromStdString(value.get<std::string>());
}

// Presses OK and waits until the save has ended.
bool saveAndWait(ClientForm* form)
{
    // The spy has to exist before the click. wait() counts only signals that arrive while it runs,
    // so it relies on the form ending its save after the click has returned, even when a validator
    // refuses at once. A true result means the save ended, not that it succeeded.
    QSignalSpy finished(form, &ClientForm::finished);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    return finished.wait(15000);
}

// The uuid is left unset, which marks the client as never stored. An empty clientNumber still
// fills the optional, so the form gets an empty text and not an absent value.
Client unstored(const QString& name, const QString& clientNumber)
{
    Client c;
    c.clientName = name;
    c.clientNumber = clientNumber;
    return c;
}

} // namespace

// Apart from validators(), which calls the rules directly, each test builds its own ClientsFixture
// on the stack. Writes, stored clients and journal entries of one test or data row are therefore
// not carried in a local into the next.
class TestUiClientForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buyerIdRoundTrip_data();
    void buyerIdRoundTrip();
    void validators_data();
    void validators();
    void validatorsOnTheForm();
    void identity_data();
    void identity();
    void newClientAlwaysFresh();
    void saveRefusals();
    void deleteNeedsUuid();
    void deleteRefusedIsReported();
    void deleteAccepted();
    void typeMenuAndKeyboard();
    void readOnlyInvoice();
    void fillFromRegister_data();
    void fillFromRegister();
};

void TestUiClientForm::buyerIdRoundTrip_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("code"); // -1: none
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("written");
    // The text is split at its first colon only: 12 becomes the code and "111:222", with its own
    // colon, stays the number.
    QTest::newRow("12:111:222") << "12:111:222" << 12 << "111:222" << false << "12:111:222";
    // Without a colon there is no code, the whole text is the number, and saving must not add a
    // prefix.
    QTest::newRow("111") << "111" << -1 << "111" << false << "111";
    // A cleared identification is written as null, neither as an empty text nor as a bare "10:".
    QTest::newRow("cleared") << "10:101234561" << 10 << "101234561" << true << "<null>";
}

void TestUiClientForm::buyerIdRoundTrip()
{
    QFETCH(QString, stored);
    QFETCH(int, code);
    QFETCH(QString, number);
    QFETCH(bool, clear);
    QFETCH(QString, written);
    ClientsFixture f;
    Client client = f.storedClient(QStringLiteral("Пекара Зрно"));
    client.clientNumber = stored;
    // The flag is true here because this client is already stored; identity() passes false for a
    // client that is not stored yet.
    QVERIFY(f.await(PosMwUtils::addClient(client, true)));
    ClientForm* form = f.openForm(client, false);
    QVERIFY(form);
    BuyerIdRow* row = form->buyerIdRow();
    // The code is an optional, and -1 stands for "none" so that one int column can cover both
    // cases.
    QCOMPARE(row->code().value_or(-1), code);
    QCOMPARE(row->number(), number);
    QCOMPARE(row->typeButton()->text(), code < 0 ? QStringLiteral("-") : QString::number(code) + QLatin1Char(':'));
    QCOMPARE(row->caption()->text(), code < 0 ? QStringLiteral("buyerId") : QString::number(code));
    // The type menu marks the current code, and no other, for a screen reader.
    const auto checkedCodes = [row] {
        QList<int> checked;
        for (QAction* action : row->typeMenu()->actions()) {
            // An entry that cannot be checked turns the whole result into -2, which equals none of
            // the expected lists. Skipping it instead would let a menu without check marks pass
            // whenever no code is expected.
            if (!action->isCheckable())
                return QList<int> { -2 };
            if (action->isChecked())
                checked << action->data().toInt();
        }
        return checked;
    };
    QCOMPARE(checkedCodes(), code < 0 ? QList<int> {} : QList<int> { code });
    // Clearing must drop three things together: the number, the code and the check mark in the
    // menu. A code left behind would still be joined to the number at the save.
    if (clear) {
        row->clearAction()->trigger();
        QVERIFY(row->number().isEmpty());
        QVERIFY(!row->code());
        QCOMPARE(checkedCodes(), QList<int> {});
    }
    QVERIFY(saveAndWait(form));
    const Write write = lastWrite(f);
    // A path ending in the uuid shows an update of the existing record; a creation goes to
    // /api/clients alone, as identity() checks.
    QCOMPARE(write.path, QStringLiteral("/api/clients/") + *client.uuid);
    QCOMPARE(text(write.body.at("clientNumber")), written);
    // The store is read back as well as the request, so this also covers what the write did. The
    // fallback is the same marker that text() gives for null, which lets one column serve both
    // checks.
    QCOMPARE(f.storedClient(QStringLiteral("Пекара Зрно")).clientNumber.value_or(QStringLiteral("<null>")), written);
}

void TestUiClientForm::validators_data()
{
    QTest::addColumn<int>("field"); // 0 registration number, 1 buyer id number, 2 e-mail
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Empty input passes here as it does for the e-mail below, so both fields are optional. Of the
    // other lengths tried, 8 and 13 digits pass while 7 and 14 do not.
    QTest::newRow("mb empty") << 0 << "" << "";
    QTest::newRow("mb 7") << 0 << "1234567" << "errorLongMbr";
    QTest::newRow("mb 8") << 0 << "12345678" << "";
    QTest::newRow("mb 13") << 0 << "1234567890123" << "";
    QTest::newRow("mb 14") << 0 << "12345678901234" << "errorLongMbr";
    // Letters, a colon, a blank and a tilde are all accepted. The limit is printable ASCII: the
    // tab row below is ASCII too, but a control character, and is refused.
    QTest::newRow("buyer ascii") << 1 << "AB:12 x~" << "";
    QTest::newRow("buyer diacritic") << 1 << "Ćirić" << "errorBuyerIdFormat";
    QTest::newRow("buyer cyrillic") << 1 << "123ђ" << "errorBuyerIdFormat";
    QTest::newRow("buyer tab") << 1 << "12\t3" << "errorBuyerIdFormat";
    QTest::newRow("mail empty") << 2 << "" << "";
    QTest::newRow("mail plain") << 2 << "ana.bora@firma.co.rs" << "";
    QTest::newRow("mail quoted") << 2 << "\"ana bora\"@firma.rs" << "";
    QTest::newRow("mail ip") << 2 << "kasa@[192.168.1.10]" << "";
    QTest::newRow("mail hyphen domain") << 2 << "a@moja-firma.rs" << "";
    // The validator does not trim: the same address without the blank would have the accepted
    // form.
    QTest::newRow("mail trailing blank") << 2 << "a@firma.rs " << "errorEmailFormat";
    QTest::newRow("mail no at") << 2 << "firma.rs" << "errorEmailFormat";
    QTest::newRow("mail one letter tld") << 2 << "a@firma.r" << "errorEmailFormat";
    QTest::newRow("mail double dot") << 2 << "a..b@firma.rs" << "errorEmailFormat";
    QTest::newRow("mail comma") << 2 << "a,b@firma.rs" << "errorEmailFormat";
    QTest::newRow("mail digit tld") << 2 << "a@firma.r5" << "errorEmailFormat";
}

void TestUiClientForm::validators()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(QString, message);
    std::optional<QString> result;
    // The field number picks the validator. Each returns an optional message, with no value
    // meaning the input is accepted.
    if (field == 0)
        result = client_form::checkIdentificationNumber(input);
    else if (field == 1)
        result = client_form::checkBuyerIdNumber(input);
    else
        result = client_form::checkEmail(input);
    // An absent message is compared as an empty text, which matches the empty message column of
    // the accepted rows.
    QCOMPARE(result.value_or(QString()), message);
}

void TestUiClientForm::validatorsOnTheForm()
{
    ClientsFixture f;
    ClientForm* form = f.openForm(std::nullopt, true, QStringLiteral("clientsNew"));
    QVERIFY(form);
    // Qt gives keyboard focus only inside the active window, so the setFocus() below depends on
    // this.
    QApplication::setActiveWindow(&f.window());
    // Letters cannot be typed into the registration number.
    QLineEdit* mb = form->lineEdit(ClientForm::Field::identificationNumber);
    mb->setFocus();
    // The two letters are dropped and the digits around them kept, leaving "12345". Its five
    // digits are then the wrong length, which the save below needs for its first message.
    QTest::keyClicks(mb, QStringLiteral("12ab345"));
    QCOMPARE(mb->text(), QStringLiteral("12345"));
    form->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("Купац"));
    form->buyerIdRow()->setNumber(QStringLiteral("Đ1"));
    form->lineEdit(ClientForm::Field::email)->setText(QStringLiteral("kupac@"));
    // All three inputs are wrong at the same time, so the checks below also prove that the save
    // does not stop at the first bad field.
    QVERIFY(saveAndWait(form));
    // Each message under its input; nothing is sent.
    QCOMPARE(form->field(ClientForm::Field::identificationNumber)->errorText(), QStringLiteral("errorLongMbr"));
    QCOMPARE(form->buyerIdRow()->errorText(), QStringLiteral("errorBuyerIdFormat"));
    QCOMPARE(form->field(ClientForm::Field::email)->errorText(), QStringLiteral("errorEmailFormat"));
    QVERIFY(f.clientWrites().isEmpty());
    // Put right, it saves and closes.
    mb->setText(QStringLiteral("12345678"));
    form->buyerIdRow()->setNumber(QStringLiteral("101"));
    form->lineEdit(ClientForm::Field::email)->setText(QStringLiteral("kupac@firma.rs"));
    // The pointer turns null when the form is destroyed, which is how the tests see a save that
    // closed it. The plain form pointer must not be used after that point.
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    // Exactly one write in the whole journal: the refused attempt before it added none.
    QCOMPARE(f.clientWrites().size(), 1);
    const Json body = lastWrite(f).body;
    QCOMPARE(text(body.at("identificationNumber")), QStringLiteral("12345678"));
    QCOMPARE(text(body.at("clientNumber")), QStringLiteral("101"));
    // Empty inputs are written as empty texts; no external identifier.
    QCOMPARE(text(body.at("street")), QString());
    QCOMPARE(text(body.at("externalId")), QStringLiteral("<null>"));
}

void TestUiClientForm::identity_data()
{
    QTest::addColumn<QString>("clientNumber");
    QTest::addColumn<bool>("ownUuid");
    QTest::addColumn<QString>("expected"); // "stored": the seeded client's uuid; "own"; "new"
    QTest::addColumn<QString>("searched");
    // Exactly one stored client has this identification: it is updated.
    QTest::newRow("exact single hit") << "10:101234561" << false << "stored" << "10:101234561";
    QTest::newRow("exact single hit over own uuid") << "10:101234561" << true << "stored" << "10:101234561";
    // Nobody has it: the client's own uuid, else a new record.
    QTest::newRow("no hit, no uuid") << "10:555000111" << false << "new" << "10:555000111";
    QTest::newRow("no hit, own uuid") << "10:555000111" << true << "own" << "10:555000111";
    // The search matches a pattern: its one hit is another client and is left alone.
    QTest::newRow("pattern hit, not exact") << "10:10123456%" << false << "new" << "10:10123456%";
    // No identification (an empty one alike) is searched as "-", which no client has.
    QTest::newRow("empty identification") << "" << false << "new" << "-";
}

void TestUiClientForm::identity()
{
    QFETCH(QString, clientNumber);
    QFETCH(bool, ownUuid);
    QFETCH(QString, expected);
    QFETCH(QString, searched);
    ClientsFixture f;
    const Client seeded = f.storedClient(QStringLiteral("Грађевинар д.о.о."));
    // This count is the baseline for the checks at the end. It is read again below once the extra
    // client has been added, as that client would otherwise look like one created by the form.
    QList<Client> before = f.storedClients();
    Client client = unstored(QStringLiteral("Купац из регистра"), clientNumber);
    if (ownUuid) {
        // A client stored under its own uuid, with another identification by now.
        client.uuid = QStringLiteral("0c4e6a7e-1111-4a2b-8c3d-000000000001");
        // The store gets the old name and "10:000" under the same uuid, while the form opens with
        // the row's number. Searching for that number therefore cannot find this record, and only
        // the uuid leads to it.
        Client stored = client;
        stored.clientName = QStringLiteral("Стари купац");
        stored.clientNumber = QStringLiteral("10:000");
        QVERIFY(f.await(PosMwUtils::addClient(stored, false)));
        before = f.storedClients();
    }
    ClientForm* form = f.openForm(client, false);
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    // The search went for the identification as it was when the form opened.
    const Json search = CatalogueFixture::bodyOf(f.requests(QStringLiteral("clients/search")).last());
    // The value is read from the first condition of the filter, where the form puts the
    // identification it looks for.
    QCOMPARE(text(search.at("filter").at("conditions").at(0).at("value")), searched);
    const Write write = lastWrite(f);
    const QString uuid = text(write.body.at("uuid"));
    // The exact hit wins even when the client brings its own uuid: path and body both carry the
    // seeded uuid, the number of clients stays the same, and the seeded record now has the form's
    // name.
    if (expected == QStringLiteral("stored")) {
        QCOMPARE(write.path, QStringLiteral("/api/clients/") + *seeded.uuid);
        QCOMPARE(uuid, *seeded.uuid);
        QCOMPARE(f.storedClients().size(), before.size());
        QCOMPARE(f.storedClient(QStringLiteral("Купац из регистра")).uuid, seeded.uuid);
    } else if (expected == QStringLiteral("own")) {
        QCOMPARE(write.path, QStringLiteral("/api/clients/") + *client.uuid);
        QCOMPARE(f.storedClients().size(), before.size());
    } else {
        QCOMPARE(write.path, QStringLiteral("/api/clients"));
        // The uuid of a new record is already in the body of the POST, so it must parse as a real
        // one here.
        QVERIFY(!QUuid::fromString(uuid).isNull());
        QCOMPARE(f.storedClients().size(), before.size() + 1);
        // The near hit is untouched.
        QCOMPARE(f.storedClient(QStringLiteral("Грађевинар д.о.о.")).toJson(), seeded.toJson());
    }
}

void TestUiClientForm::newClientAlwaysFresh()
{
    ClientsFixture f;
    const Client seeded = f.storedClient(QStringLiteral("Пекара Зрно"));
    // The journal is emptied so that the check for no search below sees only what the form itself
    // sends.
    f.sim().clearJournal();
    // The form is filled from a stored client but opened with true as second argument, where
    // identity() passes false. That makes the save skip the search and ignore the uuid it was
    // given.
    ClientForm* form = f.openForm(seeded, true, QStringLiteral("clientsNew"));
    QCOMPARE(form->secondButton()->text(), QStringLiteral("delete"));
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    // No identity search: a new record with a fresh uuid.
    QVERIFY(f.requests(QStringLiteral("clients/search")).isEmpty());
    const Write write = lastWrite(f);
    QCOMPARE(write.path, QStringLiteral("/api/clients"));
    QVERIFY(text(write.body.at("uuid")) != *seeded.uuid);
    // Four seeded clients plus the new one; an overwritten original would leave four.
    QCOMPARE(f.storedClients().size(), 5);
}

void TestUiClientForm::saveRefusals()
{
    ClientsFixture f;
    // A name of blanks: the toast, nothing sent.
    ClientForm* form = f.openForm(std::nullopt, false, QStringLiteral("clientsNew"));
    form->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("   "));
    // A refusal on the client side also ends with finished, so the same helper serves saves that
    // send nothing.
    QVERIFY(saveAndWait(form));
    QCOMPARE(f.currentToast(), QStringLiteral("clientRequiredFields"));
    QVERIFY(f.clientWrites().isEmpty());
    // An external identifier of blanks would be dropped, but the field is not there for new ones.
    QVERIFY(!form->field(ClientForm::Field::externalId)->isVisibleTo(form));

    // The middleware refuses: the toast, the form stays with its inputs.
    form->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("Купац"));
    f.sim().failNext(QStringLiteral("clients"), 500, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    QVERIFY(saveAndWait(form));
    QTRY_COMPARE(f.currentToast(), QStringLiteral("clientAddError"));
    // The very same form must still be on the current page, since a rebuilt one would have lost
    // the inputs checked next.
    QCOMPARE(f.navigator()->currentPage()->findChild<ClientForm*>(), form);
    QCOMPARE(form->lineEdit(ClientForm::Field::name)->text(), QStringLiteral("Купац"));
    // OK has to be usable again after a failure, or the user could not retry.
    QVERIFY(form->okButton()->isEnabled());

    // The identity search fails: nothing is written, the form stays.
    Client stored = f.storedClient(QStringLiteral("Пекара Зрно"));
    // Three blanks are put into a field that is shown for a stored client. They must come out as
    // null in the last check of this test.
    stored.externalId = QStringLiteral("   ");
    ClientForm* edit = f.openForm(stored, false);
    QVERIFY(edit->field(ClientForm::Field::externalId)->isVisibleTo(edit));
    // Counts are compared here, not checked for empty, because the journal still reaches back over
    // the refused POST above.
    const int writes = int(f.clientWrites().size());
    // The failure covers one search only: the second press of OK below has to get through its
    // search and save.
    f.sim().failNext(QStringLiteral("clients/search"), 500, Json { { "message", "down" } });
    QVERIFY(saveAndWait(edit));
    QCOMPARE(int(f.clientWrites().size()), writes);
    QVERIFY(edit->okButton()->isEnabled());
    // Saved, the blank external identifier goes as absent.
    QPointer<ClientForm> alive(edit);
    QTest::mouseClick(edit->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QCOMPARE(text(lastWrite(f).body.at("externalId")), QStringLiteral("<null>"));
}

void TestUiClientForm::deleteNeedsUuid()
{
    ClientsFixture f;
    // A register hit that was never stored: "delete" only discards it.
    CompanySearch hit;
    hit.name = QStringLiteral("Нова фирма");
    hit.taxId = QStringLiteral("111222333");
    ClientForm* form = f.openForm(hit.client(), false);
    QCOMPARE(form->secondButton()->text(), QStringLiteral("delete"));
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    YesNoDialog* dialog = f.yesNo();
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("clientDelete"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Confirming closes the form even though no request is made, because without a uuid there is
    // no record to address.
    QTRY_VERIFY(!alive);
    // The whole journal is searched for the method, whatever the path, so a DELETE with an empty
    // or wrong uuid would be caught too.
    for (const mwsim::JournalEntry& entry : f.sim().journal())
        QVERIFY2(entry.method != QStringLiteral("DELETE"), qPrintable(entry.path));
    QCOMPARE(f.storedClients().size(), 4);
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiClientForm::deleteRefusedIsReported()
{
    ClientsFixture f;
    const Client stored = f.storedClient(QStringLiteral("Пекара Зрно"));
    ClientForm* form = f.openForm(stored, false);
    // The failure is bound to DELETE on this uuid, so other requests are not the ones refused.
    f.sim().failNext(QStringLiteral("clients/") + *stored.uuid, 409, Json { { "message", "in use" } }, 1, QStringLiteral("DELETE"));
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    // The spy is set up between the two clicks: the first only opens the question, and the
    // deletion that ends with finished starts with the confirmation.
    QSignalSpy finished(form, &ClientForm::finished);
    QTest::mouseClick(f.yesNo()->confirmButton(), Qt::LeftButton);
    QVERIFY(finished.wait(15000));
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("clientDeleteError") });
    // The form stays, the client too.
    QCOMPARE(f.navigator()->currentPage()->findChild<ClientForm*>(), form);
    QCOMPARE(f.storedClient(QStringLiteral("Пекара Зрно")).uuid, stored.uuid);
    // One request exactly: a refused deletion is reported and not tried again.
    QCOMPARE(f.requests(QStringLiteral("clients/") + *stored.uuid, QStringLiteral("DELETE")).size(), 1);
}

void TestUiClientForm::deleteAccepted()
{
    ClientsFixture f;
    // The list screen is opened first so that the form lies above it, giving the accepted deletion
    // a page to return to.
    Clients* screen = f.openClients();
    const Client stored = f.storedClient(QStringLiteral("Пекара Зрно"));
    ClientForm* form = f.openForm(stored, false);
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    // Back only closes the question.
    QTest::mouseClick(f.yesNo()->backButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.yesNo());
    // Going back must leave the form usable, as the second click on the same button below asks the
    // question again.
    QCOMPARE(f.requests(QStringLiteral("clients/") + *stored.uuid, QStringLiteral("DELETE")).size(), 0);
    QTest::mouseClick(form->secondButton(), Qt::LeftButton);
    QTest::mouseClick(f.yesNo()->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(f.navigator()->currentPage(), screen);
    // The list, notified after the answer, no longer holds it.
    QTRY_COMPARE(screen->list()->model()->rowCount(), 3);
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiClientForm::typeMenuAndKeyboard()
{
    ClientsFixture f;
    ClientForm* form = f.openForm(std::nullopt, false, QStringLiteral("clientsNew"));
    BuyerIdRow* row = form->buyerIdRow();
    const QList<QAction*> actions = row->typeMenu()->actions();
    QCOMPARE(actions.size(), 19);
    QCOMPARE(actions.constFirst()->text(), QStringLiteral("10: buyerId10"));
    QCOMPARE(actions.constLast()->text(), QStringLiteral("40: buyerId40"));
    QApplication::setActiveWindow(&f.window());
    // Tab goes through the row as it is shown: type, number, register search.
    QLineEdit* name = form->lineEdit(ClientForm::Field::name);
    name->setFocus();
    // Focus may arrive only once the window has become active, so this waits before the first Tab
    // is sent.
    QTRY_VERIFY(name->hasFocus());
    // The list gives the expected order, starting from the name field. Each Tab goes to whichever
    // widget has focus at that moment, so a wrong stop shows up at its own step.
    for (QWidget* next : QList<QWidget*> { row->typeButton(), row->numberEdit(), row->findChild<QToolButton*>(QStringLiteral("buyerIdSearch")) }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // A screen reader hears what the button chooses, and the code chosen once there is one.
    QCOMPARE(row->typeButton()->accessibleName(), QStringLiteral("sifra: buyerId"));
    row->typeButton()->setFocus();
    QTest::keyClick(row->typeButton(), Qt::Key_Space);
    QTRY_VERIFY(row->typeMenu()->isVisible());
    // Opened by a key with nothing chosen yet, the menu starts on its first entry.
    QCOMPARE(row->typeMenu()->activeAction(), actions.constFirst());
    // One step down from the first entry, 10, reaches 11, and Return chooses it. This gives the
    // code expected in the checks that follow.
    QTest::keyClick(row->typeMenu(), Qt::Key_Down);
    QTest::keyClick(row->typeMenu(), Qt::Key_Return);
    QTRY_COMPARE(row->code().value_or(-1), 11);
    QCOMPARE(row->typeButton()->text(), QStringLiteral("11:"));
    QCOMPARE(row->typeButton()->accessibleName(), QStringLiteral("sifra: buyerId, 11"));
    QCOMPARE(row->prefix()->text(), QStringLiteral("11:"));
    // Choosing a type passes focus on to the number, so the user can type it straight away.
    QTRY_VERIFY(row->numberEdit()->hasFocus());
    // Enter moves on through the inputs.
    QTest::keyClicks(row->numberEdit(), QStringLiteral("0101990800123"));
    QTest::keyClick(row->numberEdit(), Qt::Key_Return);
    QVERIFY(!row->numberEdit()->hasFocus());
    form->lineEdit(ClientForm::Field::name)->setText(QStringLiteral("Петар"));
    // Ctrl+Enter saves from anywhere in the form.
    QPointer<ClientForm> alive(form);
    QTest::keyClick(form->lineEdit(ClientForm::Field::city), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!alive);
    // The code and the number are joined again with a colon: 11 and "0101990800123" give
    // "11:0101990800123".
    QCOMPARE(text(lastWrite(f).body.at("clientNumber")), QStringLiteral("11:0101990800123"));
}

void TestUiClientForm::readOnlyInvoice()
{
    ClientsFixture f;
    // The flag is set before the form is opened, so the form is built under it.
    f.ds().isReadOnlyInvoice = true;
    const Client stored = f.storedClient(QStringLiteral("Пекара Зрно"));
    ClientForm* form = f.openForm(stored, false);
    BuyerIdRow* row = form->buyerIdRow();
    QVERIFY(!row->typeButton()->isEnabled());
    // The call bypasses the disabled button: the menu has to stay shut by its own check as well.
    row->openTypeMenu();
    QVERIFY(!row->typeMenu()->isVisible());
    QVERIFY(row->numberEdit()->isReadOnly());
    // Triggering the action directly must change nothing either: the stored "10:109876543" keeps
    // both its number and its code.
    row->clearAction()->trigger();
    QCOMPARE(row->number(), QStringLiteral("109876543"));
    QCOMPARE(row->code().value_or(-1), 10);
    // The register search still fills it.
    CompanySearch hit;
    hit.name = QStringLiteral("Дом здравља Врачар");
    hit.taxId = QStringLiteral("100200300");
    // The budget identifier decides the type. With it the code becomes 12 and the number is the
    // tax number and this value joined by a colon, "100200300:60123".
    hit.budgetId = QStringLiteral("60123");
    form->fillFromCompany(hit);
    QCOMPARE(row->number(), QStringLiteral("100200300:60123"));
    QCOMPARE(row->code().value_or(-1), 12);
    f.ds().isReadOnlyInvoice = false;
}

void TestUiClientForm::fillFromRegister_data()
{
    QTest::addColumn<QString>("taxId");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("budget");
    // Through the form's own register search button, picking the hit found by its tax number.
    QTest::newRow("type 10") << "101234561" << "10:101234561" << false;
    QTest::newRow("type 12") << "100111222" << "12:100111222:10520" << true;
}

void TestUiClientForm::fillFromRegister()
{
    QFETCH(QString, taxId);
    QFETCH(QString, written);
    QFETCH(bool, budget);
    ClientsFixture f;
    QStringList anchors;
    // The factory is set on the class, not on one sheet, and holds the local list by reference. It
    // is therefore emptied further down, as soon as the search sheet has been built and its anchor
    // noted.
    ModalSheet::setHelpIconFactory([&anchors](const QString& anchor) -> QWidget* {
        anchors << anchor;
        return new QWidget;
    });
    ClientForm* form = f.openForm(std::nullopt, false, QStringLiteral("clientsNew"));
    form->lineEdit(ClientForm::Field::email)->setText(QStringLiteral("kasa@firma.rs"));
    form->lineEdit(ClientForm::Field::phone)->setText(QStringLiteral("011 222"));
    QTest::mouseClick(form->buyerIdRow()->searchButton(), Qt::LeftButton);
    auto* search = f.sheetContent<CompaniesSearch>();
    QVERIFY(search);
    // Opened from a client form, the search offers no entry for adding a client, as the form
    // itself is already doing that.
    QVERIFY(!search->model()->showAdd());
    ModalSheet::setHelpIconFactory({});
    QCOMPARE(anchors, QStringList { QStringLiteral("companySearch") });
    search->field(CompaniesSearch::Field::taxId)->lineEdit()->setText(taxId);
    QSignalSpy found(search, &CompaniesSearch::searchFinished);
    QTest::mouseClick(search->findButton(), Qt::LeftButton);
    QVERIFY(found.wait(15000));
    QTRY_COMPARE(search->model()->rowCount(), 1);
    QListView* view = search->listView();
    // An item view takes its mouse input on the viewport, and visualRect() is in viewport
    // coordinates, so the click is sent there, to the middle of the only row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(search->model()->index(0)).center());
    // Picking a hit closes the sheet, and only then are the form's inputs compared.
    QTRY_COMPARE(f.sheetCount(), 0);
    BuyerIdRow* row = form->buyerIdRow();
    QCOMPARE(QString::number(*row->code()) + QLatin1Char(':') + row->number(), written);
    QCOMPARE(form->budgetBox()->isChecked(), budget);
    QVERIFY(!form->lineEdit(ClientForm::Field::name)->text().isEmpty());
    QVERIFY(!form->lineEdit(ClientForm::Field::identificationNumber)->text().isEmpty());
    // The e-mail and phone typed before the search must survive it, while the name and
    // registration number are filled from the hit.
    QCOMPARE(form->lineEdit(ClientForm::Field::email)->text(), QStringLiteral("kasa@firma.rs"));
    QCOMPARE(form->lineEdit(ClientForm::Field::phone)->text(), QStringLiteral("011 222"));
    QPointer<ClientForm> alive(form);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    const Json body = lastWrite(f).body;
    QCOMPARE(text(body.at("clientNumber")), written);
    // The flag in the body follows the budget box, which the hit has set: false for the type 10
    // row, true for type 12.
    QCOMPARE(body.at("cir").get<bool>(), budget);
}

// Supplies main() with the application object that widgets need. The include below it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestUiClientForm)
#include "test_ui_client_form.moc"
