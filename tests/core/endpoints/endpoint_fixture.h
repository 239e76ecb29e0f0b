#pragma once

// What the endpoint suites share: the middleware simulator in-process with the client pointed at
// it, waiting on a task, reading what the simulator received, and capturing log lines.

#include "support/await_task.h"
#include "support/sim_harness.h"
#include "utils/env.h"
#include "utils/http_utils.h"
#include "utils/lpfr_utils.h"
#include "utils/pos_mw_utils.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

#include <chrono>

Q_DECLARE_METATYPE(Json)

// QCOMPARE on JSON values shows them as JSON text.
template <>
inline char* QTest::toString(const Json& value)
{
    return qstrdup(json::dump(value).constData());
}

namespace endpoint_test {

// Runs a task to its end and gives its result or throws what it threw. Tests only: it spins a
// nested event loop.
template <class T>
T await(QCoro::Task<T>&& task)
{
    return awaitTask(std::move(task));
}

// Points the client at `sim`, with real-length seconds and an environment that is loaded.
inline void pointClientAt(const SimHarness& sim)
{
    QStandardPaths::setTestModeEnabled(true);
    Env::loadText("SN=SIM-TEST\n");
    HttpUtils::setTimeoutSecond(std::chrono::milliseconds(1000));
    const QString base = sim.baseUrl();
    PosMwUtils::setApiUrlSource([base] { return base; });
    PosMwUtils::resetCachedStatus();
    LpfrUtils::resetApiUrl();
}

inline void pointClientAt(const QString& base)
{
    PosMwUtils::setApiUrlSource([base] { return base; });
    LpfrUtils::resetApiUrl();
}

// The requests `sim` received on `path` (relative to "/api/").
inline QList<mwsim::JournalEntry> requestsTo(const SimHarness& sim, const QString& path)
{
    return sim.journal(path);
}

inline Json bodyOf(const mwsim::JournalEntry& entry)
{
    return Json::parse(entry.body.toStdString());
}

// The one request `sim` received on `path`; fails the test when there is not exactly one.
#define ENDPOINT_ONE_REQUEST(sim, path, out)                                                        \
    do {                                                                                            \
        const auto requests_ = (sim).journal(path);                                                 \
        QCOMPARE(requests_.size(), qsizetype(1));                                                   \
        out = requests_.constFirst();                                                               \
    } while (false)

// Log lines of the given categories written while it lives, with the time since it started.
class LogCapture {
public:
    struct Line {
        QString category;
        QString message;
        qint64 elapsedMs = 0;
    };

    explicit LogCapture(QStringList categories)
        : m_categories(std::move(categories))
    {
        s_current = this;
        m_clock.start();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<Line>& lines() const { return m_lines; }
    QStringList messages() const
    {
        QStringList out;
        for (const Line& line : m_lines)
            out.append(line.message);
        return out;
    }
    // The lines whose message starts with `prefix`.
    QList<Line> startingWith(const QString& prefix) const
    {
        QList<Line> out;
        for (const Line& line : m_lines) {
            if (line.message.startsWith(prefix))
                out.append(line);
        }
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* self = s_current;
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (self && self->m_categories.contains(category)) {
            self->m_lines.append({ category, message, self->m_clock.elapsed() });
            return;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline LogCapture* s_current = nullptr;
    QStringList m_categories;
    QElapsedTimer m_clock;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};

} // namespace endpoint_test
