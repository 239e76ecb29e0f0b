// A submission whose outcome is unknown (time-out, lost connection, unreadable answer): only a
// receipt newer than the one the middleware held before the press, and equal to the whole sale,
// confirms it; a second press looks again and asks before it sends; the unconfirmed sale dies
// with its bill.
#include "print_fixture.h"

#include <QCoroTimer>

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

QList<QByteArray> submissionIds(StateSimFixture& f)
{
    QList<QByteArray> ids;
    for (const auto& entry : f.requests(QStringLiteral("invoices"), QStringLiteral("POST")))
        ids.append(entry.header("RequestId"));
    return ids;
}

const QString kUnknown = QStringLiteral("printOutcomeUnknown");
const QString kPending = QStringLiteral("printOutcomePending");

QString confirmed(const QString& number)
{
    return QStringLiteral("printOutcomeConfirmed(number=%1)").arg(number);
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
        // The middleware signs after the client stopped waiting, and before it looks. A "second"
        // of 75 ms: the submission gives up at 5.25 s, a look at 4.5 s. The submission is carried
        // out 1.5 s after the client gave up; each look is answered 1.5 s before the client would
        // give up, the one after the submission 1.5 s after the signing. A loaded machine can
        // stall the shared event loop: these margins keep the order all the same.
        HttpUtils::setTimeoutSecond(75ms);
        f.sim().delay(QStringLiteral("invoices"), 6750, 1, QStringLiteral("POST"));
        f.sim().delay(QStringLiteral("invoices/last"), 3000, 2, QStringLiteral("GET"));

        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QVERIFY(number != before);
        QCOMPARE(f.alertMessages(), QStringList { confirmed(number) });
        QCOMPARE(f.ds().lastInvoiceNumber, number);
        QCOMPARE(submissionIds(f).size(), qsizetype(1));
        QVERIFY(!f.ds().unconfirmedSale);
    }

    void anAnswerLostAfterSigningIsFoundAtOnce()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        f.sim().failNextWithText(QStringLiteral("invoices"), 502, QStringLiteral("Bad Gateway"), 1,
                                 QStringLiteral("POST"), true);
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QVERIFY(number != before);
        QCOMPARE(f.alertMessages(), QStringList { confirmed(number) });
    }

    // The middleware builds the final invoice of an advance itself (type, buyer, reference) and
    // issues a refund of the advance before it: the final receipt is still recognised.
    void aFinalInvoiceWhoseAnswerIsLostIsFound()
    {
        StateSimFixture f;
        cashSale(f);
        DataService& ds = f.ds();
        ds.invoice.invoiceType = InvoiceType::Advance;
        ds.invoice.items = { saleLine(QStringLiteral("Board game"), 1, 250) };
        ds.invoice.payment.clear();
        ds.advancePayment = QList<AdvancePayment> { AdvancePayment { QStringLiteral("Ђ"), 120.0 } };
        QCOMPARE(press(f), print_result::done);
        const QString advance = ds.lastInvoiceNumber;

        ds.clearInvoice();
        ds.invoice.cashier = QStringLiteral("Ana");
        ds.invoice.items = { saleLine(QStringLiteral("Board game"), 1, 250) };
        ds.invoice.payment = { Payment { .amount = 130, .paymentType = PaymentType::Cash } };
        ds.isFinalInvoice = true;
        ds.advanceLastInvoiceNumber = advance;
        f.sim().failNextWithText(QStringLiteral("invoices/final"), 502, QStringLiteral("Bad Gateway"), 1,
                                 QStringLiteral("POST"), true);
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QVERIFY(number != advance);
        QCOMPARE(f.alertMessages(), QStringList { confirmed(number) });
        QCOMPARE(f.requests(QStringLiteral("invoices/final"), QStringLiteral("POST")).size(), qsizetype(1));
    }

    // Two equal sales in the same second: the first is fiscalised, the second's answer is lost
    // and nothing is signed. The first receipt is never taken for the second sale.
    void anEarlierEqualSaleNeverConfirmsTheNext()
    {
        StateSimFixture f;
        cashSale(f);
        QCOMPARE(press(f), print_result::done);
        const QString first = f.ds().lastInvoiceNumber;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 502, QStringLiteral("Bad Gateway"), 1,
                                 QStringLiteral("POST"));

        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { kUnknown });
        QCOMPARE(lastReceiptNumber(), first);
        QVERIFY(f.ds().unconfirmedSale);
        QCOMPARE(f.ds().invoice.items.size(), qsizetype(2));

        // Pressed again: still nothing, so the cashier is asked, and sends it anyway.
        f.notifier().answers = { true };
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(f.notifier().questions.size(), qsizetype(1));
        QCOMPARE(f.notifier().questions.at(0).message, kPending);
        QCOMPARE(f.notifier().questions.at(0).confirmText, QStringLiteral("printSendAnyway"));
        QCOMPARE(f.notifier().questions.at(0).backText, QStringLiteral("printLookAgain"));
        const QString second = f.ds().lastInvoiceNumber;
        QVERIFY(second != first);
        QCOMPARE(lastReceiptNumber(), second);
        // The repeat goes under the lost attempt's id.
        const QList<QByteArray> ids = submissionIds(f);
        QCOMPARE(ids.size(), qsizetype(3));
        QVERIFY(ids.at(0) != ids.at(1));
        QCOMPARE(ids.at(2), ids.at(1));
    }

    void aReceiptIsNotTakenWhenTheMiddlewareCouldNotSayWhatCameBefore()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        // The last receipt cannot be read before sending; the answer is lost after signing.
        f.sim().failNextWithText(QStringLiteral("invoices/last"), 500, QStringLiteral("busy"), 1, QStringLiteral("GET"));
        f.sim().failNextWithText(QStringLiteral("invoices"), 502, QStringLiteral("Bad Gateway"), 1,
                                 QStringLiteral("POST"), true);
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { kUnknown });
        QVERIFY(lastReceiptNumber() != before);
    }

    // The middleware still holds the first submission when the cashier presses again.
    void aQuickSecondPressLooksAgainAndFindsTheReceipt()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        shortTimeouts();
        f.sim().delay(QStringLiteral("invoices"), 2500, 1, QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages(), QStringList { kUnknown });

        // The cashier reads the question a while, then looks again.
        f.notifier().answerQuestion = [](const RecordingNotifier::Question&) -> QCoro::Task<bool> {
            co_await QCoro::sleepFor(1500ms);
            co_return false;
        };
        QCOMPARE(press(f), print_result::failedAfterFiscal);
        const QString number = lastReceiptNumber();
        QVERIFY(number != before);
        QCOMPARE(f.notifier().questions.size(), qsizetype(1));
        QCOMPARE(f.alertMessages().last(), confirmed(number));
        QCOMPARE(submissionIds(f).size(), qsizetype(1));
    }

    void aQuickSecondPressSentAnywayIsAnsweredOnce()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        shortTimeouts();
        f.sim().delay(QStringLiteral("invoices"), 2500, 1, QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);

        f.notifier().answers = { true };
        QCOMPARE(press(f), print_result::done);
        const QString number = f.ds().lastInvoiceNumber;
        QVERIFY(number != before);
        QCOMPARE(lastReceiptNumber(), number);
        // Both submissions carried one id: the middleware answered the repeat with the first's
        // receipt. One receipt was issued since `before`.
        const QList<QByteArray> ids = submissionIds(f);
        QCOMPARE(ids.size(), qsizetype(2));
        QCOMPARE(ids.at(1), ids.at(0));
        const QStringList lines = f.await(PosMwUtils::searchTransactions(Json::object(), QStringLiteral("desc")));
        QCOMPARE(lines.filter(number).size(), qsizetype(1));
        QVERIFY2(lines.size() >= 2 && lines.at(1).contains(before), qPrintable(lines.mid(0, 2).join(QLatin1Char('|'))));
        QVERIFY(!f.ds().unconfirmedSale);
    }

    void lookingAgainWithoutAReceiptLeavesTheSaleUnconfirmed()
    {
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 500, QStringLiteral("Error: connection closed"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);

        QCOMPARE(press(f), print_result::refused); // back: look again
        QCOMPARE(f.alertMessages(), (QStringList { kUnknown, kUnknown }));
        QCOMPARE(f.notifier().questions.size(), qsizetype(1));
        QCOMPARE(submissionIds(f).size(), qsizetype(1));
        QVERIFY(f.ds().unconfirmedSale);
    }

    void aRefusedRepeatKeepsTheSaleUnconfirmed()
    {
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 502, QStringLiteral("Bad Gateway"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QVERIFY(f.sim().setModes(mwsim::Json { { "pinRequired", true } }));
        f.notifier().answers = { true };
        QCOMPARE(press(f), print_result::needsPin);
        QVERIFY(f.ds().unconfirmedSale);

        QVERIFY(f.sim().setModes(mwsim::Json { { "pinRequired", false } }));
        f.notifier().answers = { true };
        QCOMPARE(press(f), print_result::done);
        QCOMPARE(f.notifier().questions.size(), qsizetype(2));
        const QList<QByteArray> ids = submissionIds(f);
        QCOMPARE(ids.size(), qsizetype(3));
        QVERIFY(ids.at(1) == ids.at(0) && ids.at(2) == ids.at(0));
    }

    void aRefusedRepeatStillSaysTheOutcomeIsUnknown()
    {
        // The first attempt's answer is lost; the repeat sent anyway is refused without a fiscal
        // answer. The first may still have been signed, so the cashier is told so, not only the
        // refusal.
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 500, QStringLiteral("Error: connection closed"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QCOMPARE(f.alertMessages().last(), kUnknown);
        f.sim().failNext(QStringLiteral("invoices"), 503,
                         mwsim::Json { { "statusCode", 503 }, { "message", "Service Unavailable" } }, 1,
                         QStringLiteral("POST"));
        f.notifier().answers = { true };
        QCOMPARE(press(f), print_result::refused);
        QVERIFY2(f.alertMessages().last().endsWith(kUnknown), qPrintable(f.alertMessages().last()));
        QVERIFY(f.ds().unconfirmedSale);
    }

    void aChangedSaleIsSentWithoutAsking()
    {
        StateSimFixture f;
        cashSale(f);
        f.sim().failNextWithText(QStringLiteral("invoices"), 500, QStringLiteral("Error: connection closed"), 1,
                                 QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        f.ds().invoice.items.append(saleLine(QStringLiteral("Water"), 1, 80));
        f.ds().invoice.payment = { Payment { .amount = 329.99, .paymentType = PaymentType::Cash } };

        QCOMPARE(press(f), print_result::done);
        QVERIFY(f.notifier().questions.isEmpty());
        const QList<QByteArray> ids = submissionIds(f);
        QCOMPARE(ids.size(), qsizetype(2));
        QVERIFY(ids.at(1) != ids.at(0));
        QVERIFY(!f.ds().unconfirmedSale);
    }

    // The cashier gives up on a sale of unknown outcome that is signed later, and rings up an
    // equal sale: it is sent and gets a receipt of its own.
    void aClearedUnknownSaleDiesWithItsBill()
    {
        StateSimFixture f;
        cashSale(f);
        const QString before = lastReceiptNumber();
        shortTimeouts();
        f.sim().delay(QStringLiteral("invoices"), 1800, 1, QStringLiteral("POST"));
        QCOMPARE(press(f), print_result::refused);
        QTRY_VERIFY_WITH_TIMEOUT(lastReceiptNumber() != before, 15000);
        const QString abandoned = lastReceiptNumber();

        f.ds().clearInvoice();
        QVERIFY(!f.ds().unconfirmedSale);
        cashSale(f);
        QCOMPARE(press(f), print_result::done);
        QVERIFY(f.notifier().questions.isEmpty());
        QVERIFY(f.ds().lastInvoiceNumber != abandoned);
        QCOMPARE(lastReceiptNumber(), f.ds().lastInvoiceNumber);
        QCOMPARE(submissionIds(f).size(), qsizetype(2));
    }
};

QTEST_GUILESS_MAIN(TestPrintInvoiceOutcome)
#include "test_print_invoice_outcome.moc"
