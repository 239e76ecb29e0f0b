// Search as you type in the home screen's article list over a catalogue of 100 000 articles:
// each keystroke timed from the key press to the repainted rows. Goal: at most 50 ms per
// keystroke at the median and the 95th percentile. The time includes the middleware's search
// (the simulator in-process, limited to 500 articles), the records, the model and the paint.

#include "localization/app_theme.h"
#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "latency_report.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/pos_mw_utils.h"
#include "utils/preferences.h"
#include "widgets/articles/articles_list.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Sends synthetic key events to an article list's search field and times each one until the rows
// are painted again. BM_TypeToRows asks a single TypingBench for one keystroke per iteration and
// hands the milliseconds to both the benchmark library and latency_report. The bench stays in its
// holder from the first instance() call until shutdown(), so the position in the words and the
// recorded texts carry over between calls. main prints the summary and the slowest keystrokes,
// then must call shutdown() while the QApplication still exists, because the bench owns a widget.
constexpr int kArticles = 100000;

// What a cashier types, key by key: a name, a number and a barcode, each then erased.
const QStringList& words()
{
    static const QStringList list { QStringLiteral("Артикал 04"), QStringLiteral("73512"), QStringLiteral("8610000045") };
    return list;
}

class TypingBench {
public:
    static TypingBench& instance()
    {
        if (!holder())
            holder().reset(new TypingBench);
        return *holder();
    }
    static void shutdown() { holder().reset(); }

    // The list has no parent and is deleted in the destructor's body, so it goes before m_sim and
    // m_dir, which are destroyed after it. If the simulator did not start, the pointer is still
    // null and the delete does nothing.
    ~TypingBench() { delete m_list; }

    bool isReady() const { return m_sim && m_sim->isRunning() && m_list; }

    // The next keystroke (a letter, or a backspace once a word is typed), timed to the repaint.
    double keystroke()
    {
        QLineEdit* field = m_list->view()->searchField();
        const QString& word = words().at(m_word);
        std::unique_ptr<QKeyEvent> key;
        if (m_typed < word.size())
            key = std::make_unique<QKeyEvent>(QEvent::KeyPress, 0, Qt::NoModifier, word.mid(m_typed, 1));
        else
            key = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        // For "73512" five letters raise m_typed to 5, where it stays during the backspaces. The
        // fifth backspace finds one character left, so the counters already move to the next word:
        // ten keystrokes in all.
        if (m_typed < word.size()) {
            ++m_typed;
        } else if (field->text().size() <= 1) {
            m_typed = 0;
            m_word = (m_word + 1) % words().size();
        }

        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        // Connected before the key is sent, so that no signal is missed. A finished search ends
        // the wait only when no other is still under way.
        QObject::connect(m_list->view(), &ArticlesListView::searchFinished, &loop, [&] {
            if (!m_list->view()->isSearching())
                loop.quit();
        });
        // A search that never finishes is cut off here and counts as a keystroke of about 2000 ms.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QApplication::sendEvent(field, key.get());
        // Without this check, a key that leaves no search running would wait for the timeout.
        if (m_list->view()->isSearching())
            loop.exec();
        // repaint() paints at once; update() would only schedule the paint, which would then fall
        // outside the measured time.
        m_list->view()->listView()->viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        m_texts.push_back({ ms, field->text() });
        return ms;
    }

private:
    static std::unique_ptr<TypingBench>& holder()
    {
        static std::unique_ptr<TypingBench> bench;
        return bench;
    }

    TypingBench()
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
        // The lambda holds its own copy of the address, since it is called after this constructor
        // has returned.
        PosMwUtils::setApiUrlSource([base] { return base; });
        DataService& data = DataService::instance();
        data.reset();
        data.prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));

        ArticlesList::Options list;
        list.addToBill = true;
        m_list = new ArticlesList(std::move(list));
        m_list->resize(440, 800);
        m_list->show();
        QApplication::setActiveWindow(m_list);
        m_list->view()->searchField()->setFocus();
        // Waits up to 10 s for the list's first answer, so that its initial filling is not charged
        // to the first keystroke.
        QEventLoop loop;
        QObject::connect(m_list->view(), &ArticlesListView::searchFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        std::printf("catalogue: %d articles, first answer %d rows\n", kArticles, m_list->view()->model()->rowCount());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SimHarness> m_sim;
    ArticlesList* m_list = nullptr;
    int m_word = 0;
public:
    // Every keystroke's time with the text it searched for.
    std::vector<std::pair<double, QString>> m_texts;
private:
    int m_typed = 0;
};

void BM_TypeToRows(benchmark::State& state)
{
    TypingBench& bench = TypingBench::instance();
    if (!bench.isReady()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    for (auto _ : state) {
        const double ms = bench.keystroke();
        latency_report::samples().push_back(ms);
        // Manual time is given in seconds, so 25 ms is passed as 0.025.
        state.SetIterationTime(ms / 1000.0);
    }
}

} // namespace

BENCHMARK(BM_TypeToRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    latency_report::print("keystroke to rows", "keystrokes");
    auto& texts = TypingBench::instance().m_texts;
    // Sorts the bench's own record in place, slowest first; the loop below also copes with fewer
    // than eight entries.
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min<size_t>(8, texts.size()); ++i)
        std::printf("  slow: %.2f ms for \"%s\"\n", texts[i].first, qPrintable(texts[i].second));
    TypingBench::shutdown();
    return 0;
}
