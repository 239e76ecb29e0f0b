// A barcode scanned into the typed bill entry, with 100 000 articles in the middleware: from the
// scanner's Enter to the line on the bill and the total button redrawn. Goal: 8 ms median and one
// 16.7 ms frame at the 95th percentile. The time includes the middleware's search (the simulator
// in-process, over HTTP on 127.0.0.1) and adding the line to the state service.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/main_button.h"
#include "services/data_service.h"
#include "services/state_middleware.h"
#include "latency_report.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/json.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kArticles = 100000;
constexpr int kProbes = 1000;
constexpr int kLinesBeforeClearing = 100;

// The shop of 100 000 articles, and the typed entry with the total button in a window.
class ScanBench {
public:
    static ScanBench& instance()
    {
        if (!holder())
            holder().reset(new ScanBench);
        return *holder();
    }
    // Before the application object goes: the widgets and the simulator need it.
    static void shutdown() { holder().reset(); }

    bool isReady() const { return m_sim && m_sim->isRunning() && !m_probes.isEmpty(); }

    // One scan, timed from the Enter key to the repainted total; milliseconds.
    double scanOnce()
    {
        DataService& data = DataService::instance();
        if (data.invoice.items.size() >= kLinesBeforeClearing)
            data.clearInvoice();
        const QString gtin = m_probes.at(m_next);
        m_next = (m_next + 1) % m_probes.size();
        m_bill->entry()->code()->setText(gtin);
        const qsizetype before = data.invoice.items.size();
        const double quantityBefore = totalQuantity();

        QElapsedTimer timer;
        timer.start();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(m_bill->codeInput()->lineEdit(), &enter);
        QEventLoop loop;
        // The state service tells of the new line; a scan that never lands ends after a second.
        QObject::connect(&data, &DataService::changed, &loop, [&] {
            if (data.invoice.items.size() != before || totalQuantity() != quantityBefore)
                loop.quit();
        });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        m_button->repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    }

private:
    static std::unique_ptr<ScanBench>& holder()
    {
        static std::unique_ptr<ScanBench> bench;
        return bench;
    }

    ScanBench()
    {
        QStandardPaths::setTestModeEnabled(true);
        theme_applier::apply(*qApp, getTheme(std::nullopt));
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.seedArticles = kArticles;
        m_sim = std::make_unique<SimHarness>(options);
        if (!m_sim->isRunning())
            return;
        Env::loadText("SN=BENCH\n");
        const QString base = m_sim->baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });
        DataService& data = DataService::instance();
        data.reset();
        data.prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));
        data.setMiddleware(StateMiddleware::fromMiddleware());

        const QList<Article> articles = QCoro::waitFor(PosMwUtils::searchArticles(SearchRequest {}));
        for (qsizetype i = 0; i < articles.size(); i += std::max<qsizetype>(1, articles.size() / kProbes)) {
            if (articles.at(i).gtin)
                m_probes.append(*articles.at(i).gtin);
        }
        std::printf("catalogue: %lld articles, %lld probe barcodes\n",
            static_cast<long long>(articles.size()), static_cast<long long>(m_probes.size()));

        m_window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_window.get());
        m_bill = new InputBill;
        m_button = new MainButton(400);
        column->addWidget(m_bill);
        column->addWidget(m_button);
        m_window->resize(440, 800);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QCoreApplication::processEvents();
    }

    double totalQuantity() const
    {
        double sum = 0;
        for (const Item& item : DataService::instance().invoice.items)
            sum += item.quantity;
        return sum;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<QWidget> m_window;
    InputBill* m_bill = nullptr;
    MainButton* m_button = nullptr;
    QStringList m_probes;
    qsizetype m_next = 0;
};

void BM_ScanToLine(benchmark::State& state)
{
    ScanBench& bench = ScanBench::instance();
    if (!bench.isReady()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        const double ms = bench.scanOnce();
        latency_report::samples().push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

} // namespace

BENCHMARK(BM_ScanToLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    latency_report::print("scan to line", "scans");
    ScanBench::shutdown();
    return 0;
}
