// The local validation of an invoice request: each rule with its fiscal code, and the message.

#include "services/invoice_validation.h"
#include "state_fixture.h"

#include <QTest>

#include <functional>
#include <limits>

namespace {

using Mutation = std::function<void(Invoice&)>;
using Findings = QList<ModelState>;

// A sale that passes every rule.
Invoice validSale()
{
    // Base of all the rule rows. It must stay free of findings, since anything wrong here would
    // show up in every row. The line and the payment both come to 100, which the refund rows rely
    // on.
    Invoice invoice = DataServiceState::freshInvoice();
    invoice.cashier = QStringLiteral("Ana");
    invoice.payment = { Payment { 100, PaymentType::Cash } };
    invoice.items = { makeLine(QStringLiteral("Bread /kom"), 100, 1) };
    return invoice;
}

// Builds one expected finding. The property is read as Latin-1, which is enough for the plain
// ASCII paths used here.
ModelState entry(const char* property, QStringList codes)
{
    return ModelState { QString::fromLatin1(property), std::move(codes) };
}

} // namespace

// Checks the validation on three levels: the findings per rule, the text made from findings, and
// validateInvoice, which joins both for the current invoice. The rule rows start from validSale,
// break something through a mutation and compare the complete list of findings, so a surplus
// finding fails a row just as a missing one does. The numbers in the row names identify the rules.
class TestStateValidation : public QObject {
    Q_OBJECT

private:
    // Rebuilt around each row, though rules and message call static functions and leave it alone;
    // validateCurrentInvoice is the test that works on its service.
    std::optional<StateFixture> f;

private Q_SLOTS:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void rules_data()
    {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<Findings>("expected");
        // The accepted shape: two parts of 8 characters and a counter made of digits, joined by
        // hyphens. The failing rows for rule 12 each spoil one aspect of it.
        const QString ref = QStringLiteral("AB12CD34-XY98ZW76-1234");
        const QDateTime when = QDateTime(QDate(2024, 5, 1), QTime(13, 45), Qt::UTC);

        QTest::newRow("valid sale") << Mutation([](Invoice&) {}) << Findings {};
        QTest::newRow("1 cashier too long")
            << Mutation([](Invoice& i) { i.cashier = QString(51, QLatin1Char('x')); })
            << Findings { entry("cashier", { "2803" }) };
        // A field set to an empty string is not the same as a field left out: validSale passes
        // without a buyer id, while an empty one gives 2805.
        QTest::newRow("2 buyer id empty") << Mutation([](Invoice& i) { i.buyerId = QString(); })
                                          << Findings { entry("buyerId", { "2805" }) };
        QTest::newRow("3 buyer id too long")
            << Mutation([](Invoice& i) { i.buyerId = QString(21, QLatin1Char('1')); })
            << Findings { entry("buyerId", { "2803" }) };
        // An empty cost centre is reported for itself but does not demand a buyer, so no finding
        // for buyerId follows.
        QTest::newRow("4 and 6 cost centre empty")
            << Mutation([](Invoice& i) { i.buyerCostCenterId = QString(); })
            << Findings { entry("buyerCostCenterId", { "2805" }) };
        // Two rules fire. The length gives 2801 here, not the 2803 used for the cashier, and a
        // cost centre that is filled in makes the missing buyer a 2800.
        QTest::newRow("5 and 6 cost centre too long, no buyer")
            << Mutation([](Invoice& i) { i.buyerCostCenterId = QString(51, QLatin1Char('1')); })
            << Findings { entry("buyerCostCenterId", { "2801" }), entry("buyerId", { "2800" }) };
        // Both codes belong to buyerId and are gathered in one entry, in rule order: 2805 for the
        // empty value, then 2800 because the cost centre needs a buyer.
        QTest::newRow("6 cost centre with empty buyer") << Mutation([](Invoice& i) {
            i.buyerCostCenterId = QStringLiteral("20:1");
            i.buyerId = QString();
        }) << Findings { entry("buyerId", { "2805", "2800" }) };
        QTest::newRow("7 invoice number empty") << Mutation([](Invoice& i) { i.invoiceNumber = QString(); })
                                                << Findings { entry("invoiceNumber", { "2805" }) };
        QTest::newRow("8 invoice number too long")
            << Mutation([](Invoice& i) { i.invoiceNumber = QString(61, QLatin1Char('1')); })
            << Findings { entry("invoiceNumber", { "2803" }) };
        // Validation does not stop at the first finding: the missing payment and the missing line
        // are both reported, payment first.
        QTest::newRow("9 and 10 no payment, no line") << Mutation([](Invoice& i) {
            i.payment.clear();
            i.items.clear();
        }) << Findings { entry("payment", { "2800" }), entry("items", { "2800" }) };
        QTest::newRow("11 referent number too long")
            << Mutation([](Invoice& i) { i.referentDocumentNumber = QString(51, QLatin1Char('1')); })
            << Findings { entry("referentDocumentNumber", { "2803" }) };
        QTest::newRow("12 referent number passes")
            << Mutation([ref](Invoice& i) { i.referentDocumentNumber = ref; }) << Findings {};
        QTest::newRow("12 referent counter not digits")
            << Mutation([](Invoice& i) { i.referentDocumentNumber = QStringLiteral("AB12CD34-XY98ZW76-12a4"); })
            << Findings { entry("referentDocumentNumber", { "2806" }) };
        QTest::newRow("12 referent part of 7")
            << Mutation([](Invoice& i) { i.referentDocumentNumber = QStringLiteral("AB12CD34-XY98ZW7-1234"); })
            << Findings { entry("referentDocumentNumber", { "2806" }) };
        // In many regular expression dialects a closing $ also matches just before a final line
        // feed, so a pattern that relies on it would accept this number.
        QTest::newRow("12 referent ending in a line feed")
            << Mutation([ref](Invoice& i) { i.referentDocumentNumber = ref + QLatin1Char('\n'); })
            << Findings { entry("referentDocumentNumber", { "2806" }) };
        QTest::newRow("12 referent with a line feed inside")
            << Mutation([](Invoice& i) { i.referentDocumentNumber = QStringLiteral("AB12CD34-XY98ZW76-12\n34"); })
            << Findings { entry("referentDocumentNumber", { "2806" }) };
        // Empty gives 2800 here, the code for a required field, and not the 2805 that an empty
        // buyer id or invoice number gets. The format code 2806 is not added.
        QTest::newRow("13 referent number empty") << Mutation([](Invoice& i) { i.referentDocumentNumber = QString(); })
                                                  << Findings { entry("referentDocumentNumber", { "2800" }) };
        // A copy must name the document it refers to by number and by date, and each missing half
        // is a finding of its own.
        QTest::newRow("14 and 15 copy without reference")
            << Mutation([](Invoice& i) { i.invoiceType = InvoiceType::Copy; })
            << Findings { entry("referentDocumentNumber", { "2800" }), entry("referentDocumentDT", { "2800" }) };
        // 60 + 40.004 = 100.004, which still counts as 100.00 and is therefore not above the sum
        // of 100. The reference and its date are filled in so that the payments alone are on
        // trial.
        QTest::newRow("16 refund payments within the sum") << Mutation([ref, when](Invoice& i) {
            i.transactionType = TransactionType::Refund;
            i.referentDocumentNumber = ref;
            i.referentDocumentDT = when;
            i.payment = { Payment { 60, PaymentType::Cash }, Payment { 40.004, PaymentType::Card } };
        }) << Findings {};
        // 60 + 40.01 = 100.01 is a full cent above 100 and is refused with 3100.
        QTest::newRow("16 refund payments above the sum") << Mutation([ref, when](Invoice& i) {
            i.transactionType = TransactionType::Refund;
            i.referentDocumentNumber = ref;
            i.referentDocumentDT = when;
            i.payment = { Payment { 60, PaymentType::Cash }, Payment { 40.01, PaymentType::Card } };
        }) << Findings { entry("payment", { "3100" }) };
        // The findings come with the textual option first, the reverse of the field order. The
        // path also spells omitQrCodeGen differently from the member omitQRCodeGen, so the two
        // must not be aligned by a rename.
        QTest::newRow("17 and 18 options not 0 or 1")
            << Mutation([](Invoice& i) { i.options = Options { .omitQRCodeGen = 2, .omitTextualRepresentation = -1 }; })
            << Findings { entry("options.omitTextualRepresentation", { "2805" }),
                          entry("options.omitQrCodeGen", { "2805" }) };
        // The index in the path counts from zero, so the second payment is payment[1]. The
        // payments now add up to 99 for a sum of 100, and on a sale that adds no finding.
        QTest::newRow("19 negative second payment")
            << Mutation([](Invoice& i) { i.payment.append(Payment { -1, PaymentType::Card }); })
            << Findings { entry("payment[1].amount", { "2805" }) };
        QTest::newRow("20 gtin too short") << Mutation([](Invoice& i) { i.items[0].gtin = QStringLiteral("1234567"); })
                                           << Findings { entry("items[0].gtin", { "2805" }) };
        QTest::newRow("20 gtin of 14 passes")
            << Mutation([](Invoice& i) { i.items[0].gtin = QString(14, QLatin1Char('8')); }) << Findings {};
        QTest::newRow("21 name too long")
            << Mutation([](Invoice& i) { i.items[0].name = QString(2049, QLatin1Char('n')); })
            << Findings { entry("items[0].name", { "2803" }) };
        // Together with the next row this fixes the lower bound as inclusive: 0.0005 fails and
        // 0.001 passes.
        QTest::newRow("22 quantity below 0.001") << Mutation([](Invoice& i) { i.items[0].quantity = 0.0005; })
                                                 << Findings { entry("items[0].quantity", { "2805" }) };
        QTest::newRow("22 quantity 0.001 passes") << Mutation([](Invoice& i) { i.items[0].quantity = 0.001; })
                                                  << Findings {};
        QTest::newRow("23 negative unit price") << Mutation([](Invoice& i) { i.items[0].unitPrice = -0.01; })
                                                << Findings { entry("items[0].unitPrice", { "2805" }) };
        // NaN compares false with everything, so a test such as quantity < 0.001 alone would let
        // it through.
        QTest::newRow("22 quantity not a number")
            << Mutation([](Invoice& i) { i.items[0].quantity = std::numeric_limits<double>::quiet_NaN(); })
            << Findings { entry("items[0].quantity", { "2805" }) };
        // Infinity lies above the minimum, so it takes a check for finite values to catch it. The
        // unit price has the same two rows.
        QTest::newRow("22 quantity infinite")
            << Mutation([](Invoice& i) { i.items[0].quantity = std::numeric_limits<double>::infinity(); })
            << Findings { entry("items[0].quantity", { "2805" }) };
        QTest::newRow("23 unit price not a number")
            << Mutation([](Invoice& i) { i.items[0].unitPrice = std::numeric_limits<double>::quiet_NaN(); })
            << Findings { entry("items[0].unitPrice", { "2805" }) };
        QTest::newRow("23 unit price infinite")
            << Mutation([](Invoice& i) { i.items[0].unitPrice = std::numeric_limits<double>::infinity(); })
            << Findings { entry("items[0].unitPrice", { "2805" }) };
        // An empty name and an empty label list are separate findings with separate codes, even on
        // the same line.
        QTest::newRow("24 and 25 empty line") << Mutation([](Invoice& i) {
            i.items[0].name = QString();
            i.items[0].labels.clear();
        }) << Findings { entry("items[0].name", { "2805" }), entry("items[0].labels", { "2310" }) };
        // A appears twice; a repeated label gets the same code 2310 as a missing one.
        QTest::newRow("26 repeated label")
            << Mutation([](Invoice& i) { i.items[0].labels = { QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("A") }; })
            << Findings { entry("items[0].labels", { "2310" }) };
        // Both lines lack labels, and their codes are collected in one entry, so 2310 stands there
        // twice. The message test below prints such an entry as two lines.
        QTest::newRow("every line reports on the first line's path") << Mutation([](Invoice& i) {
            i.items[0].labels.clear();
            i.items.append(makeLine(QStringLiteral("Milk"), 1, 1, {}));
        }) << Findings { entry("items[0].labels", { "2310", "2310" }) };
    }

    void rules()
    {
        QFETCH(Mutation, mutate);
        QFETCH(Findings, expected);
        // A new copy for every row, so that one mutation cannot carry over into the next.
        Invoice invoice = validSale();
        mutate(invoice);
        const ErrorResponse error = DataService::_validateInvoiceRequest(invoice);
        // The list must be present even for a valid invoice, where it is empty; "no findings" is
        // not expressed by leaving it out.
        QVERIFY(error.modelState.has_value());
        // Lists are equal only with the same entries in the same order, so the order in which the
        // rules run is part of what is checked.
        QCOMPARE(*error.modelState, expected);
        // Validation leaves the message blank; the readable text is made separately by
        // errorResponseToString.
        QCOMPARE(error.message, QString());
    }

    void message()
    {
        ErrorResponse error;
        error.modelState = QList<ModelState> { entry("payment", { "2800" }) };
        QCOMPARE(DataService::errorResponseToString(error),
                 std::optional<QString>(QStringLiteral("printErr2800(p=Field is required) payment")));

        // Each code becomes a line of its own, joined by line feeds with none at the end. The
        // entry without a property ends after the blank, and the unknown code 9999 falls back to
        // "Status 9999".
        error.modelState = QList<ModelState> { entry("items[0].labels", { "2310", "2310" }),
                                               ModelState { std::nullopt, { QStringLiteral("9999") } } };
        QCOMPARE(DataService::errorResponseToString(error),
                 std::optional<QString>(QStringLiteral("printErr2310(p=Invalid tax labels) items[0].labels\n"
                                                       "printErr2310(p=Invalid tax labels) items[0].labels\n"
                                                       "printErr9999(p=Status 9999) ")));

        // An empty list and an absent list both give no text at all, which is how validateInvoice
        // can signal a valid invoice.
        error.modelState = QList<ModelState> {};
        QCOMPARE(DataService::errorResponseToString(error), std::optional<QString>());
        error.modelState.reset();
        QCOMPARE(DataService::errorResponseToString(error), std::optional<QString>());
    }

    void validateCurrentInvoice()
    {
        DataService& ds = f->ds();
        ds.initInvoice();
        // Only the lines are reported. A missing payment would give a 2800 as well, so initInvoice
        // must leave a payment in place.
        QCOMPARE(ds.validateInvoice(), std::optional<QString>(QStringLiteral("printErr2800(p=Field is required) items")));
        ds.invoice = validSale();
        QCOMPARE(ds.validateInvoice(), std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(TestStateValidation)
#include "test_state_validation.moc"
