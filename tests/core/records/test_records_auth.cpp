/*
 * Pins down how the authentication records travel between JSON and C++ and how a cashier's rights
 * table answers access questions. Slots with a _data twin run once per row it adds: JSON rows go
 * through the shared case table, which compares the text written back or the key path of a
 * failure, and rights rows carry a ready-made Cashier. The remaining slots check the default
 * rights table, the cashier's text form and the parsing of a whole authentication answer.
 */
#include "json_case_table.h"
#include "models/auth/access_rights.h"
#include "models/auth/auth_data.h"
#include "models/auth/cashier.h"
#include "models/auth/device_data.h"

#include <QTest>

namespace {

// Sets the parsed table straight on the record, past Cashier::fromJson, so tables of odd shape
// reach hasRights exactly as written in the row. The reader takes rights only as JSON text.
Cashier cashierWith(const char* rightsJson, std::optional<bool> admin = false)
{
    Cashier c;
    c.id = 2;
    c.isAdmin = admin;
    c.accessRights = json::parse(rightsJson);
    return c;
}

// Goes through the real reader, so a record without rights comes back holding the default table.
Cashier readCashier(const char* text)
{
    return Cashier::fromJson(json::parse(text));
}

} // namespace

// Lets a Cashier be stored in a QVariant and used as a test data column; it has to stand at global
// scope, before the first such use.
Q_DECLARE_METATYPE(Cashier)

class TestRecordsAuth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        // The expected text is compared character by character, so key order and the explicit
        // nulls matter. Only the header text differs between the two device rows, hence the %1.
        const QString deviceWritten = QStringLiteral(
            R"({"deviceName":"Kasa 1","deviceModel":null,"companyName":"Zrno","receiptHeaderImage":"img",)"
            R"("receiptHeaderTextLines":"%1","receiptFooterImage":null,"receiptFooterTextLines":"Hvala",)"
            R"("receiptDiscountText":null,"memoImage":null})");
        // With both header keys present, headerText gives "Short" and "Long" is dropped. The
        // footer arrives as footerText and leaves as receiptFooterTextLines.
        addCase("device: short key wins, receipt key written", "DeviceData",
            QStringLiteral(
                R"({"deviceName":"Kasa 1","companyName":"Zrno","headerText":"Short",)"
                R"("receiptHeaderTextLines":"Long","receiptHeaderImage":"img","footerText":"Hvala"})"),
            deviceWritten.arg("Short"));
        // Without headerText the long key supplies "Long". The image comes under its short key
        // here and is still written as receiptHeaderImage.
        addCase("device: receipt keys alone", "DeviceData",
            QStringLiteral(R"({"deviceName":"Kasa 1","companyName":"Zrno","receiptHeaderTextLines":"Long",)"
                           R"("headerImage":"img","receiptFooterTextLines":"Hvala"})"),
            deviceWritten.arg("Long"));
        addFailure("device: name as a number", "DeviceData", QStringLiteral(R"({"deviceName":1})"),
            QStringLiteral("deviceName"));

        // The unknown token key is not carried over, and the output follows the writer's key
        // order, not that of the input.
        addCase("auth: profile", "AuthData",
            QStringLiteral(R"({"profile":{"deviceName":"D","baseUrl":"mw.local"},"token":"x"})"),
            QStringLiteral(R"({"profile":{"baseUrl":"mw.local","companyName":null,"deviceName":"D",)"
                           R"("deviceModel":null}})"));
        addFailure("auth: no profile", "AuthData", QStringLiteral("{}"), QStringLiteral("profile"));
        // A failure inside a nested record reports the dotted path from the outermost object.
        addFailure("auth: profile without address", "AuthData", QStringLiteral(R"({"profile":{}})"),
            QStringLiteral("profile.baseUrl"));

        // quoted() adds the surrounding quotes and escapes the inner ones, so %1 stands bare in
        // the outer JSON.
        addCase("cashier: rights carried as JSON text", "Cashier",
            QStringLiteral(R"({"id":3,"pin":"1234","name":"Ana","isAdmin":false,"accessRights":%1})")
                .arg(quoted(R"({"invoice":{"discount":false}})")),
            QStringLiteral(R"({"id":3,"pin":"1234","name":"Ana","isAdmin":false,"accessRights":%1})")
                .arg(quoted(R"({"invoice":{"discount":false}})")));
        addFailure("cashier: rights as an object, not text", "Cashier",
            QStringLiteral(R"({"accessRights":{"invoice":{}}})"), QStringLiteral("accessRights"));
        // The outer JSON is valid and only the carried text is broken; the failure must still name
        // the outer key, so the reader reports it as a FormatException with a path.
        addFailure("cashier: rights text that is not JSON", "Cashier",
            QStringLiteral(R"({"accessRights":%1})").arg(quoted("{")), QStringLiteral("accessRights"));
        addFailure("cashier: rights text holding a list", "Cashier",
            QStringLiteral(R"({"accessRights":"[]"})"), QStringLiteral("accessRights"));
        addFailure(
            "cashier: PIN as a number", "Cashier", QStringLiteral(R"({"pin":1234})"), QStringLiteral("pin"));
    }
    void readsAndWritesJson()
    {
        // The keys must match the kind strings of the rows; a row whose kind is not registered
        // here fails.
        jsoncases::check({
            { QStringLiteral("DeviceData"), jsoncases::roundTrip<DeviceData> },
            { QStringLiteral("AuthData"), jsoncases::roundTrip<AuthData> },
            { QStringLiteral("Cashier"), jsoncases::roundTrip<Cashier> },
        });
    }

    void missingOrNullRightsMeanTheDefaultTable_data()
    {
        QTest::addColumn<QString>("cashier");
        QTest::newRow("no rights key") << R"({"id":1,"name":"Ana"})";
        QTest::newRow("rights null") << R"({"id":1,"accessRights":null})";
        // The text parses to a JSON null, which must count the same as a missing key, unlike a
        // text holding a list.
        QTest::newRow("rights the text null") << R"({"id":1,"accessRights":"null"})";
    }
    void missingOrNullRightsMeanTheDefaultTable()
    {
        QFETCH(QString, cashier);
        const Cashier c = Cashier::fromJson(json::parse(cashier.toUtf8()));
        QCOMPARE(QString::fromUtf8(json::dump(c.accessRights)),
            QString::fromUtf8(json::dump(Cashier::getDefaultAccessRights())));
        // Written back, the table goes out as its JSON text.
        const Json written = c.toJson();
        QVERIFY(written.at("accessRights").is_string());
        QCOMPARE(json::parse(QByteArray::fromStdString(written.at("accessRights").get<std::string>())),
            Cashier::getDefaultAccessRights());
    }

    void rightsChecks_data()
    {
        QTest::addColumn<Cashier>("cashier");
        QTest::addColumn<QString>("section");
        // The null variant becomes an empty optional in rightsChecks.
        QTest::addColumn<QVariant>("right"); // null: the section as a whole
        QTest::addColumn<bool>("allowed");

        const Cashier defaults = readCashier(R"({"id":1})");
        QTest::newRow("default: invoice discount") << defaults << "invoice" << QVariant("discount") << true;
        QTest::newRow("default: refund") << defaults << "invoice" << QVariant("Refund") << true;
        QTest::newRow("default: e-invoice tab")
            << defaults << "transactions" << QVariant("eInvoiceOverview") << true;
        QTest::newRow("default: info as a whole") << defaults << "info" << QVariant() << true;
        QTest::newRow("default: a report") << defaults << "reports" << QVariant("inventoryReport") << true;
        QTest::newRow("default: a settings section") << defaults << "settings" << QVariant("print") << false;
        QTest::newRow("default: settings as a whole") << defaults << "settings" << QVariant() << false;
        QTest::newRow("default: unknown section") << defaults << "kitchen" << QVariant() << false;
        QTest::newRow("default: unknown right") << defaults << "invoice" << QVariant("fly") << false;

        // The admin flag outweighs the table: neither an empty table nor, below, a null one takes
        // a right away.
        const Cashier admin = cashierWith("{}", true);
        QTest::newRow("admin with an empty table: a right")
            << admin << "settings" << QVariant("backup") << true;
        QTest::newRow("admin with an empty table: a section") << admin << "reports" << QVariant() << true;
        Cashier adminWithoutTable = admin;
        adminWithoutTable.accessRights = Json();
        QTest::newRow("admin without a table") << adminWithoutTable << "invoice" << QVariant() << true;

        const Cashier noReports = cashierWith(R"({"invoice":{"discount":true}})");
        QTest::newRow("stored table lacks reports: a report")
            << noReports << "reports" << QVariant("overview") << false;
        QTest::newRow("stored table lacks reports: whole") << noReports << "reports" << QVariant() << false;
        // A stored table is not topped up from the defaults: discount is granted there, yet
        // refused here because the stored section omits it.
        const Cashier noDiscount = cashierWith(R"({"invoice":{"Normal":true}})");
        QTest::newRow("stored invoice section lacks discount")
            << noDiscount << "invoice" << QVariant("discount") << false;
        const Cashier allOff = cashierWith(R"({"reports":{"reports":false,"overview":false}})");
        QTest::newRow("all rights off: section fails") << allOff << "reports" << QVariant() << false;
        // A section as a whole passes once one of its rights is true. The right that shares the
        // section's name has no special say: it is false here and the section still passes.
        const Cashier oneOn = cashierWith(R"({"reports":{"reports":false,"overview":true}})");
        QTest::newRow("one right on: section passes") << oneOn << "reports" << QVariant() << true;
        const Cashier empty = cashierWith(R"({"reports":{}})");
        QTest::newRow("empty section fails") << empty << "reports" << QVariant() << false;
        Cashier noTable;
        QTest::newRow("no table at all") << noTable << "invoice" << QVariant("Sale") << false;
        const Cashier nullSection = cashierWith(R"({"invoice":null})");
        QTest::newRow("section held as null") << nullSection << "invoice" << QVariant() << false;
        // Only a JSON true grants a right. The text "yes" and the number 1 do not, and a section
        // that is a bare true is refused instead of raising an error.
        const Cashier malformed = cashierWith(R"({"invoice":{"discount":"yes","order":1},"info":true})");
        QTest::newRow("malformed: right as text") << malformed << "invoice" << QVariant("discount") << false;
        QTest::newRow("malformed: right as number") << malformed << "invoice" << QVariant("order") << false;
        QTest::newRow("malformed: whole section of non-booleans")
            << malformed << "invoice" << QVariant() << false;
        QTest::newRow("malformed: section that is not a table") << malformed << "info" << QVariant() << false;
        const Cashier nullRight = cashierWith(R"({"invoice":{"discount":null}})");
        QTest::newRow("right held as null") << nullRight << "invoice" << QVariant("discount") << false;
    }
    void rightsChecks()
    {
        QFETCH(Cashier, cashier);
        QFETCH(QString, section);
        QFETCH(QVariant, right);
        QFETCH(bool, allowed);
        const std::optional<QString> r = right.isNull() ? std::nullopt : std::optional(right.toString());
        QCOMPARE(cashier.hasRights(section, r), allowed);
    }

    void defaultTableIsFreshEachTime()
    {
        Json first = Cashier::getDefaultAccessRights();
        const Json second = Cashier::getDefaultAccessRights();
        // Backup is false by default, so a table shared between calls would show this change in
        // the checks below.
        first["settings"]["backup"] = true;
        first.erase("info");
        QCOMPARE(second.at("settings").at("backup").get<bool>(), false);
        QVERIFY(second.contains("info"));
        QCOMPARE(accessRights::defaultTable().at("settings").at("backup").get<bool>(), false);

        QStringList sections;
        for (const auto& [name, value] : second.items())
            sections << QString::fromStdString(name);
        // This order is not alphabetical, so it holds only while the JSON type keeps keys in
        // insertion order.
        QCOMPARE(sections, QStringList({ "invoice", "transactions", "info", "reports", "settings" }));
        // Adding or removing a default right in these sections means changing the count here too.
        QCOMPARE(second.at("invoice").size(), size_t(11));
        QCOMPARE(second.at("reports").size(), size_t(12));
        QCOMPARE(second.at("settings").size(), size_t(13));
        QCOMPARE(QString::fromStdString(second.at("invoice").begin().key()), QStringLiteral("invoiceCreate"));
        QCOMPARE(
            QString::fromStdString(second.at("reports").items().begin().key()), QStringLiteral("reports"));
    }

    void textFormNeverShowsThePin()
    {
        const Cashier c = readCashier(R"({"id":4,"pin":"9362","name":"Ana","isAdmin":true})");
        QCOMPARE(c.toString(), QStringLiteral("Cashier {id: 4, name: Ana, admin true}"));
        // The digits occur nowhere else in the record, so finding them could only mean the PIN
        // leaked.
        QVERIFY(!c.toString().contains(QStringLiteral("9362")));
    }

    void authAnswerTextMustHoldAnObject()
    {
        QCOMPARE(authDataFromJson(R"({"profile":{"baseUrl":"u"}})").profile.baseUrl, QStringLiteral("u"));
        // A list is valid JSON and "{" is not, yet both must surface as the same exception type,
        // so one handler covers them.
        QVERIFY_THROWS_EXCEPTION(FormatException, authDataFromJson("[]"));
        QVERIFY_THROWS_EXCEPTION(FormatException, authDataFromJson("{"));
    }
};

QTEST_GUILESS_MAIN(TestRecordsAuth)
#include "test_records_auth.moc"
