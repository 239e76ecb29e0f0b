// Adding a line to a bill of 1 000 lines, and the totals and validation of that bill.
// Goal: well under 1 ms per added line, so that even a huge bill never drops a frame.

#include "services/data_service.h"
#include "utils/preferences.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

// Times operations on the invoice held by the DataService singleton. Each benchmark builds a
// BigBill before its loop, which resets the service, sets the grouping preference and fills the
// invoice, so none of that is timed. The add benchmarks share addLine, which brings the bill back
// to its length after each iteration.
constexpr int kBillLines = 1000;

// The values follow from n alone, so the same n gives an equal line: line(999) has price 10 + 29 =
// 39, quantity 1, label A and total 39.
Item line(int n)
{
    Item item;
    item.name = QStringLiteral("Article %1 /kom").arg(n);
    item.unitPrice = 10 + n % 97;
    item.quantity = 1 + n % 3;
    item.labels = { n % 2 ? QStringLiteral("A") : QStringLiteral("E") };
    item.totalAmount = item.unitPrice * item.quantity;
    return item;
}

// Copying is disabled because the destructor resets the shared service, which a second copy would
// do again.
class BigBill {
public:
    explicit BigBill(bool grouping)
    {
        DataService& ds = DataService::instance();
        ds.reset();
        ds.prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));
        ds.prefs->set(pref::groupArticlesOnInvoice, grouping);
        ds.initInvoice();
        fill();
    }
    ~BigBill() { DataService::instance().reset(); }
    BigBill(const BigBill&) = delete;
    BigBill& operator=(const BigBill&) = delete;

    static void fill()
    {
        DataService& ds = DataService::instance();
        ds.invoice.items.clear();
        for (int n = 0; n < kBillLines; ++n)
            ds.invoice.items.append(line(n));
        // Set after the lines are in place, so that the single cash payment equals the sum of the
        // full bill.
        ds.invoice.payment = { Payment { ds.currentSum(), PaymentType::Cash } };
    }

private:
    QTemporaryDir m_dir;
};

// A line that matches none on the bill lands at its end; a repeated one merges with the last
// line, the worst case of the search.
void addLine(benchmark::State& state, bool grouping, bool repeated)
{
    BigBill bill(grouping);
    DataService& ds = DataService::instance();
    // The bill holds n = 0 to 999, so 999 repeats its last line and 1001 carries a name that is
    // not on it.
    const Item item = line(repeated ? kBillLines - 1 : kBillLines + 1);
    for (auto _ : state) {
        const bool added = QCoro::waitFor(ds.addToInvoice(item, false));
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        // A new line makes 1001 and is taken off again, untimed. A merge leaves 1000, so nothing
        // is removed and the merged line keeps its change for the next iteration.
        if (ds.invoice.items.size() > kBillLines)
            ds.invoice.items.removeLast();
        state.ResumeTiming();
    }
}

void BM_AddNewLine_Grouping(benchmark::State& s) { addLine(s, true, false); }
void BM_AddMergedLine_Grouping(benchmark::State& s) { addLine(s, true, true); }
void BM_AddLine_NoGrouping(benchmark::State& s) { addLine(s, false, false); }

void BM_Totals(benchmark::State& state)
{
    BigBill bill(true);
    DataService& ds = DataService::instance();
    for (auto _ : state) {
        // One iteration covers all three sums, so the reported time is their total.
        benchmark::DoNotOptimize(ds.currentSum());
        benchmark::DoNotOptimize(ds.currentToBePaidSum());
        benchmark::DoNotOptimize(ds.currentPaymentSum());
    }
}

void BM_Validation(benchmark::State& state)
{
    BigBill bill(true);
    DataService& ds = DataService::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(ds.validateInvoice());
}

} // namespace

BENCHMARK(BM_AddNewLine_Grouping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddMergedLine_Grouping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddLine_NoGrouping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Totals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Validation)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Created first because QCoro::waitFor may run an event loop, which needs the application
    // object.
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
