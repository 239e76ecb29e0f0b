#pragma once

#include <QObject>

#include <QCoroSignal>
#include <QCoroTask>

// A one-shot latch that a coroutine can await: release() opens it once and for all. It lives in
// the awaiting coroutine, so the wait ends even when the object that released it is already gone.
class SignalLatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isReleased() const { return m_released; }

    QCoro::Task<void> wait()
    {
        if (!m_released)
            co_await qCoro(this, &SignalLatch::released);
    }

public Q_SLOTS:
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        Q_EMIT released();
    }

Q_SIGNALS:
    void released();

private:
    bool m_released = false;
};
