// The transactions screen's receipt list with a day of 10 000 receipts: from the middleware's
// answer (the text lines) to the drawn list (line mapping, the model's rows, the view's layout and
// a paint), and painting the visible rows after a scroll step. Goal: the first well under 100 ms
// (no visible stall when the answer lands), the second under a frame (16 ms).

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/transactions/receipt_search.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transactions_list_model.h"
#include "utils/text_controller.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kReceipts = 10000;

QStringList answer()
{
    QStringList lines;
    lines.reserve(kReceipts);
    for (int i = 0; i < kReceipts; ++i) {
        lines << QStringLiteral("AB12CD34-EF56GH78-%1,%2,%3,2026-05-14T%4:%5:07.123+02:00,%6")
                     .arg(i + 1)
                     .arg(i % 5)
                     .arg(i % 7 == 0 ? 1 : 0)
                     .arg(8 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(QString::number(100 + (i * 37) % 90000 / 7.0, 'f', 2));
    }
    return lines;
}

struct ListUnderTest {
    TextController date { QStringLiteral("14.05.2026") };
    TransactionsListModel model;
    TransactionList list;

    ListUnderTest()
        : list(options())
    {
        list.resize(600, 800);
        list.show();
    }
    TransactionList::Options options()
    {
        TransactionList::Options o;
        o.dateController = &date;
        o.model = &model;
        return o;
    }
};

void BM_AnswerToDrawnList(benchmark::State& state)
{
    ListUnderTest t;
    const QStringList lines = answer();
    for (auto _ : state) {
        t.model.setLines(receipt_search::mapLines(lines));
        t.list.view()->doItemsLayout();
        benchmark::DoNotOptimize(t.list.grab());
    }
}
BENCHMARK(BM_AnswerToDrawnList)->Unit(benchmark::kMillisecond);

void BM_ScrollReceiptList(benchmark::State& state)
{
    ListUnderTest t;
    t.model.setLines(receipt_search::mapLines(answer()));
    t.list.view()->doItemsLayout();
    QScrollBar* bar = t.list.view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 400) % std::max(1, bar->maximum()));
        benchmark::DoNotOptimize(t.list.view()->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollReceiptList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme_applier::apply(app, getTheme(std::nullopt));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
