/*
 * Hands the read to a pool thread and suspends the caller until a latch is released. The result is
 * shared, so the job can still write it if the waiting coroutine is gone.
 */
#include "utils/file_reading.h"

#include "utils/signal_latch.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <memory>

QCoro::Task<std::optional<QByteArray>> readFileInBackground(QString path)
{
    SignalLatch done;
    auto result = std::make_shared<std::optional<QByteArray>>();
    QPointer<SignalLatch> latch(&done);
    QThreadPool::globalInstance()->start([path, result, latch] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *result = file.readAll();
        // The latch is checked and released on the application's thread, not the pool's.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [latch] {
                if (latch)
                    latch->release();
            },
            Qt::QueuedConnection);
    });
    co_await done.wait();
    co_return std::move(*result);
}
