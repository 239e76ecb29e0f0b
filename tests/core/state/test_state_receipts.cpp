// Loading a stored receipt as a copy, a duplicate or a refund.

#include "services/stored_receipts.h"
#include "state_fixture.h"

#include <QTest>

#include <cmath>

namespace {

// Given in UTC, so the comparisons do not depend on the time zone of the machine.
const QDateTime kSigned(QDate(2024, 5, 1), QTime(13, 45), Qt::UTC);

// A stored sale: a bread at 90 after a discount of 10, and milk at 50 without one.
TransactionResponse storedSale()
{
    TransactionResponse t;
    // Starts from the request of a fresh state, so fields not set below have their initial values,
    // among them the types Normal and Sale.
    t.invoiceRequest = DataServiceState::freshInvoice();
    t.invoiceRequest.dateAndTimeOfIssue = kSigned;
    // The stored unit price already has the discount taken off: 100 less 10 percent is 90. Loading
    // the receipt has to undo this, or the discount would be applied twice.
    Item bread = makeLine(QStringLiteral("Bread /kom"), 90, 1, { QStringLiteral("A") }, 10, QStringLiteral("u-bread"));
    bread.discountAmount = 10;
    // The milk has no article id, so a lookup by id must leave it out.
    t.invoiceRequest.items = { bread, makeLine(QStringLiteral("Milk /l"), 50, 2, { QStringLiteral("E") }) };
    // 90 for the bread and 2 x 50 for the milk. Card differs from the Cash of a new invoice, so
    // the tests can tell a copied payment from a default one.
    t.invoiceRequest.payment = { Payment { 190, PaymentType::Card } };
    t.invoiceResponse.invoiceNumber = QStringLiteral("AB12CD34-XY98ZW76-7");
    t.invoiceResponse.sdcDateTime = kSigned;
    t.advancePaid = 40;
    t.advancePayment = QList<AdvancePayment> { { QStringLiteral("A"), 40 } };
    t.advanceLastInvoiceNumber = QStringLiteral("AB12CD34-XY98ZW76-5");
    t.advanceLastInvoiceDateTime = kSigned.addDays(-1);
    return t;
}

} // namespace

// Each test builds a stored receipt with storedSale(), changes what its case needs, and loads it
// into a service already opened with initInvoice(). The three ways of loading share the handling
// of lines and referent document but differ in what they take over. copyInvoice() drops the last
// advance invoice, duplicateInvoice() is a coroutine that asks the middleware for each article,
// and refundInvoice() works out its payment from preferences and device settings.
class TestStateReceipts : public QObject {
    Q_OBJECT

private:
    std::optional<StateFixture> f;

private Q_SLOTS:
    void init()
    {
        f.emplace();
        f->ds().initInvoice();
    }
    void cleanup() { f.reset(); }

    void discountTakenOut_data()
    {
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("discountAmount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected");
        QTest::newRow("10 %") << 90.0 << 10.0 << 10.0 << 1.0 << 100.0;
        // 6.69 / 0.67 is about 9.985, rounded to 9.99. This is the reverse of the rounding that
        // made 6.69 out of 9.99.
        QTest::newRow("33 %, rounded") << 6.69 << 33.0 << 3.3 << 1.0 << 9.99;
        QTest::newRow("no discount") << 50.0 << 0.0 << 0.0 << 2.0 << 50.0;
        // A discount below zero is treated like none, so the price is not divided by 1.05.
        QTest::newRow("negative discount") << 50.0 << -5.0 << 0.0 << 2.0 << 50.0;
        // At 100 percent the division would be by zero. The price is rebuilt from the amount taken
        // off per piece: 0 + 240 / 2 = 120.
        QTest::newRow("100 % from the discount amount") << 0.0 << 100.0 << 240.0 << 2.0 << 120.0;
        // The same way above 100 percent, where the stored price is negative: -20 + 240 / 2 = 100.
        QTest::newRow("120 % from the discount amount") << -20.0 << 120.0 << 240.0 << 2.0 << 100.0;
        QTest::newRow("100 % without an amount keeps the price") << 0.0 << 100.0 << 0.0 << 2.0 << 0.0;
        // 10 / 0 would be infinite, so a quantity of 0 leaves the price alone.
        QTest::newRow("100 % without a quantity keeps the price") << 0.0 << 100.0 << 10.0 << 0.0 << 0.0;
    }

    void discountTakenOut()
    {
        QFETCH(double, unitPrice);
        QFETCH(double, discount);
        QFETCH(double, discountAmount);
        QFETCH(double, quantity);
        Item line = makeLine(QStringLiteral("x"), unitPrice, quantity, { QStringLiteral("A") }, discount);
        line.discountAmount = discountAmount;
        QList<Item> lines { line };
        stored_receipts::takeDiscountOutOfUnitPrices(lines);
        QVERIFY(std::isfinite(lines[0].unitPrice));
        // QTEST compares with the named column of the current row, so no QFETCH is needed for it.
        QTEST(lines[0].unitPrice, "expected");
    }

    void copy()
    {
        DataService& ds = f->ds();
        QSignalSpy changed(&ds, &DataService::changed);
        // A leftover from an earlier receipt, there to show that the copy removes it and does not
        // merely skip the field.
        ds.advanceLastInvoiceNumber = QStringLiteral("old");
        ds.copyInvoice(storedSale());
        QCOMPARE(ds.invoice.invoiceType, InvoiceType::Copy);
        QCOMPARE(ds.invoice.items[0].unitPrice, 100.0);
        // The discount stays on the line. Only the price goes back to 100, so pricing the line
        // again gives 90.
        QCOMPARE(ds.invoice.items[0].discount, 10.0);
        QCOMPARE(ds.invoice.items[1].unitPrice, 50.0);
        QCOMPARE(ds.invoice.referentDocumentNumber, std::optional<QString>(QStringLiteral("AB12CD34-XY98ZW76-7")));
        QCOMPARE(ds.invoice.referentDocumentDT, std::optional<QDateTime>(kSigned));
        QCOMPARE(ds.invoice.payment, (QList<Payment> { Payment { 190, PaymentType::Card } }));
        // Both keys are present although the receipt has no advance tax; the missing amount is
        // kept as an empty value and not as 0.
        QCOMPARE(ds.advanceAmounts, std::optional<AdvanceAmounts>(AdvanceAmounts {
                                        { QStringLiteral("advancePaid"), 40.0 }, { QStringLiteral("advanceTax"), {} } }));
        QCOMPARE(ds.advancePayment, storedSale().advancePayment);
        // Cleared even though the stored sale has both values, which duplicateInvoice() and
        // refundInvoice() do take over.
        QVERIFY(!ds.advanceLastInvoiceNumber && !ds.advanceLastInvoiceDateTime);
        // Loading a copy is silent, as initInvoice() is, so listeners learn nothing from the call
        // itself.
        QCOMPARE(changed.count(), 0);
    }

    void originalItemsWin()
    {
        DataService& ds = f->ds();
        TransactionResponse t = storedSale();
        t.originalItems = QList<Item> { makeLine(QStringLiteral("Original /kom"), 77, 1) };
        ds.copyInvoice(t);
        // The original lines are taken as they are and replace the two lines of the stored
        // request.
        QCOMPARE(ds.invoice.items, *t.originalItems);

        t.originalItems = QList<Item> {}; // an empty list does not count
        ds.copyInvoice(t);
        QCOMPARE(ds.invoice.items.size(), 2);
    }

    void duplicateRefreshesTaxData()
    {
        DataService& ds = f->ds();
        QStringList asked;
        ds.setMiddleware(middlewareWith(&StateMiddleware::getArticleByUuid, [&asked](QString uuid) -> QCoro::Task<std::optional<Article>> {
            asked.append(uuid);
            Article a;
            a.uuid = uuid;
            a.taxCategory = QStringLiteral("S");
            co_return a;
        }));
        QCoro::waitFor(ds.duplicateInvoice(storedSale()));
        // One question for two lines: only the bread has an article id.
        QCOMPARE(asked, QStringList { QStringLiteral("u-bread") });
        QCOMPARE(ds.invoice.items[0].taxCategory, std::optional<QString>(QStringLiteral("S")));
        QCOMPARE(ds.invoice.items[0].unitPrice, 100.0);
        QVERIFY(!ds.invoice.items[1].taxCategory);
        QCOMPARE(ds.invoice.invoiceType, InvoiceType::Normal);
        // A duplicate keeps the link to the last advance invoice.
        QCOMPARE(ds.advanceLastInvoiceNumber, std::optional<QString>(QStringLiteral("AB12CD34-XY98ZW76-5")));
        QCOMPARE(ds.advanceLastInvoiceDateTime, std::optional<QDateTime>(kSigned.addDays(-1)));

        // The second load replaces the lines of the first, so the category S disappears unless the
        // lookup sets it again.
        ds.setMiddleware({}); // not wired: the lines stay as stored
        QCoro::waitFor(ds.duplicateInvoice(storedSale()));
        QVERIFY(!ds.invoice.items[0].taxCategory);
    }

    void refundPayments_data()
    {
        QTest::addColumn<InvoiceType>("storedType");
        QTest::addColumn<bool>("copyPayments");
        QTest::addColumn<std::optional<QStringList>>("allowedPref");
        QTest::addColumn<Json>("settings");
        QTest::addColumn<int>("defaultPaymentType");
        QTest::addColumn<QList<Payment>>("expected");

        // Must match the payment in storedSale(), since the last two rows expect it unchanged.
        const QList<Payment> stored { Payment { 190, PaymentType::Card } };
        // A null value tells the test to leave deviceSettings unset.
        const Json noSettings = Json();
        // Without Cash among the allowed types the default type is used, here 3, Check, and not
        // the first allowed one.
        QTest::newRow("preference without cash: default type")
            << InvoiceType::Normal << false << std::optional<QStringList>(QStringList { QStringLiteral("2"), QStringLiteral("5") })
            << noSettings << 3 << QList<Payment> { Payment { 190, PaymentType::Check } };
        // Cash wins as soon as it is allowed, although the default type is 3.
        QTest::newRow("preference with cash")
            << InvoiceType::Normal << false << std::optional<QStringList>(QStringList { QStringLiteral("1"), QStringLiteral("2") })
            << noSettings << 3 << QList<Payment> { Payment { 190, PaymentType::Cash } };
        // With no preference stored, the list in the device settings decides, and the place of the
        // 1 in it does not matter. The default 2 would have given Card.
        QTest::newRow("settings list with cash")
            << InvoiceType::Normal << false << std::optional<QStringList>()
            << Json::parse(R"({"allowedPaymentTypes": [2, 1]})") << 2
            << QList<Payment> { Payment { 190, PaymentType::Cash } };
        QTest::newRow("no list anywhere: default type")
            << InvoiceType::Normal << false << std::optional<QStringList>() << noSettings << 2
            << QList<Payment> { Payment { 190, PaymentType::Card } };
        // Preference and default both point to Cash here, so the Card in the result can only come
        // from the stored payments.
        QTest::newRow("copy the stored payments") << InvoiceType::Normal << true
                                                  << std::optional<QStringList>(QStringList { QStringLiteral("1") }) << noSettings
                                                  << 1 << stored;
        // The stored type Advance has the same effect without the copy preference.
        QTest::newRow("an advance keeps its payments")
            << InvoiceType::Advance << false << std::optional<QStringList>(QStringList { QStringLiteral("1") }) << noSettings << 1
            << stored;
    }

    void refundPayments()
    {
        QFETCH(InvoiceType, storedType);
        QFETCH(bool, copyPayments);
        QFETCH(std::optional<QStringList>, allowedPref);
        QFETCH(Json, settings);
        QFETCH(int, defaultPaymentType);
        QFETCH(QList<Payment>, expected);
        DataService& ds = f->ds();
        if (copyPayments)
            f->prefs().set(pref::refundCopyPaymentType, true);
        if (allowedPref)
            f->prefs().set(pref::allowedPaymentTypes, *allowedPref);
        if (!settings.is_null())
            ds.deviceSettings = settings;
        f->prefs().set(pref::defaultPaymentType, defaultPaymentType);
        TransactionResponse t = storedSale();
        t.invoiceRequest.invoiceType = storedType;
        // The two totals add up to 190, the amount each row expects. They are set here so that a
        // payment worked out from the lines has something to add up.
        t.invoiceRequest.items[0].totalAmount = 90;
        t.invoiceRequest.items[1].totalAmount = 100;

        ds.refundInvoice(t);
        QCOMPARE(ds.invoice.payment, expected);
    }

    void refund()
    {
        DataService& ds = f->ds();
        // A value other than the stored 40, so that the last check can tell keeping from
        // overwriting.
        ds.advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 1.0 } };
        TransactionResponse t = storedSale();
        t.originalItems = QList<Item> { makeLine(QStringLiteral("Original /kom"), 77, 1) };
        ds.refundInvoice(t);
        QCOMPARE(ds.invoice.transactionType, TransactionType::Refund);
        QCOMPARE(ds.invoice.referentDocumentNumber, std::optional<QString>(QStringLiteral("AB12CD34-XY98ZW76-7")));
        QCOMPARE(ds.invoice.referentDocumentDT, std::optional<QDateTime>(kSigned));
        // The stored issue time belongs to the sale, so the refund starts without one. The time
        // lives on only in the referent document.
        QVERIFY(!ds.invoice.dateAndTimeOfIssue);
        QCOMPARE(ds.invoice.items, *t.originalItems);
        // The payment covers the stored request's lines, taken before the original lines replace them.
        QCOMPARE(ds.invoice.payment.first().amount, 190.0);
        QCOMPARE(ds.advancePayment, t.advancePayment);
        QCOMPARE(ds.advanceLastInvoiceNumber, t.advanceLastInvoiceNumber);
        // A refund leaves advanceAmounts as it was, whereas copyInvoice() fills it from the
        // receipt.
        QCOMPARE(ds.advanceAmounts, std::optional<AdvanceAmounts>(AdvanceAmounts { { QStringLiteral("advancePaid"), 1.0 } }));
    }
};

QTEST_GUILESS_MAIN(TestStateReceipts)
#include "test_state_receipts.moc"
