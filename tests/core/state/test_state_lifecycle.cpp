// The state service's fresh state, invoice reset, allowed types and interface flags.

#include "state_fixture.h"

#include <QTest>

// Drives the DataService through its public fields and methods, with a StateFixture supplying the
// service and its preferences. Qt Test calls init() before and cleanup() after each test function
// and each data row, so no row sees what another one stored. The functions ending in _data build
// tables that the test of the same name reads back with QFETCH. A test writes preferences or
// invoice fields, calls the service, then checks the resulting fields and often how many times the
// changed signal fired, since some calls notify and others stay silent.
class TestStateLifecycle : public QObject {
    Q_OBJECT

private:
    // Optional so that the fixture can be built and destroyed around each run, while Qt Test uses
    // one object of this class throughout. It is empty between cleanup() and the next init(), so
    // f-> is valid only inside a test function.
    std::optional<StateFixture> f;

private Q_SLOTS:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void freshStateHasTheInitialValues()
    {
        DataService& ds = f->ds();
        QCOMPARE(ds.invoice.invoiceType, InvoiceType::Normal);
        QCOMPARE(ds.invoice.transactionType, TransactionType::Sale);
        // A fresh state has no payment at all, unlike the state after initInvoice(), which holds
        // one payment of 0.
        QVERIFY(ds.invoice.payment.isEmpty());
        QVERIFY(ds.invoice.items.isEmpty());
        QVERIFY(ds.invoice.options.has_value());
        // Comparing with a filled optional also fails when the option is unset, so 0 on the next
        // line means a stored 0 and not a missing value.
        QCOMPARE(ds.invoice.options->omitQRCodeGen, std::optional<qint64>(1));
        QCOMPARE(ds.invoice.options->omitTextualRepresentation, std::optional<qint64>(0));
        QCOMPARE(ds.currentItem, Item {});
        // deviceData starts as an empty JSON object, whereas deviceSettings starts unset.
        QCOMPARE(ds.deviceData, std::optional<Json>(Json::object()));
        QVERIFY(!ds.deviceSettings);
        QCOMPARE(ds.tabLength, 3);
        QCOMPARE(ds.legacyInputFocus, true);
        QCOMPARE(ds.globalDiscount, 0.0);
        QCOMPARE(ds.note, QString());
    }

    void resetForgetsEverything()
    {
        DataService& ds = f->ds();
        ds.invoice.items.append(makeLine(QStringLiteral("Bread"), 10, 1));
        ds.isEInvoice = true;
        ds.globalDiscount = 5;
        ds.reset();
        QVERIFY(ds.invoice.items.isEmpty());
        QVERIFY(!ds.isEInvoice);
        QCOMPARE(ds.globalDiscount, 0.0);
        // reset() drops the preferences as well, which initInvoice() does not do.
        QVERIFY(!ds.prefs);
    }

    void initInvoice_data()
    {
        QTest::addColumn<std::optional<int>>("defaultPaymentType");
        QTest::addColumn<PaymentType>("expected");
        QTest::newRow("absent: cash") << std::optional<int>() << PaymentType::Cash;
        // A stored 0 is a choice of its own. Testing the number instead of the optional would
        // treat it as absent and give Cash.
        QTest::newRow("0: other") << std::optional<int>(0) << PaymentType::Other;
        QTest::newRow("6: mobile money") << std::optional<int>(6) << PaymentType::MobileMoney;
        // 9 ends up as Cash, the same result as an absent preference.
        QTest::newRow("9: cash") << std::optional<int>(9) << PaymentType::Cash;
    }

    void initInvoice()
    {
        QFETCH(std::optional<int>, defaultPaymentType);
        QFETCH(PaymentType, expected);
        DataService& ds = f->ds();
        // Written only when the row has a value, so that the absent row really runs with nothing
        // stored.
        if (defaultPaymentType)
            f->prefs().set(pref::defaultPaymentType, *defaultPaymentType);

        // The fields set from here on get values that differ from the ones a new invoice has,
        // otherwise the checks after initInvoice() would pass even if it did nothing.
        ds.invoice.cashier = QStringLiteral("Ana");
        ds.invoice.invoiceNumber = QStringLiteral("POS-1");
        ds.invoice.items.append(makeLine(QStringLiteral("Bread"), 10, 1));
        ds.invoice.buyerId = QStringLiteral("10:123");
        ds.invoice.referentDocumentNumber = QStringLiteral("AB12CD34-XY98ZW76-1");
        ds.invoice.invoiceType = InvoiceType::Copy;
        ds.invoice.transactionType = TransactionType::Refund;
        ds.advanceAmounts = AdvanceAmounts { { QStringLiteral("advancePaid"), 40.0 } };
        ds.isReadOnlyInvoice = true;
        ds.isFinalInvoice = true;
        ds.isEInvoice = true;
        ds.globalDiscount = 10;
        ds.note = QStringLiteral("table 4");
        ds.currentItem.name = QStringLiteral("typed");
        // Created after the fields are filled and right before the call, so it counts only what
        // initInvoice() emits.
        QSignalSpy changed(&ds, &DataService::changed);

        ds.initInvoice();

        // The list is not left empty: it holds one payment of 0 whose type comes from the
        // preference, so a stored 6 gives Payment { 0, MobileMoney }.
        QCOMPARE(ds.invoice.payment, (QList<Payment> { Payment { 0, expected } }));
        QVERIFY(ds.invoice.items.isEmpty());
        QVERIFY(!ds.invoice.buyerId && !ds.invoice.referentDocumentNumber);
        QCOMPARE(ds.invoice.invoiceType, InvoiceType::Normal);
        QCOMPARE(ds.invoice.transactionType, TransactionType::Sale);
        // Cashier and invoice number carry over to the next invoice, while the buyer and the
        // referent document are dropped.
        QCOMPARE(ds.invoice.cashier, std::optional<QString>(QStringLiteral("Ana")));
        QCOMPARE(ds.invoice.invoiceNumber, std::optional<QString>(QStringLiteral("POS-1")));
        QVERIFY(!ds.advanceAmounts);
        QVERIFY(!ds.isReadOnlyInvoice && !ds.isFinalInvoice && !ds.isEInvoice);
        QCOMPARE(ds.globalDiscount, 0.0);
        QCOMPARE(ds.note, QString());
        QCOMPARE(ds.currentItem.name, QString());
        // initInvoice() is silent. A caller that wants listeners to refresh has to see to the
        // signal itself, or use clearInvoice(), which emits it.
        QCOMPARE(changed.count(), 0);
    }

    void clearInvoiceFreesThePositionAndNotifies()
    {
        DataService& ds = f->ds();
        int freed = 0;
        // The member pointer picks the one hook that the lambda fills. The lambda counts into a
        // local variable, so the hook must not be called after this function has returned.
        ds.setMiddleware(middlewareWith(&StateMiddleware::clearPosition, [&freed] { ++freed; }));
        ds.invoice.items.append(makeLine(QStringLiteral("Bread"), 10, 1));
        QSignalSpy changed(&ds, &DataService::changed);
        ds.clearInvoice();
        QVERIFY(ds.invoice.items.isEmpty());
        QCOMPARE(freed, 1);
        QCOMPARE(changed.count(), 1);
    }

    void allowedTypes_data()
    {
        QTest::addColumn<std::optional<QStringList>>("stored");
        QTest::addColumn<InvoiceType>("current");
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<QList<int>>("withCurrent");
        QTest::addColumn<InvoiceType>("first");
        QTest::newRow("absent: all") << std::optional<QStringList>() << InvoiceType::Normal
                                     << QList<int> { 0, 1, 2, 3, 4 } << QList<int> { 0, 1, 2, 3, 4 }
                                     << InvoiceType::Normal;
        // The stored 4, 1, 1 become 1, 4: sorted and without the repeat. Asking for the current
        // type too puts Normal, 0, in its sorted place. The first allowed number is 1, Proforma.
        QTest::newRow("repeated and unsorted")
            << std::optional<QStringList>(QStringList { QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("1") })
            << InvoiceType::Normal << QList<int> { 1, 4 } << QList<int> { 0, 1, 4 } << InvoiceType::Proforma;
        // The fallback to 0 applies only when nothing else is in the list: without the current
        // type the result is 0, but with Advance it is 4 alone, not 0 and 4.
        QTest::newRow("empty list: Normal") << std::optional<QStringList>(QStringList {}) << InvoiceType::Advance
                                            << QList<int> { 0 } << QList<int> { 4 } << InvoiceType::Normal;
        // Entries that do not parse are dropped and not read as 0, which would let Normal in.
        // Training is 3 already, so adding the current type does not repeat it.
        QTest::newRow("entries that are no number are skipped")
            << std::optional<QStringList>(QStringList { QStringLiteral("x"), QStringLiteral("3"), QString() })
            << InvoiceType::Training << QList<int> { 3 } << QList<int> { 3 } << InvoiceType::Training;
    }

    void allowedTypes()
    {
        QFETCH(std::optional<QStringList>, stored);
        QFETCH(InvoiceType, current);
        QFETCH(QList<int>, allowed);
        QFETCH(QList<int>, withCurrent);
        QFETCH(InvoiceType, first);
        DataService& ds = f->ds();
        if (stored)
            f->prefs().set(pref::allowedInvoiceTypes, *stored);
        ds.invoice.invoiceType = current;
        QCOMPARE(ds.getAllowedInvoiceTypes(false), allowed);
        QCOMPARE(ds.getAllowedInvoiceTypes(true), withCurrent);
        QCOMPARE(ds.getFirstAvailableInvoiceType(), first);
    }

    void allowedTransactionTypes()
    {
        DataService& ds = f->ds();
        QCOMPARE(ds.getAllowedTransactionTypes(false), (QList<int> { 0, 1 }));
        f->prefs().set(pref::allowedTransactionTypes, QStringList { QStringLiteral("1") });
        QCOMPARE(ds.getFirstAvailableTransactionType(), TransactionType::Refund);
        // A new invoice starts with the first allowed type and not with a fixed Sale, so a
        // preference of only "1" makes it a refund.
        ds.initInvoice();
        QCOMPARE(ds.invoice.transactionType, TransactionType::Refund);
        // The invoice is still a refund here, but the list asked for with false holds only the
        // fallback 0.
        f->prefs().set(pref::allowedTransactionTypes, QStringList {});
        QCOMPARE(ds.getAllowedTransactionTypes(false), (QList<int> { 0 }));
        QCOMPARE(ds.getFirstAvailableTransactionType(), TransactionType::Sale);
    }

    void f10Notifies()
    {
        DataService& ds = f->ds();
        QSignalSpy changed(&ds, &DataService::changed);
        ds.f10IsPressed();
        QVERIFY(ds.isF10Pressed);
        QCOMPARE(changed.count(), 1);
    }

    void legacyInputFocus_data()
    {
        QTest::addColumn<std::optional<QString>>("billInputType");
        QTest::addColumn<bool>("applies");
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("standard") << std::optional<QString>(QStringLiteral("standard")) << false;
        QTest::newRow("legacy") << std::optional<QString>(QStringLiteral("legacy")) << true;
    }

    void legacyInputFocus()
    {
        QFETCH(std::optional<QString>, billInputType);
        QFETCH(bool, applies);
        DataService& ds = f->ds();
        if (billInputType)
            f->prefs().set(pref::billInputType, *billInputType);
        QSignalSpy changed(&ds, &DataService::changed);
        ds.setLegacyInputFocus(false);
        // The field starts as true, so true after the call means that the request was ignored.
        // Only "legacy" lets false through, and only then is changed emitted.
        QCOMPARE(ds.legacyInputFocus, !applies);
        QCOMPARE(changed.count(), applies ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestStateLifecycle)
#include "test_state_lifecycle.moc"
