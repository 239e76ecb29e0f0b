// A scripted run of many sales through the fiscalisation step against the simulator, with
// faults mixed in at random: time-outs with late signing, 5xx answers with and without a fiscal
// answer, unreadable answers before and after the request took effect, dropped connections, the
// middleware out of reach, PIN required, printer not ready, printing failed. A cashier presses
// print until the step gives a definite answer (half of the unknown outcomes at once, the rest a
// little later) and answers the "look again or send anyway" question at random. In the end every
// sale has exactly one receipt of its own: none lost, none doubled, none told another's number.
//
// ESIR_SOAK_SEED sets the seed (printed at the start; "random" takes one from the clock),
// ESIR_SOAK_SALES the number of sales (default 200).
#include "print_fixture.h"

#include "utils/rounding.h"

#include "sim_context.h"
#include "sim_server.h"
#include "transaction_ledger.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

using namespace std::chrono_literals;

namespace {

// One second of a client time-out lasts 2 ms: GET 120 ms, the submission 140 ms.
constexpr auto kSecond = 2ms;
constexpr int kSubmissionWaitMs = 140;
constexpr int kMaxPresses = 25;
constexpr quint32 kDefaultSeed = 20261214;
constexpr int kDefaultSales = 200;

enum class Fault {
    none,
    lateSigning, // the submission is signed after the client stopped waiting
    printingFailed, // 500 with the fiscal answer
    serverError, // 503 with an error record, nothing signed
    unreadable, // 502 with a text body, nothing signed
    unreadableAfterSigning, // signed, then a 502 with a text body
    dropped, // the connection closes twice, nothing signed
    droppedAfterSigning, // signed, the connection closes, Qt repeats it
    middlewareDown, // nothing answers at all
    pinRequired,
    printerNotReady,
};

const char* faultName(Fault fault)
{
    switch (fault) {
    case Fault::none: return "none";
    case Fault::lateSigning: return "late signing";
    case Fault::printingFailed: return "printing failed";
    case Fault::serverError: return "5xx without fiscal answer";
    case Fault::unreadable: return "unreadable";
    case Fault::unreadableAfterSigning: return "unreadable after signing";
    case Fault::dropped: return "dropped";
    case Fault::droppedAfterSigning: return "dropped after signing";
    case Fault::middlewareDown: return "middleware down";
    case Fault::pinRequired: return "PIN required";
    case Fault::printerNotReady: return "printer not ready";
    }
    return "?";
}

// Few templates, so that equal sales follow each other often.
QList<Item> saleLines(int kind)
{
    switch (kind) {
    case 0: return { saleLine(QStringLiteral("Bread"), 2, 65.0), saleLine(QStringLiteral("Cola"), 1, 119.99) };
    case 1: return { saleLine(QStringLiteral("Coffee"), 1, 180.0) };
    default: return { saleLine(QStringLiteral("Bread"), 1, 65.0), saleLine(QStringLiteral("Milk"), 3, 99.5) };
    }
}

double linesSum(const QList<Item>& lines)
{
    double sum = 0;
    for (const Item& line : lines)
        sum += line.totalAmount;
    return rounding::money(sum);
}

quint32 seedFromEnvironment()
{
    const QByteArray text = qgetenv("ESIR_SOAK_SEED");
    if (text == "random")
        return quint32(QDateTime::currentMSecsSinceEpoch());
    bool ok = false;
    const quint32 seed = text.toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

int salesFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ESIR_SOAK_SALES", &ok);
    return ok && count > 0 ? count : kDefaultSales;
}

} // namespace

class TestPrintInvoiceSoak : public QObject {
    Q_OBJECT

private:
    QRandomGenerator m_random;

    int percent() { return int(m_random.bounded(100)); }

    Fault pickFault()
    {
        static const QList<QPair<Fault, int>> weights {
            { Fault::none, 28 }, { Fault::lateSigning, 12 }, { Fault::printingFailed, 7 }, { Fault::serverError, 7 },
            { Fault::unreadable, 8 }, { Fault::unreadableAfterSigning, 8 }, { Fault::dropped, 6 },
            { Fault::droppedAfterSigning, 6 }, { Fault::middlewareDown, 4 }, { Fault::pinRequired, 7 },
            { Fault::printerNotReady, 7 },
        };
        int roll = percent();
        for (const auto& [fault, weight] : weights) {
            if (roll < weight)
                return fault;
            roll -= weight;
        }
        return Fault::none;
    }

    void apply(StateSimFixture& f, Fault fault)
    {
        SimHarness& sim = f.sim();
        const QString invoices = QStringLiteral("invoices");
        const QString post = QStringLiteral("POST");
        switch (fault) {
        case Fault::none:
            break;
        case Fault::lateSigning:
            sim.delay(invoices, kSubmissionWaitMs + 20 + int(m_random.bounded(200)), 1, post);
            break;
        case Fault::printingFailed:
            QVERIFY(sim.setModes(mwsim::Json { { "printFailure", "Paper jam" } }));
            break;
        case Fault::serverError:
            sim.failNext(invoices, 503, mwsim::Json { { "message", "Busy" }, { "statusCode", 503 } }, 1, post);
            break;
        case Fault::unreadable:
            sim.failNextWithText(invoices, 502, QStringLiteral("Bad Gateway"), 1, post);
            break;
        case Fault::unreadableAfterSigning:
            sim.failNextWithText(invoices, 502, QStringLiteral("Bad Gateway"), 1, post, true);
            break;
        case Fault::dropped:
            sim.dropNext(invoices, 2, post);
            break;
        case Fault::droppedAfterSigning:
            sim.dropNext(invoices, 1, post, true);
            break;
        case Fault::middlewareDown:
            PosMwUtils::setApiUrlSource([] { return QStringLiteral("http://127.0.0.1:1/api/"); });
            break;
        case Fault::pinRequired:
            QVERIFY(sim.setModes(mwsim::Json { { "pinRequired", true } }));
            break;
        case Fault::printerNotReady:
            QVERIFY(sim.setModes(mwsim::Json { { "printerStatus", 3 }, { "printerDescription", "Paper" } }));
            break;
        }
    }

    // What the cashier or the service technician puts right after a refusal.
    static void mend(StateSimFixture& f)
    {
        const QString base = f.sim().baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        QVERIFY(f.sim().setModes(mwsim::Json { { "pinRequired", false }, { "printerStatus", 0 }, { "printFailure", "" } }));
    }

private Q_SLOTS:
    void manyFaultedSalesEachGetExactlyOneReceipt()
    {
        const quint32 seed = seedFromEnvironment();
        const int sales = salesFromEnvironment();
        qInfo("soak: seed %u, %d sales (ESIR_SOAK_SEED, ESIR_SOAK_SALES)", seed, sales);
        m_random.seed(seed);

        StateSimFixture f;
        mwsim::TransactionLedger ledger(f.sim().server().context().store);
        const QStringList before = ledger.search(mwsim::Json::object(), false);
        HttpUtils::setTimeoutSecond(kSecond);

        // The cashier reads the question, sometimes looks again after a while, else sends anyway.
        int questions = 0;
        f.notifier().answerQuestion = [this, &questions](const RecordingNotifier::Question&) -> QCoro::Task<bool> {
            ++questions;
            const bool sendAnyway = percent() < 50;
            co_await QCoro::sleepFor(std::chrono::milliseconds(m_random.bounded(120)));
            co_return sendAnyway;
        };

        QHash<QString, int> faults;
        QList<QString> numbers; // per sale, the receipt the step named
        QList<int> kinds;
        int presses = 0;
        int unknown = 0;
        for (int sale = 0; sale < sales; ++sale) {
            const int kind = percent() < 50 && !kinds.isEmpty() ? kinds.last() : int(m_random.bounded(3));
            DataService& ds = f.ds();
            ds.clearInvoice();
            ds.invoice.cashier = QStringLiteral("Ana");
            ds.invoice.items = saleLines(kind);
            ds.invoice.payment = { Payment { .amount = linesSum(ds.invoice.items), .paymentType = PaymentType::Cash } };
            f.prefs().set(pref::prefPrintEnabled, true);

            const Fault fault = pickFault();
            ++faults[QString::fromLatin1(faultName(fault))];
            apply(f, fault);

            std::optional<QString> number;
            for (int attempt = 0; attempt < kMaxPresses && !number; ++attempt) {
                ++presses;
                const int result = press(f);
                if (result == print_result::done) {
                    number = ds.lastInvoiceNumber;
                } else if (result == print_result::failedAfterFiscal) {
                    number = ds.invoiceResponse ? ds.invoiceResponse->invoiceNumber.value_or(QString())
                                                : ds.lastInvoiceNumber;
                } else if (ds.unconfirmedSale) {
                    ++unknown;
                    mend(f);
                    if (percent() < 50)
                        QTest::qWait(int(m_random.bounded(250)));
                } else {
                    QVERIFY2(result != print_result::invalid, qPrintable(f.alertMessages().join(QLatin1Char('|'))));
                    mend(f);
                }
            }
            mend(f);
            QVERIFY2(number && !number->isEmpty(), qPrintable(QStringLiteral("sale %1 (%2) got no receipt")
                                                                  .arg(sale)
                                                                  .arg(QLatin1String(faultName(fault)))));
            numbers.append(*number);
            kinds.append(kind);
        }
        // Requests held by the simulator end before the receipts are counted.
        QTest::qWait(400);

        // Every receipt issued during the run, and which sale it is.
        QStringList issued;
        for (const QString& line : ledger.search(mwsim::Json::object(), false)) {
            if (!before.contains(line))
                issued.append(line.section(QLatin1Char(','), 0, 0));
        }
        // Lost: a sale without a receipt of its own. Doubled: a receipt no sale was told.
        // Misattributed: a sale told a receipt that is another sale's.
        int misattributed = 0;
        QHash<QString, int> told; // receipts issued during the run, by the sales told them
        for (int sale = 0; sale < sales; ++sale) {
            const QString& number = numbers.at(sale);
            const std::optional<mwsim::Json> receipt = ledger.find(number);
            if (!issued.contains(number) || !receipt) {
                ++misattributed;
                continue;
            }
            ++told[number];
            const Invoice request = Invoice::fromJson(receipt->at("invoiceRequest"));
            QStringList names;
            for (const Item& item : request.items)
                names.append(item.name + QLatin1Char('x') + QString::number(item.quantity));
            QStringList expected;
            for (const Item& item : saleLines(kinds.at(sale)))
                expected.append(item.name + QLatin1Char('x') + QString::number(item.quantity));
            if (names != expected)
                ++misattributed;
        }
        for (auto it = told.cbegin(); it != told.cend(); ++it)
            misattributed += it.value() - 1; // two sales told one number
        const int lost = sales - int(told.size());
        const int doubled = int(issued.size()) - int(told.size());

        QStringList mix;
        for (auto it = faults.cbegin(); it != faults.cend(); ++it)
            mix.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        mix.sort();
        qInfo("soak: seed %u: %d sales, %d presses, %d unknown outcomes, %d questions, %lld receipts; "
              "lost %d, doubled %d, misattributed %d",
              seed, sales, presses, unknown, questions, qsizetype(issued.size()), lost, doubled, misattributed);
        qInfo("soak: faults: %s", qPrintable(mix.join(QStringLiteral(", "))));
        QCOMPARE(lost, 0);
        QCOMPARE(doubled, 0);
        QCOMPARE(misattributed, 0);
    }
};

QTEST_GUILESS_MAIN(TestPrintInvoiceSoak)
#include "test_print_invoice_soak.moc"
