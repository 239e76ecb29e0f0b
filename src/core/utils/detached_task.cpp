#include "utils/detached_task.h"

#include <QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcDetached, "esir.tasks")

QCoro::Task<void> guarded(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcDetached).noquote() << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcDetached).noquote() << what << "failed";
    }
}

} // namespace

void startDetached(QCoro::Task<void> task, QString what)
{
    // QCoro tasks start at once; dropping the handle lets the coroutine finish on its own.
    [[maybe_unused]] auto running = guarded(std::move(task), std::move(what));
}
