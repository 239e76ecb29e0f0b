// Sums, payments, instant-payment amounts and the configuration reads of the state service.

#include "services/payment_suffix_image.h"
#include "state_fixture.h"
#include "utils/env.h"

#include <QTest>

namespace {

// Amount comes first and type second because the braces fill Payment in the order of its fields.
Payment pay(double amount, PaymentType type)
{
    return Payment { amount, type };
}

} // namespace

// Exercises the service's sums, payment changes, instant-payment amounts and configuration reads
// on a fixture built anew for every run. A slot whose name ends in _data fills a table, and QtTest
// then runs the slot of the same name once per row, with init and cleanup around each row. The
// tests write straight into the public fields of the service, such as invoice, advanceAmounts and
// deviceSettings, and then ask its methods, so the state must be complete before the first
// question.
class TestStateTotals : public QObject {
    Q_OBJECT

private:
    // Held in an optional so that the fixture can be destroyed and rebuilt between rows while the
    // test object itself lives for the whole run.
    std::optional<StateFixture> f;

private Q_SLOTS:
    void init()
    {
        f.emplace();
        // Env is reached through static calls and is not part of the fixture, so a new fixture
        // alone would not drop text loaded earlier, such as the CLOUD=true of settingsReads.
        Env::clear();
    }
    void cleanup()
    {
        Env::clear();
        f.reset();
    }

    void sums_data()
    {
        QTest::addColumn<QList<double>>("lineTotals");
        QTest::addColumn<QList<Payment>>("payments");
        // Three cases matter in this column: no advance at all, an advancePaid with a number, and
        // an advancePaid that is present but holds no value.
        QTest::addColumn<std::optional<AdvanceAmounts>>("advance");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("toBePaid");
        QTest::addColumn<double>("paymentSum");
        QTest::addColumn<double>("cash");

        // 100.004 + 50.003 = 150.007, which rounds to 150.01. Rounding each line first would give
        // 100.00 + 50.00 = 150.00, so the row fails if the order is changed.
        QTest::newRow("rounded after adding up")
            << QList<double> { 100.004, 50.003 } << QList<Payment> {} << std::optional<AdvanceAmounts>() << 150.01
            << 150.01 << 0.0 << 0.0;
        // The advance lowers what is left to pay, 100 - 40 = 60, and counts as paid in the payment
        // sum, 60 + 40 = 100. The cash stays at 60, without the advance.
        QTest::newRow("advance paid")
            << QList<double> { 100 } << QList<Payment> { pay(60, PaymentType::Cash) }
            << std::optional<AdvanceAmounts>(
                   AdvanceAmounts { { QStringLiteral("advancePaid"), 40.0 }, { QStringLiteral("advanceTax"), {} } })
            << 100.0 << 60.0 << 100.0 << 60.0;
        // An advancePaid without a value counts as zero: the full 100 remains to be paid. The cash
        // is 0 because the single payment is by card.
        QTest::newRow("advance paid absent")
            << QList<double> { 100 } << QList<Payment> { pay(100, PaymentType::Card) }
            << std::optional<AdvanceAmounts>(AdvanceAmounts { { QStringLiteral("advancePaid"), {} } }) << 100.0
            << 100.0 << 100.0 << 0.0;
        // The payment sum is 10 + 12.344 + 8 = 30.344, rounded to 30.34. The cash is the first
        // cash payment alone, 12.344 rounded to 12.34, and not the 20.34 that both cash payments
        // would make.
        QTest::newRow("first cash payment")
            << QList<double> { 30 }
            << QList<Payment> { pay(10, PaymentType::Card), pay(12.344, PaymentType::Cash), pay(8, PaymentType::Cash) }
            << std::optional<AdvanceAmounts>() << 30.0 << 30.0 << 30.34 << 12.34;
    }

    void sums()
    {
        QFETCH(QList<double>, lineTotals);
        QFETCH(QList<Payment>, payments);
        QFETCH(std::optional<AdvanceAmounts>, advance);
        DataService& ds = f->ds();
        for (double total : lineTotals)
            ds.invoice.items.append(pricedLine(QStringLiteral("line"), total));
        ds.invoice.payment = payments;
        ds.advanceAmounts = advance;
        // QTEST compares with the column of that name in the current row. Doubles are compared
        // with a relative tolerance, so tiny binary errors pass but a missing rounding step does
        // not.
        QTEST(ds.currentSum(), "sum");
        QTEST(ds.currentToBePaidSum(), "toBePaid");
        QTEST(ds.currentPaymentSum(), "paymentSum");
        QTEST(ds.currentCash(), "cash");
    }

    void paymentTypeQueries()
    {
        DataService& ds = f->ds();
        ds.invoice.payment = { pay(10, PaymentType::Card) };
        QVERIFY(ds.isCardTerminalInvoice());
        QVERIFY(ds.isAnyPaymentType({ PaymentType::Cash, PaymentType::Card }));
        // With a second payment the two queries part: a card among several payments still makes a
        // card terminal invoice, while isAnyPaymentType turns false although both types are in its
        // list.
        ds.invoice.payment.append(pay(5, PaymentType::Cash));
        QVERIFY(ds.isCardTerminalInvoice());
        QVERIFY(!ds.isAnyPaymentType({ PaymentType::Cash, PaymentType::Card }));
    }

    void setPayments()
    {
        DataService& ds = f->ds();
        // The lines add up to 70 + 30 = 100 and the advance takes off 40, so 60 is the amount the
        // payment calls below have to reach.
        ds.invoice.items = { pricedLine(QStringLiteral("a"), 70), pricedLine(QStringLiteral("b"), 30) };
        ds.advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 40.0 } };
        // Created after the setup, so that it counts the signals of the calls under test.
        QSignalSpy changed(&ds, &DataService::changed);

        // Choosing a type replaces the payments with a single one for the whole amount still to be
        // paid.
        ds.setPaymentType(PaymentType::Voucher);
        QCOMPARE(ds.invoice.payment, (QList<Payment> { pay(60, PaymentType::Voucher) }));

        const QList<Payment> split { pay(20, PaymentType::Cash), pay(40, PaymentType::Card) };
        ds.setPayments(split);
        QCOMPARE(ds.invoice.payment, split);
        // One signal from setPaymentType and one from setPayments.
        QCOMPARE(changed.count(), 2);

        ds.updatePaymentAmount(); // two payments: nothing to do
        QCOMPARE(ds.invoice.payment, split);
        // Still 2, so a call that changes nothing is silent as well.
        QCOMPARE(changed.count(), 2);

        // The amount 1 is stored as given. Only updatePaymentAmount brings it in line: the new
        // line raises the sum to 105, and 105 - 40 = 65.
        ds.setPayments({ pay(1, PaymentType::Card) });
        ds.invoice.items.append(pricedLine(QStringLiteral("c"), 5));
        ds.updatePaymentAmount();
        QCOMPARE(ds.invoice.payment, (QList<Payment> { pay(65, PaymentType::Card) }));
        // The two new signals come from setPayments and updatePaymentAmount; appending to the
        // items directly emits none.
        QCOMPARE(changed.count(), 4);
    }

    void instantPayment_data()
    {
        QTest::addColumn<int>("defaultPaymentType");
        QTest::addColumn<InvoiceType>("invoiceType");
        QTest::addColumn<TransactionType>("transactionType");
        QTest::addColumn<QList<Payment>>("payments");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("forIps");

        const auto sale = TransactionType::Sale;
        // Only the mobile money part counts: 245 of the 250, without the 5 in cash.
        QTest::newRow("mobile money payment") << 1 << InvoiceType::Normal << sale
                                              << QList<Payment> { pay(5, PaymentType::Cash),
                                                                  pay(245, PaymentType::MobileMoney) }
                                              << 245.0 << true;
        // With no payment recorded, the default payment type decides, and the whole line total of
        // 250 is the amount.
        QTest::newRow("default mobile money, normal")
            << 6 << InvoiceType::Normal << sale << QList<Payment> {} << 250.0 << true;
        // An advance invoice takes its amount from the advance payments, 100.2 + 20.3 = 120.5, and
        // not from the line total of 250.
        QTest::newRow("default mobile money, advance")
            << 6 << InvoiceType::Advance << sale << QList<Payment> {} << 120.5 << true;
        QTest::newRow("default mobile money, proforma")
            << 6 << InvoiceType::Proforma << sale << QList<Payment> {} << 0.0 << false;
        // A recorded payment overrides the default type, so cash leaves nothing to pay instantly.
        QTest::newRow("default mobile money with a cash payment")
            << 6 << InvoiceType::Normal << sale << QList<Payment> { pay(250, PaymentType::Cash) } << 0.0 << false;
        // The amount is still reported for a refund, but hasInstantPaymentForIps also looks at the
        // transaction type and answers false.
        QTest::newRow("refund") << 1 << InvoiceType::Normal << TransactionType::Refund
                                << QList<Payment> { pay(250, PaymentType::MobileMoney) } << 250.0 << false;
    }

    void instantPayment()
    {
        QFETCH(int, defaultPaymentType);
        QFETCH(InvoiceType, invoiceType);
        QFETCH(TransactionType, transactionType);
        QFETCH(QList<Payment>, payments);
        DataService& ds = f->ds();
        f->prefs().set(pref::defaultPaymentType, defaultPaymentType);
        ds.invoice.items = { pricedLine(QStringLiteral("a"), 250) };
        ds.invoice.invoiceType = invoiceType;
        ds.invoice.transactionType = transactionType;
        ds.invoice.payment = payments;
        // Set for every row. The rows other than the advance one expect amounts without these
        // values, which shows that they are ignored there.
        ds.advancePayment = QList<AdvancePayment> { { QStringLiteral("A"), 100.2 }, { QStringLiteral("E"), 20.3 } };
        QTEST(ds.instantPaymentAmount(), "amount");
        QTEST(ds.hasInstantPaymentForIps(), "forIps");
    }

    void settingsReads()
    {
        DataService& ds = f->ds();
        QVERIFY(!ds.hasLimitedPaymentTypes());
        QCOMPARE(ds.getAvailablePrinters(), QStringList {});
        QVERIFY(!ds.isLumoEnabled());

        // The printer list mixes text and a number on purpose of the check below: 58 has to come
        // back as the string "58" and must not be dropped.
        ds.deviceSettings = Json::parse("{\"printerName\": \"PDF\", \"printerType\": \"Cpcl\", \"availablePrinters\": [\"EPSON\", 58], \"availablePrinterTypes\": [\"EscPos\"], \"allowedPaymentTypes\": [1, 2], \"lumoUrl\": \"https://g\", \"lumoTerminalId\": \"T1\", \"lumoTerminalApiKey\": \"k\"}");
        QCOMPARE(ds.getAvailablePrinters(), (QStringList { QStringLiteral("EPSON"), QStringLiteral("58") }));
        QCOMPARE(ds.getAvailablePrinterTypes(), QStringList { QStringLiteral("EscPos") });
        // Two allowed types are a limit; the list with all of 0 to 6 further down is not, although
        // it is just as explicit.
        QVERIFY(ds.hasLimitedPaymentTypes());
        QVERIFY(!ds.includeAllPaymentMethods());
        f->prefs().set(pref::persistPaymentTypes, true);
        QVERIFY(ds.includeAllPaymentMethods());
        QVERIFY(ds.isLumoEnabled());
        QVERIFY(!ds.isCloud() && !ds.isCloudPdfPrinter() && !ds.isCloudCpclPrinter());

        // From here on the environment outranks the device settings: the printer list becomes PDF
        // and USB, while the EPSON entry is still in deviceSettings.
        Env::loadText("CLOUD=true\n");
        QVERIFY(ds.isCloud());
        QVERIFY(ds.isCloudPdfPrinter());
        QVERIFY(!ds.isCloudUsbPrinter());
        QVERIFY(ds.isCloudCpclPrinter());
        QCOMPARE(ds.getAvailablePrinters(), (QStringList { QStringLiteral("PDF"), QStringLiteral("USB") }));

        ds.deviceSettings = Json::parse("{\"allowedPaymentTypes\": [0, 1, 2, 3, 4, 5, 6], \"lumoUrl\": null, \"lumoTerminalId\": \"T1\", \"lumoTerminalApiKey\": \"k\"}");
        QVERIFY(!ds.hasLimitedPaymentTypes());
        // All three lumo values are needed. A null URL switches the feature off although the
        // terminal id and the key are set.
        QVERIFY(!ds.isLumoEnabled());
    }

    void preferenceReads()
    {
        DataService& ds = f->ds();
        // Nothing is stored yet, so these are the built-in defaults: a limit of 1000000 and every
        // switch off.
        QCOMPARE(ds.getMaxInvoiceAmount(), 1000000.0);
        QVERIFY(!ds.isHorecaEnabled() && !ds.groupArticlesOnInvoice() && !ds.inventoryCheck());
        QVERIFY(!ds.showQuantityOnArticleCard() && !ds.isExtendedBarcode27());

        f->prefs().set(pref::maxInvoiceAmount, 5000.0);
        f->prefs().set(pref::openAccounts, true);
        f->prefs().set(pref::groupArticlesOnInvoice, true);
        f->prefs().setString(QStringLiteral("inventoryCheck"), QStringLiteral("yes")); // not "enabled"
        f->prefs().set(pref::showQuantityOnArticleCard, true);
        ds.setExtendedBarcode27(true);
        QCOMPARE(ds.getMaxInvoiceAmount(), 5000.0);
        QVERIFY(ds.isHorecaEnabled() && ds.groupArticlesOnInvoice() && ds.showQuantityOnArticleCard());
        QVERIFY(!ds.inventoryCheck());
        QVERIFY(ds.isExtendedBarcode27());
        // Reads the store directly, to show that the setter wrote the preference and did not just
        // change a value in memory.
        QCOMPARE(f->prefs().get(pref::extendedBarcode27), true);

        ds.prefs.reset(); // the store is not open yet: the fallbacks answer
        QCOMPARE(ds.getMaxInvoiceAmount(), 1000000.0);
        // openAccounts was stored as true above, so a false answer shows that the service reads
        // through prefs each time and keeps no copy.
        QVERIFY(!ds.isHorecaEnabled());
        ds.setExtendedBarcode27(true); // nowhere to write: nothing happens
        QVERIFY(!ds.isExtendedBarcode27());
    }

    // An image needs all four conditions: mobile money, a normal or advance invoice, a sale, and a
    // configured gateway. Each row without an image differs from the normal sale in exactly one of
    // them.
    void suffixImage_data()
    {
        QTest::addColumn<PaymentType>("type");
        QTest::addColumn<InvoiceType>("invoiceType");
        QTest::addColumn<TransactionType>("transactionType");
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<bool>("image");
        const auto sale = TransactionType::Sale;
        QTest::newRow("normal sale") << PaymentType::MobileMoney << InvoiceType::Normal << sale << true << true;
        QTest::newRow("advance sale") << PaymentType::MobileMoney << InvoiceType::Advance << sale << true << true;
        QTest::newRow("proforma") << PaymentType::MobileMoney << InvoiceType::Proforma << sale << true << false;
        QTest::newRow("refund") << PaymentType::MobileMoney << InvoiceType::Normal << TransactionType::Refund
                                << true << false;
        QTest::newRow("no gateway") << PaymentType::MobileMoney << InvoiceType::Normal << sale << false << false;
        QTest::newRow("cash") << PaymentType::Cash << InvoiceType::Normal << sale << true << false;
    }

    void suffixImage()
    {
        QFETCH(PaymentType, type);
        QFETCH(InvoiceType, invoiceType);
        QFETCH(TransactionType, transactionType);
        QFETCH(bool, gateway);
        QFETCH(bool, image);
        DataService& ds = f->ds();
        // Without a gateway the settings stay as the fixture made them, a state in which
        // settingsReads finds isLumoEnabled false.
        if (gateway)
            ds.deviceSettings = Json::parse("{\"lumoUrl\": \"u\", \"lumoTerminalId\": \"t\", \"lumoTerminalApiKey\": \"k\"}");
        ds.invoice.invoiceType = invoiceType;
        ds.invoice.transactionType = transactionType;
        // Only the type is passed in. The invoice and the gateway settings reach the function
        // through the service, so they must be set before this call.
        const std::optional<QString> suffix = getSuffixImage(type);
        QCOMPARE(suffix.has_value(), image);
        // Dereferencing is sound here because the comparison above leaves the test when the value
        // is missing.
        if (image)
            QCOMPARE(*suffix, QStringLiteral("assets/images/ips-icon.png"));
    }
};

// Runs on a QCoreApplication, without a GUI. The moc output is included below because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStateTotals)
#include "test_state_totals.moc"
