#pragma once

#include "screens/info/info_source.h"
#include "services/data_service.h"
#include "support/fake_translator.h"
#include "utils/large_route.h"
#include "utils/preferences.h"

#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

// Stands in for the status channel: tests set the values and emit changed().
class FakeWsNotifier : public QObject {
    Q_OBJECT
public:
    WsStatusValues values;
    int syncQueueSizeWritten = -1;
    std::optional<double> amountSumWritten;
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// What the info screen reads, answered at once from fields a test sets; an absent answer fails
// the way the middleware call does. Answers are copied out: QCoro moves from an lvalue given to
// co_return.
struct FakeInfoAnswers {
    std::optional<Json> device;
    std::optional<Json> debugInfo;
    std::optional<Status> status;
    std::optional<InternalStatus> internalStatus;
    std::optional<Json> settings; // none: an error record
    int internalStatusReads = 0;

    InfoSource source(FakeWsNotifier* ws)
    {
        InfoSource s;
        s.getDevice = [this]() -> QCoro::Task<Json> {
            if (!device)
                throw std::runtime_error("Error, retry!");
            co_return Json(*device);
        };
        s.getDebugInfo = [this]() -> QCoro::Task<Json> {
            if (!debugInfo)
                throw std::runtime_error("Error, retry!");
            co_return Json(*debugInfo);
        };
        s.getStatus = [this]() -> QCoro::Task<Status> {
            if (!status)
                throw std::runtime_error("no status");
            co_return Status(*status);
        };
        s.getInternalStatus = [this]() -> QCoro::Task<std::optional<InternalStatus>> {
            ++internalStatusReads;
            co_return std::optional<InternalStatus>(internalStatus);
        };
        s.getSettings = [this]() -> QCoro::Task<OrError<Json>> {
            if (!settings)
                co_return ErrorResponse {};
            co_return OrError<Json>(*settings);
        };
        s.wsValues = [ws] { return ws->values; };
        s.setSyncQueueSize = [ws](int value) { ws->syncQueueSizeWritten = value; };
        s.setSecureElementAmountSum = [ws](double value) { ws->amountSumWritten = value; };
        s.wsNotifier = [ws]() -> QObject* { return ws; };
        return s;
    }
};

// The state service and route service at their fresh state, an open preference store in a
// temporary folder and the fake translator.
class ViewsFixture {
public:
    ViewsFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        DataService::instance().reset();
        DataService::instance().prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));
        AdaptiveLayoutRoute::instance().reset();
    }
    ~ViewsFixture()
    {
        AdaptiveLayoutRoute::instance().reset();
        DataService::instance().reset();
    }
    ViewsFixture(const ViewsFixture&) = delete;
    ViewsFixture& operator=(const ViewsFixture&) = delete;

private:
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
};
