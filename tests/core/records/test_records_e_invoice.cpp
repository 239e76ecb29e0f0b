/*
 * Checks the records around electronic invoices: the invoice with its parties, lines and
 * attachments, the unit and exemption lists, the rows of a stock import and the status names.
 * Reading and writing JSON is driven by a table whose rows name the type to use, and the builders
 * at the top create matching input and expected output from the same party text. The other slots
 * cover what the records work out for themselves, such as which comment applies to a status or
 * which colour and message an import row gets. Messages are checked through a fake translator, so
 * the expected text shows the message name and its arguments.
 */
#include "json_case_table.h"
#include "models/e_invoice/e_invoice.h"
#include "models/e_invoice/import_result.h"
#include "models/e_invoice/purchase_status.h"
#include "models/e_invoice/sales_status.h"
#include "models/e_invoice/unit_measures.h"
#include "models/e_invoice/vat_exemption_reason.h"
#include "support/fake_translator.h"

#include <QSet>
#include <QTest>

namespace {

// Serves both as input and as expected output, so it has to list each key in written order with
// its nulls. The bank account is the one snake-case key.
const char* const kParty = R"({"name":"Zrno","city":null,"email":null,"registrationId":"0876","taxId":"100",)"
                           R"("address":null,"phone":null,"bank_account":"160-1"})";

// One arg call fills both %1 places, making supplier and customer the same party. The extra text
// is added after that, and must be empty or start with a comma.
QString eInvoice(const QString& extra)
{
    return QStringLiteral(R"({"supplier":%1,"customer":%1,"invoiceNumber":"F-1","type":"Invoice",)")
               .arg(QString::fromUtf8(kParty))
        + QStringLiteral(R"("totalAmount":120,"lastModifiedUtc":"2024-03-05T14:30:00Z")") + extra
        + QLatin1Char('}');
}

// Builds the expected text key by key in written order. For each key the caller's value wins, then
// the fixed one, then null: with invoiceId given as 77, totalAmount still becomes 120.0 and note
// becomes null. Values are raw JSON, so texts need their own quotes. A value under a key missing
// from the list is not used, so a new member has to be added to the list too.
QString writtenEInvoice(const QHash<QString, QString>& values)
{
    const QStringList keys = { "invoiceId", "actualDeliveryDate", "paymentDueDate", "issueDate",
        "invoicePeriodCode", "totalAmount", "currency", "note", "buyerReference", "orderReference",
        "contractDocumentReference", "payeeFinancialAccount", "items", "status", "comment", "cancelComment",
        "stornoComment", "lastModifiedUtc", "invoicePdfBase64", "isRead", "sendToCir", "attachments",
        "imported" };
    const QHash<QString, QString> fixed = { { "totalAmount", "120.0" }, { "items", "[]" },
        { "attachments", "[]" }, { "lastModifiedUtc", R"("2024-03-05T14:30:00.000Z")" } };
    QStringList parts;
    parts << QStringLiteral(R"("supplier":%1,"customer":%1,"invoiceNumber":"F-1","type":"Invoice")")
                 .arg(QString::fromUtf8(kParty));
    // Key and value go in through a single arg call, so a percent sign inside a value is not
    // mistaken for a placeholder.
    for (const QString& key : keys)
        parts << QStringLiteral("\"%1\":%2")
                     .arg(key, values.value(key, fixed.value(key, QStringLiteral("null"))));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A null pointer means the comment is absent, which differs from an empty text. Status must not be
// null in spirit: each row passes one, since it decides which comment is chosen.
EInvoice withStatus(const char* status, const char* comment, const char* cancel, const char* storno)
{
    EInvoice e;
    e.status = QString::fromLatin1(status);
    auto opt = [](const char* t) { return t ? std::optional(QString::fromUtf8(t)) : std::nullopt; };
    e.comment = opt(comment);
    e.cancelComment = opt(cancel);
    e.stornoComment = opt(storno);
    return e;
}

// The text must hold a JSON object. For JSON null the reader returns an empty optional, which must
// not be dereferenced; importRowNullIsNoRow covers that case on its own.
ImportResult importRow(const char* text)
{
    return *ImportResult::fromJson(json::parse(text));
}

} // namespace

// Needed so that a whole invoice can be a column in commentFollowsTheStatus_data and be fetched
// again.
Q_DECLARE_METATYPE(EInvoice)

class TestRecordsEInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesJson_data()
    {
        using namespace jsoncases;
        addColumns();
        addCase("e-invoice: no lines or attachments", "EInvoice", eInvoice({}), writtenEInvoice({}));
        // Issue and due dates lose their time of day on writing, so 2024-03-05T14:30:00 becomes
        // 2024-03-05. The last change keeps its time and gains milliseconds, as the builder's
        // fixed value shows.
        addCase("e-invoice: dates written as their day, last change in full", "EInvoice",
            eInvoice(R"(,"issueDate":"2024-03-05T14:30:00","paymentDueDate":"2024-04-05","invoiceId":77)"),
            writtenEInvoice({ { "issueDate", R"("2024-03-05")" }, { "paymentDueDate", R"("2024-04-05")" },
                { "invoiceId", "77" } }));
        // Attachments are read as bare ids and written as objects with an id and data. A null id
        // is not dropped; it gives an entry whose two members are null.
        addCase("e-invoice: attachment ids become attachments without data", "EInvoice",
            eInvoice(R"(,"attachments":["a-1",null])"),
            writtenEInvoice({ { "attachments", R"([{"id":"a-1","data":null},{"id":null,"data":null}])" } }));
        // Whole numbers in the input come out with a fraction because the fields are doubles. A
        // discount of 0 must stay 0.0 and not turn into null, while the discount amount, which is
        // absent, does become null.
        addCase("e-invoice: lines, whole discount read as a double", "EInvoice",
            eInvoice(
                R"(,"items":[{"name":"Hleb","taxCategory":"S","taxPercent":20,"totalAmount":120,)"
                R"("unitCode":"H87","unitPrice":60,"quantity":2,"discount":0}],"status":"Sent","sendToCir":true)"),
            writtenEInvoice(
                { { "items",
                      R"([{"name":"Hleb","taxCategory":"S","taxPercent":20.0,"totalAmount":120.0,)"
                      R"("unitCode":"H87","unitPrice":60.0,"quantity":2.0,"taxExemptionReasonCode":null,)"
                      R"("discount":0.0,"discountAmount":null,"externalId":null}])" },
                    { "status", R"("Sent")" }, { "sendToCir", "true" } }));
        // Empty objects are enough for the two parties, as the stakeholder case below confirms, so
        // the missing last change is the only reason to fail.
        addFailure("e-invoice: no last change", "EInvoice",
            QStringLiteral(
                R"({"supplier":{},"customer":{},"invoiceNumber":"F","type":"Invoice","totalAmount":1})"),
            QStringLiteral("lastModifiedUtc"));
        addFailure("e-invoice: no total", "EInvoice",
            QStringLiteral(R"({"supplier":{},"customer":{},"invoiceNumber":"F","type":"Invoice",)"
                           R"("lastModifiedUtc":"2024-03-05T14:30:00Z"})"),
            QStringLiteral("totalAmount"));
        addFailure("e-invoice: no customer", "EInvoice",
            QStringLiteral(R"({"supplier":{},"invoiceNumber":"F","type":"Invoice","totalAmount":1,)"
                           R"("lastModifiedUtc":"2024-03-05T14:30:00Z"})"),
            QStringLiteral("customer"));
        // An entry has to be an id text or null, as in the attachment case above, so an object is
        // refused and reported by its index.
        addFailure("e-invoice: attachment that is an object", "EInvoice",
            eInvoice(R"(,"attachments":[{"id":"a"}])"), QStringLiteral("attachments[0]"));
        addFailure("e-invoice: line without unit", "EInvoice",
            eInvoice(
                R"(,"items":[{"name":"H","taxCategory":"S","taxPercent":20,"totalAmount":1,"unitPrice":1,"quantity":1}])"),
            QStringLiteral("items[0].unitCode"));

        // Name, registration number and tax number fall back to empty text, and the other members
        // to null. Nothing in a party is required.
        addCase("stakeholder: empty object", "Stakeholder", QStringLiteral("{}"),
            QStringLiteral(
                R"({"name":"","city":null,"email":null,"registrationId":"","taxId":"","address":null,)"
                R"("phone":null,"bank_account":null})"));
        // The camel-case key is ignored even though it comes first, so "x" must not appear in the
        // output. Client in the catalogue tests, by contrast, reads both spellings of its keys.
        addCase("stakeholder: bank account under its snake-case key only", "Stakeholder",
            QStringLiteral(
                R"({"bankAccount":"x","bank_account":"160-1","name":"Zrno","registrationId":"0876","taxId":"100"})"),
            QString::fromUtf8(kParty));

        // The symbol may be any JSON value, so an object is used here to show that it is passed on
        // without being turned into text.
        addCase("unit: symbol kept as read", "UnitMeasures",
            QStringLiteral(R"({"Code":"KGM","Symbol":{"x":1},"NameEng":"kilogram","IsOnShortList":true})"),
            QStringLiteral(R"({"Code":"KGM","Symbol":{"x":1},"NameEng":"kilogram","NameSrbLtn":null,)"
                           R"("NameSrbCyr":null,"IsOnShortList":true})"));
        addFailure(
            "unit: no code", "UnitMeasures", QStringLiteral(R"({"Symbol":"kg"})"), QStringLiteral("Code"));

        // The same text is input and expected output, with only the end date open. Dates carry
        // three digits of milliseconds and no zone mark, which has to survive the round trip
        // exactly.
        const QString reason = QStringLiteral(
            R"({"ReasonId":12,"Key":"PDV-RS-11-1-4","Law":"Zakon o PDV","Article":"11","Paragraph":"1",)"
            R"("Point":"4","Subpoint":null,"Text":"Promet dobara","FreeFormNote":null,)"
            R"("ActiveFrom":"2023-01-01T00:00:00.000","ActiveTo":%1,"Category":"O"})");
        addCase("exemption reason with an end date", "VatExemptionReason",
            reason.arg(R"("2025-12-31T00:00:00.000")"), reason.arg(R"("2025-12-31T00:00:00.000")"));
        addCase("exemption reason without an end date", "VatExemptionReason", reason.arg("null"),
            reason.arg("null"));
        addFailure("exemption reason without category", "VatExemptionReason",
            QStringLiteral(R"({"ReasonId":1,"Key":"K"})"), QStringLiteral("Category"));
        // The id must be a number; text holding a number is not converted.
        addFailure("exemption reason id as text", "VatExemptionReason",
            QStringLiteral(R"({"ReasonId":"1","Key":"K","Category":"E"})"), QStringLiteral("ReasonId"));
    }
    void readsAndWritesJson()
    {
        // Stakeholder has its own entry although invoices contain it, so its defaults can be
        // checked without a surrounding invoice.
        jsoncases::check({
            { QStringLiteral("EInvoice"), jsoncases::roundTrip<EInvoice> },
            { QStringLiteral("Stakeholder"), jsoncases::roundTrip<Stakeholder> },
            { QStringLiteral("UnitMeasures"), jsoncases::roundTrip<UnitMeasures> },
            { QStringLiteral("VatExemptionReason"), jsoncases::roundTrip<VatExemptionReason> },
        });
    }

    // The decoders take raw bytes and insist on the outer shape: an object for an invoice, a list
    // for units and reasons. The wrong shape throws FormatException and does not yield an empty
    // result.
    void listsAndTextsAreDecoded()
    {
        QCOMPARE(eInvoiceFromJson(eInvoice({}).toUtf8()).invoiceNumber, QStringLiteral("F-1"));
        QVERIFY_THROWS_EXCEPTION(FormatException, eInvoiceFromJson("[]"));
        const QList<UnitMeasures> units = unitMeasuresFromJson(R"([{"Code":"H87"},{"Code":"KGM"}])");
        QCOMPARE(units.size(), 2);
        QCOMPARE(units.at(1).code, QStringLiteral("KGM"));
        QVERIFY_THROWS_EXCEPTION(FormatException, unitMeasuresFromJson(R"({"Code":"H87"})"));
        const QList<VatExemptionReason> reasons
            = vatListExemptionReasonFromJson(R"([{"ReasonId":1,"Key":"K","Category":"E","Text":"T"}])");
        QCOMPARE(reasons.size(), 1);
        // The two spaces between key and text are part of the expected result for a reason with so
        // few members set.
        QCOMPARE(reasons.at(0).toString(), QStringLiteral("K  T"));
    }

    void commentFollowsTheStatus_data()
    {
        QTest::addColumn<EInvoice>("invoice");
        QTest::addColumn<QString>("comment");
        QTest::newRow("cancelled") << withStatus("Cancelled", "c", "cancel", "storno") << "cancel";
        QTest::newRow("storno") << withStatus("Storno", "c", "cancel", "storno") << "storno";
        // The storno comment is missing, and the general comment "c" must not be used in its
        // place. The status alone picks the field, and an absent field gives empty text.
        QTest::newRow("storno without its comment") << withStatus("Storno", "c", "cancel", nullptr) << "";
        QTest::newRow("other status") << withStatus("Sent", "c", "cancel", "storno") << "c";
        QTest::newRow("nothing set") << withStatus("Sent", nullptr, nullptr, nullptr) << "";
    }
    void commentFollowsTheStatus()
    {
        QFETCH(EInvoice, invoice);
        QFETCH(QString, comment);
        QCOMPARE(invoice.getComment(), comment);
    }

    // Only the key decides equality; id, category and text differ on purpose. The hash has to
    // follow the same rule, or the set would keep both entries.
    void exemptionReasonsAreOneEntryPerKey()
    {
        const VatExemptionReason a = VatExemptionReason::fromJson(
            json::parse(R"({"ReasonId":1,"Key":"K","Category":"E","Text":"One"})"));
        const VatExemptionReason b = VatExemptionReason::fromJson(
            json::parse(R"({"ReasonId":2,"Key":"K","Category":"O","Text":"Two"})"));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(QSet<VatExemptionReason>({ a, b }).size(), 1);
    }

    // Three outcomes are checked in order: an error status gives red and its error text, a known
    // old quantity gives green, and otherwise the row is orange as new to stock. The first row
    // also has an old quantity, which shows that the error takes precedence.
    void importRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("message");
        QTest::newRow("failed in any letter case")
            << R"({"status":"Error","error":"Nepoznat artikal","oldQuantity":1})"
            << "#fff44336"
            << "Nepoznat artikal";
        QTest::newRow("failed without text") << R"({"status":"ERROR"})"
                                             << "#fff44336"
                                             << "";
        // p is the quantity on the invoice, p1 the old stock and p2 the new one, so 2 added to 3
        // gives 5. The old quantity is accepted as text and still shown as 3.0.
        QTest::newRow("added to stock, quantity as text")
            << R"({"status":"ok","oldQuantity":"3","newQuantity":5,"invoiceQuantity":2})"
            << "#ff4caf50"
            << "addToStock(p=2.0, p1=3.0, p2=5.0)";
        QTest::newRow("new to stock") << R"({"invoiceQuantity":1.5})"
                                      << "#ffff9800"
                                      << "newToStock(p=1.5)";
        // Unreadable text is no error here: the old quantity counts as missing, which moves the
        // row from green to orange.
        QTest::newRow("old quantity that is no number counts as none")
            << R"({"oldQuantity":"n/a","invoiceQuantity":4})"
            << "#ffff9800"
            << "newToStock(p=4.0)";
    }
    void importRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, color);
        QFETCH(QString, message);
        // Must be in place before addOrUpdate asks for its message, and stays until the end of the
        // slot.
        FakeTranslator::Scope translator;
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // while importRow parses it. Storing the pointer in a variable first would leave it
        // dangling.
        const ImportResult r = importRow(row.toUtf8().constData());
        QCOMPARE(r.color().name(QColor::HexArgb), color);
        QCOMPARE(r.addOrUpdate(), message);
    }

    // Null is a valid answer meaning no row, while a value of another kind, here a text, throws.
    void importRowNullIsNoRow()
    {
        QCOMPARE(ImportResult::fromJson(Json()).has_value(), false);
        QVERIFY_THROWS_EXCEPTION(FormatException, ImportResult::fromJson(Json("x")));
    }

    // The counts pin the size of the name tables, so adding or removing a status means updating
    // them here. The size_t casts keep both sides of QCOMPARE the same type. Looking up a name
    // gives an optional.
    void statusNames()
    {
        QCOMPARE(toShortString(SalesStatus::OverDue), QStringLiteral("OverDue"));
        QCOMPARE(toShortString(SalesStatus::Unknown), QStringLiteral("Unknown"));
        QCOMPARE(EnumNames<SalesStatus>::values.size(), size_t(14));
        QCOMPARE(toShortString(PurchaseStatus::ReNotified), QStringLiteral("ReNotified"));
        QCOMPARE(EnumNames<PurchaseStatus>::values.size(), size_t(11));
        QCOMPARE(enumFromName<PurchaseStatus>(QStringLiteral("Seen")), std::optional(PurchaseStatus::Seen));
    }
};

// No window system is needed, as the colours compared above are plain values. The moc include must
// stay below the class, whose declaration it relies on.
QTEST_GUILESS_MAIN(TestRecordsEInvoice)
#include "test_records_e_invoice.moc"
