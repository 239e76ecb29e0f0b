// The shortcut tile grid with 200 tiles from the simulator (articles joined, as the middleware
// lists them): opening it (load, parse, layout, first paint) and scrolling it a cell row at a
// time (each step repainted). Goal: no visible stall, every scroll step well inside one frame
// (16.7 ms) and the opening inside a few frames.

#include "layouts/home_panels.h"
#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "screens/sales/tiles/most_common.h"
#include "screens/sales/tiles/shortcut_grid_model.h"
#include "screens/sales/tiles/shortcut_grid_view.h"
#include "services/data_service.h"
#include "sim_context.h"
#include "sim_server.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"

#include <QApplication>
#include <QCoroTask>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Sets how many tiles are stored and, with them, the readiness check and the scroll range of the
// benchmark below.
constexpr int kTiles = 200;

// A new grid, its first load done (the load it starts by itself).
std::unique_ptr<MostCommon> loadedGrid()
{
    // The spy is attached only after the constructor returns, so the grid's own load must report
    // back later through the event loop. A signal sent during construction would be missed, and
    // the wait would run its full 10 seconds.
    auto grid = std::make_unique<MostCommon>();
    grid->resize(600, 900);
    QSignalSpy loaded(grid.get(), &MostCommon::reloaded);
    loaded.wait(10000);
    return grid;
}

// One simulator with its stored tiles, shared by the three benchmarks. The first call of
// instance() builds it, which must happen after main has created the QApplication; the benchmarks
// ask before their timed loops, so the setup is not measured.
class TiledShop {
public:
    static TiledShop& instance()
    {
        static TiledShop shop;
        return shop;
    }
    bool isReady() const { return m_ready; }

private:
    TiledShop()
    {
        m_sim = std::make_unique<SimHarness>();
        if (!m_sim->isRunning())
            return;
        Env::loadText("SN=BENCH\n");
        const QString base = m_sim->baseUrl();
        // The base URL is captured by value, because the source is called long after this
        // constructor's local is gone.
        PosMwUtils::setApiUrlSource([base] { return base; });
        // Preferences live in the temporary directory, so a run neither reads nor changes the
        // user's own.
        DataService::instance().prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));
        // Shortcuts already in the store would be counted by the size check at the end, which
        // wants exactly kTiles.
        m_sim->server().context().store.exec(QStringLiteral("DELETE FROM shortcuts"));
        const QList<Article> articles = QCoro::waitFor(PosMwUtils::searchArticles(SearchRequest {}));
        if (articles.isEmpty())
            return;
        for (int i = 0; i < kTiles; ++i) {
            // Articles repeat when there are fewer than kTiles: with 30 of them, tile 30 shows
            // article 0 again. The empty list was refused above, which also keeps the modulo from
            // dividing by zero.
            const Article& article = articles.at(i % articles.size());
            Shortcut tile;
            tile.articleUuid = article.uuid;
            tile.name = article.name;
            tile.position = i + 1;
            tile.quantity = (i % 3) + 1;
            tile.color = QStringLiteral("ff2196f3");
            QCoro::waitFor(PosMwUtils::addShortcut(tile));
        }
        // Ready only if the tiles can be listed back, not merely because the add calls returned.
        m_ready = QCoro::waitFor(PosMwUtils::getShortcuts()).size() == kTiles;
        std::printf("tiles stored: %d\n", kTiles);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SimHarness> m_sim;
    bool m_ready = false;
};

void BM_OpenGrid(benchmark::State& state)
{
    if (!TiledShop::instance().isReady()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        auto grid = loadedGrid();
        // grab() paints synchronously into a pixmap, so the paint falls inside the measured pass
        // without a visible window.
        const QPixmap frame = grid->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

// The first paint alone: a freshly loaded grid drawn once.
void BM_FirstPaint(benchmark::State& state)
{
    if (!TiledShop::instance().isReady()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = loadedGrid();
        state.ResumeTiming();
        const QPixmap frame = grid->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

void BM_ScrollGrid(benchmark::State& state)
{
    if (!TiledShop::instance().isReady()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto grid = loadedGrid();
    ShortcutGridView* view = grid->view();
    QScrollBar* bar = view->verticalScrollBar();
    const int step = view->cellStep();
    for (auto _ : state) {
        int value = bar->value() + step;
        if (value > kTiles / 3 * step)
            value = 0;
        bar->setValue(value);
        const QPixmap frame = view->viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

BENCHMARK(BM_OpenGrid)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ScrollGrid)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication exists, since its constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sends standard paths to test locations, away from the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    theme_applier::apply(app, getTheme(std::nullopt));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
