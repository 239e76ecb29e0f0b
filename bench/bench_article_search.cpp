// A catalogue of 100 000 articles: the whole search answer fetched from the simulator, parsed into
// records and indexed by barcode, and barcodes looked up in that index and through the middleware.
// Goal: a barcode scan reaches its article well inside one frame (16 ms).
// Also the simulator's side: seeding the catalogue into a database file, and its searches by
// article number and by a name pattern.

#include "support/sim_harness.h"
#include "utils/article_lookup.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/json.h"
#include "utils/pos_mw_utils.h"

#include <QCoreApplication>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kArticles = 100000;
constexpr int kProbes = 1000; // distinct barcodes looked up, spread over the catalogue

// The simulator with the large catalogue, and the answer of a search for every article.
class LargeCatalogue {
public:
    static LargeCatalogue& instance()
    {
        static LargeCatalogue catalogue;
        return catalogue;
    }

    bool isReady() const { return m_sim->isRunning() && !m_answer.isEmpty(); }
    const QByteArray& answer() const { return m_answer; }
    const QList<Article>& articles() const { return m_articles; }
    const QStringList& probes() const { return m_probes; }

private:
    LargeCatalogue()
    {
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.seedArticles = kArticles;
        m_sim = std::make_unique<SimHarness>(options);
        if (!m_sim->isRunning())
            return;
        Env::loadText("SN=BENCH\n");
        const QString base = m_sim->baseUrl();
        PosMwUtils::setApiUrlSource([base] { return base; });

        const HttpResponse response = QCoro::waitFor(HttpUtils::postFromApi(
            PosMwUtils::address(QStringLiteral("articles/search")), SearchRequest {}.toJson()));
        if (!response.isSuccess())
            return;
        m_answer = response.data;
        m_articles = json::readList<Article>(json::parse(m_answer), &Article::fromJson);
        for (qsizetype i = 0; i < m_articles.size(); i += m_articles.size() / kProbes) {
            if (m_articles.at(i).gtin)
                m_probes.append(*m_articles.at(i).gtin);
        }
        std::printf("catalogue: %lld articles, answer %.1f MB, %lld probe barcodes\n",
            static_cast<long long>(m_articles.size()), double(m_answer.size()) / 1e6,
            static_cast<long long>(m_probes.size()));
    }

    std::unique_ptr<SimHarness> m_sim;
    QByteArray m_answer;
    QList<Article> m_articles;
    QStringList m_probes;
};

// Barcode to position in the list; a barcode that two articles share keeps the first.
QHash<QString, qsizetype> indexByGtin(const QList<Article>& articles)
{
    QHash<QString, qsizetype> index;
    index.reserve(articles.size());
    for (qsizetype i = 0; i < articles.size(); ++i) {
        if (articles.at(i).gtin && !index.contains(*articles.at(i).gtin))
            index.insert(*articles.at(i).gtin, i);
    }
    return index;
}

bool ready(benchmark::State& state)
{
    if (LargeCatalogue::instance().isReady())
        return true;
    state.SkipWithError("the simulator did not answer the search");
    return false;
}

// The whole road of the catalogue: request, 100 000 records over HTTP, JSON, records.
void BM_FetchAndParseCatalogue(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const QList<Article> articles = QCoro::waitFor(PosMwUtils::searchArticles(SearchRequest {}));
        benchmark::DoNotOptimize(articles.size());
    }
}

// The answer already received: JSON text to records.
void BM_ParseAnswer(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QByteArray& answer = LargeCatalogue::instance().answer();
    for (auto _ : state) {
        const QList<Article> articles = json::readList<Article>(json::parse(answer), &Article::fromJson);
        benchmark::DoNotOptimize(articles.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * answer.size());
}

void BM_BuildBarcodeIndex(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QList<Article>& articles = LargeCatalogue::instance().articles();
    for (auto _ : state)
        benchmark::DoNotOptimize(indexByGtin(articles).size());
}

// One look-up per iteration, cycling through barcodes spread over the catalogue, with the exact
// comparison the scan path makes.
void BM_LookUpBarcodeInIndex(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QList<Article>& articles = LargeCatalogue::instance().articles();
    const QStringList& probes = LargeCatalogue::instance().probes();
    const QHash<QString, qsizetype> index = indexByGtin(articles);
    qsizetype next = 0;
    for (auto _ : state) {
        const QString& gtin = probes.at(next);
        next = (next + 1) % probes.size();
        const auto hit = index.constFind(gtin);
        const bool found = hit != index.cend() && articles.at(*hit).gtin == gtin;
        benchmark::DoNotOptimize(found);
    }
}

// What a scan does today: the middleware's search for the barcode and the exact hit among the
// answer, against 100 000 articles.
void BM_LookUpBarcodeThroughMiddleware(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QStringList& probes = LargeCatalogue::instance().probes();
    qsizetype next = 0;
    for (auto _ : state) {
        const std::optional<Article> found = QCoro::waitFor(ArticleLookup::getByGtin(probes.at(next)));
        next = (next + 1) % probes.size();
        if (!found) {
            state.SkipWithError("a barcode of the catalogue was not found");
            return;
        }
        benchmark::DoNotOptimize(found->uuid);
    }
}

// A first start with the large-catalogue option: every article written into a new database file.
void BM_SeedCatalogueIntoDatabaseFile(benchmark::State& state)
{
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mwsim::SimOptions options = SimHarness::defaultOptions();
        options.seed.clear();
        options.seedArticles = kArticles;
        options.databasePath = dir.filePath(QStringLiteral("seeded-%1.sqlite").arg(run++));
        state.ResumeTiming();
        auto sim = std::make_unique<SimHarness>(options);
        state.PauseTiming();
        const bool running = sim->isRunning();
        sim.reset();
        state.ResumeTiming();
        if (!running) {
            state.SkipWithError("the simulator did not start");
            return;
        }
    }
}

// The middleware's search over the whole catalogue: 0 by article number, 1 by a name pattern.
void BM_SearchCatalogue(benchmark::State& state)
{
    if (!ready(state))
        return;
    static const char* const kQueries[] = {
        R"({"filter":{"type":"AND","conditions":[{"property":"articleId","op":"~","value":"100000"}]},"limit":null})",
        R"({"filter":{"type":"AND","conditions":[{"property":"name","op":"~","value":"%ал 09999%"}]},"limit":150})",
    };
    state.SetLabel(state.range(0) == 0 ? "by article number" : "by name pattern");
    const Json body = json::parse(QByteArray(kQueries[state.range(0)]));
    const QString address = PosMwUtils::address(QStringLiteral("articles/search"));
    for (auto _ : state) {
        const HttpResponse response = QCoro::waitFor(HttpUtils::postFromApi(address, body));
        if (!response.isSuccess()) {
            state.SkipWithError("the search failed");
            return;
        }
        benchmark::DoNotOptimize(response.data.size());
    }
}

} // namespace

BENCHMARK(BM_SeedCatalogueIntoDatabaseFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SearchCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAndParseCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseAnswer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildBarcodeIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpBarcodeInIndex)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LookUpBarcodeThroughMiddleware)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
