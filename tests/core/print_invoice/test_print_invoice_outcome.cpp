// A submission whose outcome is unknown (time-out, lost connection): the last stored receipt
// decides whether the sale was fiscalised, and a second press never fiscalises it twice.
#include "print_fixture.h"

using namespace std::chrono_literals;

namespace {

// Middleware requests wait 1.2 s, the submission 1.4 s. The simulator runs on the same event
// loop, so its delays and the client's time-outs fire in a fixed order.
void shortTimeouts()
{
    HttpUtils::setTimeoutSecond(20ms);
}

QString lastReceiptNumber()
{
    HttpUtils::setTimeoutSecond(1000ms);
    const auto last = StateSimFixture::await(PosMwUtils::getLastTransaction());
    shortTimeouts();
    return last ? last->invoiceResponse.invoiceNumber.value_or(QString()) : QString();
}

} // namespace

class TestPrintInvoiceOutcome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fiscalisedDuringTheWaitCountsAsFiscalised()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        shortTimeouts();
        // The middleware answers after the client stopped waiting, and before it asks again.
        f.sim().delay(QStringLiteral("invoices"), 1600, 1, QStringLiteral("POST"));
        f.sim().delay(QStringLiteral("invoices/last"), 600, 1, QStringLiteral("GET"));

        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QVERIFY(number != before);
        QCOMPARE(f.alertMessages(), QStringList { QStringLiteral("printOutcomeConfirmed(number=%1)").arg(number) });
        QCOMPARE(f.ds().lastInvoiceNumber, number);
        QCOMPARE(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(), qsizetype(1));
    }

    void aSecondPressFindsTheLateReceipt()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        shortTimeouts();
        f.sim().delay(QStringLiteral("invoices"), 2000, 1, QStringLiteral("POST"));

        // Not fiscalised yet when the client looks: unknown, and nothing is sent again.
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { QStringLiteral("printOutcomeUnknown") });
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));
        QTRY_VERIFY_WITH_TIMEOUT(lastReceiptNumber() != before, 5000);

        // The cashier presses print again: the receipt is found, no second submission.
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QCOMPARE(f.notifier().alerts.last().message, QStringLiteral("printOutcomeConfirmed(number=%1)").arg(number));
        QCOMPARE(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(), qsizetype(1));
        QVERIFY(!f.ds().unconfirmedSale);
    }

    void aLostConnectionWithNoReceiptStaysUnknown()
    {
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 500, QStringLiteral("Error: connection closed"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { QStringLiteral("printOutcomeUnknown") });
        QVERIFY(f.ds().unconfirmedSale);

        // Nothing was fiscalised; the same sale is looked for, then sent once more.
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(), qsizetype(2));
        QCOMPARE(f.requests(QStringLiteral("invoices/last")).size(), qsizetype(2));
    }

    void aChangedSaleIsSentWithoutLooking()
    {
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 500, QStringLiteral("Error: connection closed"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        f.ds().invoice.items.append(saleLine(QStringLiteral("Water"), 1, 80));
        f.ds().invoice.payment = { Payment { .amount = 329.99, .paymentType = PaymentType::Cash } };

        QCOMPARE(press(f), print_result::done);
        QCOMPARE(f.requests(QStringLiteral("invoices/last")).size(), qsizetype(1));
        QCOMPARE(f.requests(QStringLiteral("invoices"), QStringLiteral("POST")).size(), qsizetype(2));
        QVERIFY(!f.ds().unconfirmedSale);
    }
};

QTEST_GUILESS_MAIN(TestPrintInvoiceOutcome)
#include "test_print_invoice_outcome.moc"
