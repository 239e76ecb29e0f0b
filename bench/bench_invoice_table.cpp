// The current invoice's table with a bill of 1 000 lines: putting one more line on it (row
// signals, layout of the rows and a repaint), and painting the visible rows after a scroll step.
// Goal: well under a frame (16 ms) each, so that a long bill scrolls and grows smoothly.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/invoice/invoice_table.h"
#include "utils/rounding.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBillLines = 1000;

Item line(int n)
{
    Item item;
    item.name = QStringLiteral("Artikal %1 sa nešto dužim nazivom /kom").arg(n);
    item.unitPrice = 10 + n % 97;
    item.quantity = 1 + n % 3;
    item.labels = { n % 2 ? QStringLiteral("A") : QStringLiteral("Ђ") };
    item.totalAmount = rounding::money(item.unitPrice * item.quantity);
    return item;
}

QList<Item> bill(int count)
{
    QList<Item> lines;
    for (int i = 0; i < count; ++i)
        lines.append(line(i));
    return lines;
}

void BM_AddLineToLongBill(benchmark::State& state)
{
    InvoiceTable table;
    table.resize(420, 600);
    table.show();
    QList<Item> lines = bill(kBillLines);
    table.setLines(lines, false, true, false, false);
    table.view()->doItemsLayout();
    int n = kBillLines;
    for (auto _ : state) {
        lines.append(line(n++));
        table.setLines(lines, false, true, false, false);
        table.view()->doItemsLayout();
        benchmark::DoNotOptimize(table.grab());
    }
}
BENCHMARK(BM_AddLineToLongBill)->Unit(benchmark::kMillisecond);

void BM_ScrollLongBill(benchmark::State& state)
{
    InvoiceTable table;
    table.resize(420, 600);
    table.show();
    table.setLines(bill(kBillLines), false, true, false, false);
    table.view()->doItemsLayout();
    QScrollBar* bar = table.view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 40) % std::max(1, bar->maximum()));
        benchmark::DoNotOptimize(table.view()->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollLongBill)->Unit(benchmark::kMillisecond);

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
