/*
 * Pins how invoices, lines, payments, options and their enumerations are read from JSON and
 * written back. Expected results are mostly exact bytes, so key order, explicit nulls and the form
 * of doubles (2.0, not 2) count as much as the values. A function ending in _data fills a table,
 * and Qt Test runs the slot of the same name without that ending once per row. Malformed input
 * must end in a FormatException whose path names the offending field. The rows share no mutable
 * state, so they can be run singly or in another order.
 */
#include "models/invoice/invoice.h"
#include "models/invoice/invoice_type.h"
#include "models/invoice/item.h"
#include "models/invoice/options.h"
#include "models/invoice/payment.h"
#include "models/invoice/payment_type.h"
#include "models/invoice/transaction_type.h"
#include "utils/iso_dates.h"

#include <QTest>

#include <limits>

namespace {

// The written form when the input gives nothing but the two empty lists: absent scalars come out
// as null rather than being dropped, and the two enumerations come out as their defaults, Normal
// and Sale. One row below also uses it as a template and replaces a single null, so the text
// "dateAndTimeOfIssue":null must stay spelled exactly like this.
const QByteArray emptyInvoiceWritten = R"({"dateAndTimeOfIssue":null,"cashier":null,"buyerId":null,"email":null,)"
                                       R"("buyerCostCenterId":null,"invoiceType":"Normal","transactionType":"Sale",)"
                                       R"("payment":[],"invoiceNumber":null,"referentDocumentNumber":null,)"
                                       R"("referentDocumentDT":null,"options":null,"items":[],"nbsIpsQrCodeData":null})";

// Builds the expected bytes of the bread line used by several tables. The tail starts at "gtin"
// with no leading comma and no closing brace, because both are added here. The numbers are already
// in double form: an input quantity of 2 must come back as 2.0.
QByteArray itemWritten(const QByteArray& tail)
{
    return R"({"name":"Bread /pcs","quantity":2.0,"unitPrice":50.0,"labels":["A"],"totalAmount":100.0,)" + tail + "}";
}

// Sets just the inputs of the discount arithmetic plus a name. Labels and totalAmount keep their
// defaults, so a test that looks at the total has to set it itself.
Item line(double unitPrice, double discount, double quantity)
{
    Item i;
    i.name = QStringLiteral("x");
    i.unitPrice = unitPrice;
    i.discount = discount;
    i.quantity = quantity;
    return i;
}

} // namespace

class TestRecordsInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Columns are declared before the first row, and each row streams its values in that same
    // order. A value of another type than its column stops the test at run time, not at compile
    // time, which is why the literals are wrapped in QByteArray.
    void invoiceRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("empty lists, every key written") << QByteArray(R"({"payment":[],"items":[]})") << emptyInvoiceWritten;
        // The input lists its keys in the reverse of the written order, so the output order cannot
        // come from the input. Conversions are covered too: .123456 seconds are cut to .123, the
        // price 50 becomes 50.0, and the account number goes in as text but comes out as an
        // integer. The option flags stay integers, and keys missing from the nested QR data appear
        // as null.
        QTest::newRow("full request, keys in the written order")
            << QByteArray(R"({"items":[{"name":"Bread /pcs","quantity":2,"unitPrice":50,"labels":["A"],"totalAmount":100}],)"
                          R"("nbsIpsQrCodeData":{"accountNumber":"160000000012345678","businessName":"Shop"},)"
                          R"("options":{"omitQRCodeGen":1,"omitTextualRepresentation":0},)"
                          R"("referentDocumentDT":"2024-05-01T13:45:00.000Z","referentDocumentNumber":"AB-CD-1",)"
                          R"("invoiceNumber":"7","payment":[{"amount":100.5,"paymentType":"WireTransfer"}],)"
                          R"("transactionType":"Refund","invoiceType":"Advance","buyerCostCenterId":"c",)"
                          R"("email":"a@b.rs","buyerId":"10:123","cashier":"Ana",)"
                          R"("dateAndTimeOfIssue":"2024-05-01T13:45:00.123456Z"})")
            << QByteArray(R"({"dateAndTimeOfIssue":"2024-05-01T13:45:00.123Z","cashier":"Ana","buyerId":"10:123",)"
                          R"("email":"a@b.rs","buyerCostCenterId":"c","invoiceType":"Advance","transactionType":"Refund",)"
                          R"("payment":[{"amount":100.5,"paymentType":"WireTransfer"}],"invoiceNumber":"7",)"
                          R"("referentDocumentNumber":"AB-CD-1","referentDocumentDT":"2024-05-01T13:45:00.000Z",)"
                          R"("options":{"omitQRCodeGen":1,"omitTextualRepresentation":0},"items":[)"
                + itemWritten(R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0)")
                + R"(],"nbsIpsQrCodeData":{"accountNumber":160000000012345678,"businessName":"Shop","paymentCode":null,)"
                  R"("paymentPurpose":null,"referenceNumber":null}})");
        // 15:45 at +02:00 is 13:45 UTC, so the instant is kept while the original offset is lost.
        // The constant is copied first because replace() changes the array it is called on.
        QTest::newRow("offset date written as the UTC instant")
            << QByteArray(R"({"payment":[],"items":[],"dateAndTimeOfIssue":"2024-05-01T15:45:00+02:00"})")
            << QByteArray(emptyInvoiceWritten).replace(R"("dateAndTimeOfIssue":null)",
                   R"("dateAndTimeOfIssue":"2024-05-01T13:45:00.000Z")");
    }
    void invoiceRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        const QByteArray out = invoiceToJson(invoiceFromJson(input));
        QCOMPARE(out, written);
        // The second pass feeds the output back in and expects the same bytes, so the written form
        // is a fixed point. This also proves that the reader accepts the account number as an
        // integer, the form the writer gives it.
        QCOMPARE(invoiceToJson(invoiceFromJson(out)), written);
    }

    // The two enumerations are read by different rules: the invoice type ignores letter case, the
    // transaction type needs the exact spelling. A value that matches nothing falls back to Normal
    // or Sale instead of raising an error.
    void enumerationReadingQuirks_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<InvoiceType>("invoiceType");
        QTest::addColumn<TransactionType>("transactionType");
        // Both names are in lower case, yet only the first is recognised: "advance" gives Advance,
        // while "refund" falls back to Sale.
        QTest::newRow("lower-case names") << QByteArray(R"("invoiceType":"advance","transactionType":"refund")")
                                          << InvoiceType::Advance << TransactionType::Sale;
        QTest::newRow("exact names") << QByteArray(R"("invoiceType":"Copy","transactionType":"Refund")")
                                     << InvoiceType::Copy << TransactionType::Refund;
        QTest::newRow("upper-case invoice type") << QByteArray(R"("invoiceType":"TRAINING")")
                                                 << InvoiceType::Training << TransactionType::Sale;
        // 4 and 1 are the codes getInt() gives for Advance and Refund, but the reader does not map
        // codes back, so both fields end at their defaults.
        QTest::newRow("fiscal codes are not names") << QByteArray(R"("invoiceType":4,"transactionType":1)")
                                                    << InvoiceType::Normal << TransactionType::Sale;
        QTest::newRow("unknown and null") << QByteArray(R"("invoiceType":"Bogus","transactionType":null)")
                                          << InvoiceType::Normal << TransactionType::Sale;
        // The text form produced by toFullString() is not accepted as input; just the part after
        // the dot is a name.
        QTest::newRow("full text is not a name") << QByteArray(R"("invoiceType":"InvoiceType.Advance")")
                                                 << InvoiceType::Normal << TransactionType::Sale;
    }
    void enumerationReadingQuirks()
    {
        QFETCH(QByteArray, fields);
        QFETCH(InvoiceType, invoiceType);
        QFETCH(TransactionType, transactionType);
        // The fields are pasted in after a comma, so a row with an empty value would yield invalid
        // JSON. The two lists are there because the reader refuses an invoice without them.
        const Invoice inv = invoiceFromJson(R"({"payment":[],"items":[],)" + fields + "}");
        QCOMPARE(inv.invoiceType, invoiceType);
        QCOMPARE(inv.transactionType, transactionType);
        QVERIFY(inv.payment.isEmpty());
        QVERIFY(inv.items.isEmpty());
    }

    // This date may also be given as an integer, counted in seconds since the epoch. Unlike text
    // ending in Z, it is held in local time and therefore written without a zone suffix.
    void referentDateAsEpochSeconds()
    {
        const Invoice inv = invoiceFromJson(R"({"payment":[],"items":[],"referentDocumentDT":60})");
        QVERIFY(inv.referentDocumentDT);
        // 60 seconds are one minute past midnight UTC on 1 January 1970. Converting to UTC first
        // makes the check independent of the machine's time zone.
        QCOMPARE(inv.referentDocumentDT->toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 1), Qt::UTC));
        QCOMPARE(inv.referentDocumentDT->timeSpec(), Qt::LocalTime);
        const QString written = QString::fromStdString(inv.toJson()["referentDocumentDT"].get<std::string>());
        // The expected text is computed through local time as well, because a fixed literal would
        // match in one time zone and fail in others.
        QCOMPARE(written, QDateTime::fromSecsSinceEpoch(60).toLocalTime().toString("yyyy-MM-ddTHH:mm:ss.zzz"));
    }

    // Each row pairs a bad input with the path the exception must carry. Object keys are joined by
    // dots and list positions are zero-based in brackets, so the first payment's amount is
    // payment[0].amount.
    void invoiceRefusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("no payment") << QByteArray(R"({"items":[]})") << "payment";
        QTest::newRow("no items") << QByteArray(R"({"payment":[]})") << "items";
        QTest::newRow("payment without amount") << QByteArray(R"({"payment":[{"paymentType":"Cash"}],"items":[]})")
                                                << "payment[0].amount";
        // Text is not converted to a number, even when it holds a plain digit. The missing
        // paymentType is no second error here, since it reads as Cash.
        QTest::newRow("amount as text") << QByteArray(R"({"payment":[{"amount":"5"}],"items":[]})") << "payment[0].amount";
        QTest::newRow("line without labels")
            << QByteArray(R"({"payment":[],"items":[{"name":"a","quantity":1,"unitPrice":1,"totalAmount":1}]})")
            << "items[0].labels";
        // A required text that is null is refused in the same way as a missing one.
        QTest::newRow("line with null name")
            << QByteArray(R"({"payment":[],"items":[{"name":null,"quantity":1,"unitPrice":1,"labels":[],"totalAmount":1}]})")
            << "items[0].name";
        QTest::newRow("date that does not parse") << QByteArray(R"({"payment":[],"items":[],"dateAndTimeOfIssue":"01.05.2024"})")
                                                  << "dateAndTimeOfIssue";
        // Whole seconds are accepted for this field, but 1.5 is refused rather than rounded.
        QTest::newRow("referent date as fraction") << QByteArray(R"({"payment":[],"items":[],"referentDocumentDT":1.5})")
                                                   << "referentDocumentDT";
        QTest::newRow("options not an object") << QByteArray(R"({"payment":[],"items":[],"options":[]})") << "options";
        // When the trouble is the document itself, no field can be named and the path is empty.
        // That holds both for a root that is not an object and for text that is not JSON at all.
        QTest::newRow("a list") << QByteArray("[]") << "";
        QTest::newRow("not JSON") << QByteArray("{") << "";
    }
    void invoiceRefusesMalformedRequests()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, path);
        try {
            invoiceFromJson(input);
            // Reached only when no exception was thrown. An exception of another type is not
            // caught here and fails the test as well, so the reader has to turn parser errors into
            // FormatException.
            QFAIL("read a malformed request");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), path);
        }
    }

    void itemRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // The required fields without braces, so that each row can append its own optional keys.
        // The integers here match the doubles in itemWritten().
        const QByteArray base = R"("name":"Bread /pcs","quantity":2,"unitPrice":50,"labels":["A"],"totalAmount":100)";
        // An empty gtin or plu is treated as if the key were missing, so it is written as null and
        // not as "".
        QTest::newRow("empty codes read as absent")
            << "{" + base + R"(,"gtin":"","plu":""})"
            << itemWritten(R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0)");
        // These four fields are read but left out of toJson(). A line that passes through its
        // written form therefore loses its tax category, tax reason, unit and price lock;
        // itemApplicationFields and itemFromMapKeepsApplicationFields check the reading side.
        QTest::newRow("application-only fields are not written")
            << "{" + base + R"(,"tax_category":"S","taxReason":"PDV-RS-11","uom":"kg","priceLocked":true})"
            << itemWritten(R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0)");
        QTest::newRow("every written field")
            << "{" + base
                + R"(,"gtin":"860","plu":"12","articleUuid":"u-1","externalId":"e","discount":12.5,"discountAmount":12.5})"
            << itemWritten(R"("gtin":"860","plu":"12","articleUuid":"u-1","externalId":"e","discount":12.5,"discountAmount":12.5)");
    }
    void itemRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(Item::fromJson(json::parse(input)).toJson()), written);
    }

    // Covers fields that toJson() leaves out, so they have to be checked on the Item itself and
    // not through its written form.
    void itemApplicationFields_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<std::optional<QString>>("taxCategory");
        QTest::addColumn<std::optional<QString>>("taxReason");
        QTest::addColumn<bool>("priceLocked");
        using S = std::optional<QString>;
        QTest::newRow("snake case") << QByteArray(R"("tax_category":"S","tax_reason":"R")") << S("S") << S("R") << false;
        // With both spellings present the camel-case value is taken: C, not S.
        QTest::newRow("camel case wins") << QByteArray(R"("taxCategory":"C","tax_category":"S")") << S("C") << S() << false;
        // A null under the camel-case key counts as absent, so the snake-case value is still used.
        QTest::newRow("null camel falls back") << QByteArray(R"("taxCategory":null,"tax_category":"S")") << S("S") << S() << false;
        QTest::newRow("locked by true") << QByteArray(R"("priceLocked":true)") << S() << S() << true;
        QTest::newRow("locked by 1") << QByteArray(R"("priceLocked":1)") << S() << S() << true;
        QTest::newRow("locked by text 1") << QByteArray(R"("priceLocked":"1")") << S() << S() << true;
        // The lock is set by true, the integer 1 or the text "1". Near misses such as 2, "true"
        // and 1.0 leave it off without an error, so a change to general truthiness would break
        // these rows.
        QTest::newRow("not locked by 2") << QByteArray(R"("priceLocked":2)") << S() << S() << false;
        QTest::newRow("not locked by text true") << QByteArray(R"("priceLocked":"true")") << S() << S() << false;
        QTest::newRow("not locked by 1.0") << QByteArray(R"("priceLocked":1.0)") << S() << S() << false;
    }
    void itemApplicationFields()
    {
        QFETCH(QByteArray, extra);
        QFETCH(std::optional<QString>, taxCategory);
        QFETCH(std::optional<QString>, taxReason);
        QFETCH(bool, priceLocked);
        const Item i = Item::fromJson(
            json::parse(R"({"name":"a","quantity":1,"unitPrice":1,"labels":[],"totalAmount":1,)" + extra + "}"));
        QCOMPARE(i.taxCategory, taxCategory);
        QCOMPARE(i.taxReason, taxReason);
        QCOMPARE(i.priceLocked, priceLocked);
    }

    // The rows fit this rule: the discounted price is rounded to two decimals first, and the
    // discount value is the original price minus that rounded price, times the quantity, rounded
    // again. For 9.99 at 33%, 6.6933 becomes 6.69 and the discount value is 9.99 - 6.69 = 3.30.
    void itemDiscountArithmetic_data()
    {
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("minusDiscount");
        QTest::addColumn<double>("discountValue");
        QTest::newRow("9.99 at 33%") << 9.99 << 33.0 << 1.0 << 6.69 << 3.3;
        QTest::newRow("100 at 12.5% twice") << 100.0 << 12.5 << 2.0 << 87.5 << 25.0;
        QTest::newRow("no discount") << 10.0 << 0.0 << 3.0 << 10.0 << 0.0;
        QTest::newRow("negative discount ignored") << 10.0 << -5.0 << 3.0 << 10.0 << 0.0;
        // Even without a discount the value can differ from zero, because it includes what
        // rounding took off: (2.4449 - 2.44) * 10 = 0.049, which rounds to 0.05. Rounding the
        // difference before multiplying would give 0 instead.
        QTest::newRow("rounding difference only") << 2.4449 << 0.0 << 10.0 << 2.44 << 0.05;
        // 0.125 is exact in binary, so it is a true tie and goes up to 0.13. The difference of
        // -0.005 then rounds away from zero to -0.01, so a negative discount value is possible.
        QTest::newRow("tie away from zero") << 0.125 << 0.0 << 1.0 << 0.13 << -0.01;
        // The double nearest to 2.675 lies slightly below it, so plain rounding gives 2.67. Adding
        // a small correction before rounding would change this result to 2.68.
        QTest::newRow("held just below the tie") << 2.675 << 0.0 << 1.0 << 2.67 << 0.0;
        // Discounts are not capped at 100: 10 less 150% is -5, and the discount value is 10 - (-5)
        // = 15.
        QTest::newRow("above 100% gives a negative price") << 10.0 << 150.0 << 1.0 << -5.0 << 15.0;
    }
    void itemDiscountArithmetic()
    {
        QFETCH(double, unitPrice);
        QFETCH(double, discount);
        QFETCH(double, quantity);
        QFETCH(double, minusDiscount);
        QFETCH(double, discountValue);
        const Item i = line(unitPrice, discount, quantity);
        QCOMPARE(i.unitPriceMinusDiscount(), minusDiscount);
        // QCOMPARE allows a tiny relative difference between doubles, but against an expected 0.0
        // that tolerance vanishes, so those rows need an exact zero.
        QCOMPARE(i.discountValue(), discountValue);
    }

    // The id joins gtin, plu, name, labels and unit in that order with no separator, and unset
    // fields add nothing. The second check shows the plu landing between gtin and name and the
    // unit at the very end.
    void itemUniqueId()
    {
        Item i;
        i.gtin = QStringLiteral("860");
        i.name = QStringLiteral("Bread /pcs");
        i.labels = { QStringLiteral("A"), QStringLiteral("E") };
        QCOMPARE(i.uniqueId(), QStringLiteral("860Bread /pcsAE"));
        i.plu = QStringLiteral("7");
        i.uom = QStringLiteral("kg");
        QCOMPARE(i.uniqueId(), QStringLiteral("8607Bread /pcsAEkg"));
    }

    // Builds a line from an article map whose keys differ from those of a written line: taxGroups
    // become the labels, articleId the plu and uuid the articleUuid. The unit is appended to the
    // name after " /".
    void itemFromMap_data()
    {
        QTest::addColumn<QByteArray>("article");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("uniqueId");
        using P = std::optional<double>;
        // The total is 50 * 2 = 100.0 although the map carries a discount of 10; the discount is
        // merely stored, and discountAmount stays 0.0. The numeric articleId 12 becomes the text
        // "12", and the empty gtin becomes null.
        QTest::newRow("the map's discount stays out of the total")
            << QByteArray(R"({"name":"Tea","uom":"pcs","price":50,"discount":10,"taxGroups":["A"],"articleId":12,"gtin":"","uuid":"u"})")
            << P() << 2.0
            << QByteArray(R"({"name":"Tea /pcs","quantity":2.0,"unitPrice":50.0,"labels":["A"],"totalAmount":100.0,)"
                          R"("gtin":null,"plu":"12","articleUuid":"u","externalId":null,"discount":10.0,"discountAmount":0.0})")
            << "12Tea /pcsApcs";
        // Without a unit the name gets the default "ком", but the id ends right after the name.
        // The default therefore goes into the name alone and is not stored as the line's unit.
        QTest::newRow("given price, default unit, nothing else")
            << QByteArray(R"({"name":"Tea"})") << P(7.5) << 1.0
            << QByteArray(R"({"name":"Tea /ком","quantity":1.0,"unitPrice":7.5,"labels":[],"totalAmount":7.5,)"
                          R"("gtin":null,"plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0})")
            << "Tea /ком";
        // With neither an argument nor a price in the map, the price and the total are 0.0 and no
        // error is raised. The empty articleId reads as absent.
        QTest::newRow("no price at all") << QByteArray(R"({"name":"Tea","articleId":"","gtin":"860"})") << P() << 3.0
                                         << QByteArray(R"({"name":"Tea /ком","quantity":3.0,"unitPrice":0.0,"labels":[],"totalAmount":0.0,)"
                                                       R"("gtin":"860","plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0})")
                                         << "860Tea /ком";
    }
    void itemFromMap()
    {
        QFETCH(QByteArray, article);
        QFETCH(std::optional<double>, price);
        QFETCH(double, quantity);
        QFETCH(QByteArray, written);
        QFETCH(QString, uniqueId);
        const Item i = Item::fromMap(json::parse(article), price, quantity);
        QCOMPARE(json::dump(i.toJson()), written);
        QCOMPARE(i.uniqueId(), uniqueId);
    }

    // Application-only fields have to survive the way from the map into the line, so they are
    // checked directly on the Item. The map has no price and none is passed, which is allowed.
    void itemFromMapKeepsApplicationFields()
    {
        const Item i = Item::fromMap(
            json::parse(R"({"name":"Tea","uom":"kg","tax_category":"S","tax_reason":"R","priceLocked":"1","externalId":"x"})"),
            std::nullopt, 1);
        QCOMPARE(i.uom, std::optional<QString>("kg"));
        QCOMPARE(i.taxCategory, std::optional<QString>("S"));
        QCOMPARE(i.taxReason, std::optional<QString>("R"));
        QVERIFY(i.priceLocked);
        QCOMPARE(i.externalId, std::optional<QString>("x"));
    }

    void itemCopyWith()
    {
        Item i = line(10, 0, 1);
        i.totalAmount = 10;
        i.taxCategory = QStringLiteral("S");
        // The argument is an aggregate with designated initialisers: the fields named replace the
        // old values and the others are carried over from the source line.
        const Item q = i.copyWith({ .quantity = 3 });
        QCOMPARE(q.quantity, 3.0);
        QCOMPARE(q.totalAmount, 10.0); // the caller computes a new total
        QCOMPARE(q.taxCategory, i.taxCategory);
        const Item t = i.copyWith({ .taxReason = QStringLiteral("R") });
        QCOMPARE(t.taxReason, std::optional<QString>("R"));
        QCOMPARE(t.quantity, 1.0);
        // An empty set of changes must give an equal line, which would expose a field that
        // copyWith() forgets, provided that the line gives it a value other than its default.
        QCOMPARE(i.copyWith({}), i);
    }

    // A default-constructed line has zeros, an empty name and an empty list for its required
    // fields, and nulls for the optional codes. An uninitialised number would show up here as a
    // random value.
    void emptyLine()
    {
        const Item i;
        QCOMPARE(json::dump(i.toJson()),
            QByteArray(R"({"name":"","quantity":0.0,"unitPrice":0.0,"labels":[],"totalAmount":0.0,"gtin":null,)"
                       R"("plu":null,"articleUuid":null,"externalId":null,"discount":0.0,"discountAmount":0.0})"));
    }

    // The payment type never causes a refusal in these rows: a missing key, a wrong letter case or
    // a numeric code all give Cash. For example, 2 is the code of Card, yet it reads as Cash.
    void paymentRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("no type reads as cash") << QByteArray(R"({"amount":100})") << QByteArray(R"({"amount":100.0,"paymentType":"Cash"})");
        QTest::newRow("lower case is no match") << QByteArray(R"({"amount":1.5,"paymentType":"card"})")
                                                << QByteArray(R"({"amount":1.5,"paymentType":"Cash"})");
        QTest::newRow("code is no match") << QByteArray(R"({"amount":1,"paymentType":2})")
                                          << QByteArray(R"({"amount":1.0,"paymentType":"Cash"})");
        QTest::newRow("mobile money") << QByteArray(R"({"paymentType":"MobileMoney","amount":0.1})")
                                      << QByteArray(R"({"amount":0.1,"paymentType":"MobileMoney"})");
    }
    void paymentRoundTrip()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(Payment::fromJson(json::parse(input)).toJson()), written);
    }

    // The flags pass through as integers, with 0 kept apart from an absent flag, which is written
    // as null. The output order is fixed whatever the input order, and a fraction such as 0.5 is
    // refused.
    void optionsPassThrough()
    {
        QCOMPARE(json::dump(Options::fromJson(json::parse(R"({"omitTextualRepresentation":0,"omitQRCodeGen":1})")).toJson()),
            QByteArray(R"({"omitQRCodeGen":1,"omitTextualRepresentation":0})"));
        QCOMPARE(json::dump(Options::fromJson(json::parse("{}")).toJson()),
            QByteArray(R"({"omitQRCodeGen":null,"omitTextualRepresentation":null})"));
        QVERIFY_THROWS_EXCEPTION(FormatException, Options::fromJson(json::parse(R"({"omitQRCodeGen":0.5})")));
    }

    // Invoices, lists of lines and single payments can be assigned straight into a JSON body. The
    // results must equal those of toJson(), so both routes have to stay in step.
    void recordsGoIntoLargerBodies()
    {
        Invoice inv = invoiceFromJson(R"({"payment":[{"amount":2}],"items":[]})");
        inv.items = { line(1, 0, 2) };
        Json body = Json::object();
        body["invoice"] = inv;
        body["items"] = inv.items;
        body["payment"] = inv.payment.first();
        QCOMPARE(body["invoice"], inv.toJson());
        QCOMPARE(body["items"][0], inv.items.first().toJson());
        QCOMPARE(json::dump(body["payment"]), QByteArray(R"({"amount":2.0,"paymentType":"Cash"})"));
    }

    // JSON has no form for NaN or infinity, so writing must throw instead of putting out a null or
    // invalid text.
    void nonFiniteNumbersAreNeverWritten()
    {
        Invoice inv;
        Payment p;
        p.amount = std::numeric_limits<double>::quiet_NaN();
        inv.payment = { p };
        // The exception already comes from building the tree in toJson(), before any text is
        // produced.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, inv.toJson());
        // The bad payment is removed so that the infinite discount on the line is the sole cause
        // of the second exception.
        inv.payment.clear();
        Item i;
        i.discount = std::numeric_limits<double>::infinity();
        inv.items = { i };
        QVERIFY_THROWS_EXCEPTION(std::domain_error, invoiceToJson(inv));
    }

    // Here the functions under test fill the rows, and the expected values sit in the slot's own
    // table.
    void enumerationForms_data()
    {
        QTest::addColumn<QString>("fullText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("icon"); // payment types only
        QTest::newRow("Normal") << toFullString(InvoiceType::Normal) << toShortString(InvoiceType::Normal) << getInt(InvoiceType::Normal) << "";
        QTest::newRow("Proforma") << toFullString(InvoiceType::Proforma) << toShortString(InvoiceType::Proforma) << getInt(InvoiceType::Proforma) << "";
        QTest::newRow("Copy") << toFullString(InvoiceType::Copy) << toShortString(InvoiceType::Copy) << getInt(InvoiceType::Copy) << "";
        QTest::newRow("Training") << toFullString(InvoiceType::Training) << toShortString(InvoiceType::Training) << getInt(InvoiceType::Training) << "";
        QTest::newRow("Advance") << toFullString(InvoiceType::Advance) << toShortString(InvoiceType::Advance) << getInt(InvoiceType::Advance) << "";
        QTest::newRow("Sale") << toFullString(TransactionType::Sale) << toShortString(TransactionType::Sale) << getInt(TransactionType::Sale) << "";
        QTest::newRow("Refund") << toFullString(TransactionType::Refund) << toShortString(TransactionType::Refund) << getInt(TransactionType::Refund) << "";
        // Looping over the name table gives a new payment type its own row without an edit here.
        // That row then fails until the type is also entered in the expected table. newRow() takes
        // a C string, so the names must be zero-terminated.
        for (const auto& [type, name] : EnumNames<PaymentType>::values) {
            QTest::newRow(name.data()) << toFullString(type) << toShortString(type) << getInt(type) << getIcons(type);
        }
    }
    void enumerationForms()
    {
        QFETCH(QString, fullText);
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, icon);
        // Keyed by the full text because codes are unique only within one enumeration: 0 stands
        // for Normal, Sale and Other. The payment codes do not follow the order of the entries, as
        // Voucher is 5 and WireTransfer is 4.
        static const QHash<QString, std::pair<int, QString>> expected {
            { "InvoiceType.Normal", { 0, "" } },
            { "InvoiceType.Proforma", { 1, "" } },
            { "InvoiceType.Copy", { 2, "" } },
            { "InvoiceType.Training", { 3, "" } },
            { "InvoiceType.Advance", { 4, "" } },
            { "TransactionType.Sale", { 0, "" } },
            { "TransactionType.Refund", { 1, "" } },
            { "PaymentType.Cash", { 1, "money_outlined" } },
            { "PaymentType.Card", { 2, "payment" } },
            { "PaymentType.Check", { 3, "account_balance_wallet" } },
            { "PaymentType.Voucher", { 5, "card_giftcard" } },
            { "PaymentType.WireTransfer", { 4, "account_balance_outlined" } },
            { "PaymentType.MobileMoney", { 6, "mobile_friendly" } },
            { "PaymentType.Other", { 0, "payments_outlined" } },
        };
        // Checked first, because looking up a missing key in a const QHash yields a default pair
        // of 0 and an empty text, which could pass for a real entry.
        QVERIFY2(expected.contains(fullText), qPrintable(fullText));
        // Takes what follows the dot, so "PaymentType.Cash" must have the short name "Cash".
        QCOMPARE(fullText.section(QLatin1Char('.'), 1), name);
        QCOMPARE(code, expected[fullText].first);
        QCOMPARE(icon, expected[fullText].second);
    }
};

// Generates a main() with a QCoreApplication and no GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordsInvoice)
#include "test_records_invoice.moc"
