// The billing helpers: barcode parts, change and change control, payment-type rows, adding an
// article (discount right, price lock, keypad echo), and the USB printer of this platform.
#include "support/state_sim_fixture.h"

#include "utils/bill_utils.h"
#include "utils/format_exception.h"
#include "utils/usb_printer_utils.h"

#include <QSignalSpy>

using BarcodeParts = std::optional<QMap<QString, qint64>>;
// The alias is needed because the macro would split the full type at the comma inside QMap. The
// registration lets the type be used as a test data column.
Q_DECLARE_METATYPE(BarcodeParts)
Q_DECLARE_METATYPE(PaymentType)

namespace {

Article article(double price, bool priceLocked = false)
{
    Article a;
    a.name = QStringLiteral("Espresso");
    a.price = price;
    a.priceLocked = priceLocked;
    a.taxGroups = { QStringLiteral("Ђ") };
    return a;
}

// The cashier is not an admin and carries one right, stored as invoice.discount in nested JSON, so
// a row can switch exactly that right on or off.
Cashier cashierWithDiscountRight(bool right)
{
    Cashier c;
    c.name = QStringLiteral("Ana");
    c.isAdmin = false;
    c.accessRights = Json { { "invoice", Json { { "discount", right } } } };
    return c;
}

} // namespace

// Each test builds its own StateSimFixture and prepares the state through it before calling a
// helper. Some helpers receive the DataService as an argument; getDataFromBC does not, yet its
// result follows the setting made on f.ds(), so the fixture has to be set up first.
class TestPrintInvoiceBillUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barcodeParts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("extended27");
        QTest::addColumn<BarcodeParts>("parts");
        const auto parts = [](qint64 ai, qint64 plu, qint64 amount) {
            return BarcodeParts(QMap<QString, qint64> { { "ai", ai }, { "plu", plu }, { "amount", amount } });
        };
        // Splits as 20 | 123456 | 01234 | 7: prefix, six-digit plu, five-digit amount, and a last
        // digit that is not part of the result. The amount 01234 becomes 1234.
        QTest::newRow("14 digits, prefix 20") << QStringLiteral("20123456012347") << false << parts(20, 123456, 1234);
        // Splits as 27 | 99912 | 00500 | 3. The short form gives plu 12, without the leading 999;
        // the extended form in the next row keeps all of 99912. The amount is 500 in both.
        QTest::newRow("13 digits, 27 short form") << QStringLiteral("2799912005003") << false << parts(27, 12, 500);
        QTest::newRow("13 digits, 27 extended form") << QStringLiteral("2799912005003") << true << parts(27, 99912, 500);
        // With 13 digits the plu has five places: 00042 becomes 42, and 01234 becomes 1234.
        QTest::newRow("13 digits, prefix 28") << QStringLiteral("2800042012345") << false << parts(28, 42, 1234);
        // A code of the wrong length gives an empty result and no exception, unlike a code of the
        // right length with other characters in it.
        QTest::newRow("12 digits") << QStringLiteral("201234560123") << false << BarcodeParts();
        QTest::newRow("15 digits") << QStringLiteral("201234560123456") << false << BarcodeParts();
    }

    void barcodeParts()
    {
        QFETCH(QString, code);
        QFETCH(bool, extended27);
        QFETCH(BarcodeParts, parts);
        StateSimFixture f;
        f.ds().setExtendedBarcode27(extended27);
        QCOMPARE(bill_utils::getDataFromBC(code), parts);
    }

    void aBarcodeWithLettersIsRefused()
    {
        StateSimFixture f;
        QVERIFY_THROWS_EXCEPTION(FormatException, bill_utils::getDataFromBC(QStringLiteral("20ABC456012347")));
        // A plus sign is refused as well, although a usual number parser would accept "+23456" as
        // a signed value.
        QVERIFY_THROWS_EXCEPTION(FormatException, bill_utils::getDataFromBC(QStringLiteral("20+23456012347")));
    }

    void change_data()
    {
        QTest::addColumn<QByteArray>("payments");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("rest");
        QTest::addColumn<int>("control");
        // The control value is 1 when the payment is acceptable and negative otherwise. Here 1000
        // - 400 leaves 600 in change, which the cash covers.
        QTest::newRow("cash over the sum") << QByteArray(R"([{"amount":1000,"paymentType":"Cash"}])") << 400.0 << 600.0 << 1;
        // Paid 100 + 400 = 500 against 300, so the change is 200, but only 100 came in as cash:
        // -1.
        QTest::newRow("change uses up the cash")
            << QByteArray(R"([{"amount":100,"paymentType":"Cash"},{"amount":400,"paymentType":"Card"}])") << 300.0 << 200.0 << -1;
        // The change of 100 has no cash payment to come from at all, which has its own code, -2.
        QTest::newRow("change without cash") << QByteArray(R"([{"amount":500,"paymentType":"Card"}])") << 400.0 << 100.0 << -2;
        // 300 - 400 gives a negative rest of -100, reported as -3.
        QTest::newRow("less paid than the sum") << QByteArray(R"([{"amount":300,"paymentType":"Cash"}])") << 400.0 << -100.0 << -3;
        QTest::newRow("exact") << QByteArray(R"([{"amount":400,"paymentType":"Card"}])") << 400.0 << 0.0 << 1;
        // Without any payment the rest is 0, not -400, and the control passes.
        QTest::newRow("no payment") << QByteArray("[]") << 400.0 << 0.0 << 1;
    }

    void change()
    {
        QFETCH(QByteArray, payments);
        QFETCH(double, sum);
        QFETCH(double, rest);
        QFETCH(int, control);
        StateSimFixture f;
        // A single line with quantity 1 makes the invoice total equal to the sum of the row.
        Item line;
        line.name = QStringLiteral("X");
        line.quantity = 1;
        line.unitPrice = sum;
        line.totalAmount = sum;
        f.ds().invoice.items = { line };
        f.ds().invoice.payment.clear();
        for (const Json& p : Json::parse(payments.toStdString()))
            f.ds().invoice.payment.append(Payment::fromJson(p));
        QCOMPARE(bill_utils::getRest(f.ds()), rest);
        QCOMPARE(bill_utils::validateRest(f.ds()), control);

        // For an advance invoice the rest is 0 whatever the payments are, so the same rows are
        // checked again with only the type changed.
        f.ds().invoice.invoiceType = InvoiceType::Advance;
        QCOMPARE(bill_utils::getRest(f.ds()), 0.0);
    }

    void paymentTypeRows()
    {
        StateSimFixture f;
        QVERIFY(!bill_utils::getDataByType(PaymentType::Cash, nullptr)); // settings not loaded

        // The two allowed types cover Card and Cash, the types looked up next; MobileMoney is not
        // among them.
        f.ds().deviceSettings = Json { { "allowedPaymentTypes", { 1, 2 } } };
        QObject amount;
        const QMap<PaymentType, QObject*> controllers { { PaymentType::Card, &amount } };
        const auto card = bill_utils::getDataByType(PaymentType::Card, &controllers);
        QVERIFY(card);
        QCOMPARE(card->label, QStringLiteral("card"));
        QCOMPARE(card->controller, &amount);
        QCOMPARE(card->type, PaymentType::Card);
        // Cash is allowed but has no entry in the map: the row still exists, only its controller
        // is null.
        QCOMPARE(bill_utils::getDataByType(PaymentType::Cash, &controllers)->controller, nullptr);

        QVERIFY(!bill_utils::getDataByType(PaymentType::MobileMoney, nullptr));
        // With this preference on, a type outside the allowed list gets a row too, although the
        // device settings have not changed.
        f.prefs().set(pref::persistPaymentTypes, true);
        const auto mobile = bill_utils::getDataByType(PaymentType::MobileMoney, nullptr);
        QVERIFY(mobile);
        QCOMPARE(mobile->label, QStringLiteral("mobilemoney"));
        QCOMPARE(mobile->icon, getIcons(PaymentType::MobileMoney));
    }

    void discountNeedsTheRightAndTheSwitch_data()
    {
        QTest::addColumn<std::optional<bool>>("right"); // none: no cashier logged in
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("added");
        QTest::newRow("no cashier") << std::optional<bool>() << true << false;
        QTest::newRow("cashier without the right") << std::optional(false) << true << false;
        QTest::newRow("switch off") << std::optional(true) << false << false;
        QTest::newRow("right and switch") << std::optional(true) << true << true;
    }

    void discountNeedsTheRightAndTheSwitch()
    {
        QFETCH(std::optional<bool>, right);
        QFETCH(bool, switchOn);
        QFETCH(bool, added);
        StateSimFixture f;
        DataService& ds = f.ds();
        // Without a value in the row no cashier is set, which has to block the discount just as a
        // missing right does.
        if (right)
            ds.cashier = cashierWithDiscountRight(*right);
        f.prefs().set(pref::discountOnItemAllowed, switchOn);
        // Stands for a discount already typed on the keypad. The refusal clears it, while a
        // successful add leaves it in place, as the has_value check below shows.
        ds.legacyInputData.discount = 10;

        bill_utils::addArticle(article(100), 10.0, ds, 100, 1);
        // QTRY_COMPARE runs the event loop while it waits, so a line that is added only after
        // addArticle returns is still seen.
        QTRY_COMPARE(ds.invoice.items.size(), qsizetype(added ? 1 : 0));
        QCOMPARE(f.toastMessages(), added ? QStringList() : QStringList { QStringLiteral("discountChangeNotAllowed") });
        QCOMPARE(ds.legacyInputData.discount.has_value(), added);
        if (added)
            QCOMPARE(ds.invoice.items.first().discount, 10.0);
    }

    void aLockedPriceCannotChange()
    {
        StateSimFixture f;
        // Offers a locked article of price 100 for 90, which must give the toast and add nothing.
        // The next call uses the true price and quantity 2, so a single line with quantity 2
        // proves that only the second call got through.
        bill_utils::addArticle(article(100, true), std::nullopt, f.ds(), 90, 1);
        QCOMPARE(f.toastMessages(), QStringList { QStringLiteral("priceLockedError") });
        bill_utils::addArticle(article(100, true), std::nullopt, f.ds(), 100, 2);
        QTRY_COMPARE(f.ds().invoice.items.size(), qsizetype(1));
        QCOMPARE(f.ds().invoice.items.first().quantity, 2.0);
    }

    void theKeypadEchoesTheLine()
    {
        StateSimFixture f;
        DataService& ds = f.ds();
        f.prefs().set(pref::billInputType, QStringLiteral("legacy"));
        f.prefs().set(pref::discountOnItemAllowed, true);
        ds.cashier = cashierWithDiscountRight(true);
        // A quantity still waiting on the keypad; adding the line has to clear it, or it would
        // carry over to the next article.
        ds.legacyInputData.quantity = 3;
        // The spy counts only signals sent after it is created, so it has to stand before
        // addArticle.
        QSignalSpy changed(&ds, &DataService::changed);

        bill_utils::addArticle(article(1234.5), 5.0, ds, 1234.5, 1.5);
        // The echo is finished text: name and unit, quantity with three decimals, price and
        // discount with two, a comma for decimals and a dot for thousands. So 1.5 becomes "1,500"
        // and 1234.5 becomes "1.234,50".
        QCOMPARE(ds.legacyInputData.article, QStringLiteral("Espresso / kom"));
        QCOMPARE(ds.legacyInputData.prevQuantity, QStringLiteral("1,500"));
        QCOMPARE(ds.legacyInputData.prevPrice, QStringLiteral("1.234,50"));
        QCOMPARE(ds.legacyInputData.prevDiscount, QStringLiteral("5,00"));
        QVERIFY(ds.legacyInputData.showOld);
        QVERIFY(!ds.legacyInputData.quantity);
        QVERIFY(changed.count() >= 1);
    }

    void usbPrintingIsNotSupportedHere()
    {
        UsbPrinterUtils& printer = UsbPrinterUtils::instance();
        // printData and selectPrinter are awaited inside the check, so the exception may come from
        // the call or from its result. getUsbPrinterName has to throw directly.
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperation, StateSimFixture::await(printer.printData("\x1b@")));
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperation, printer.getUsbPrinterName());
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperation, StateSimFixture::await(printer.selectPrinter()));
        // Called again because the macro checks only the type of the exception, and the message
        // text matters here too. If nothing were thrown, the earlier check would already have
        // failed.
        try {
            printer.getUsbPrinterName();
        } catch (const UnsupportedOperation& e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("Platform not supported"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintInvoiceBillUtils)
#include "test_print_invoice_bill_utils.moc"
