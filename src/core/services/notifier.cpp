/*
 * Holds the one notifier of the process and a fallback that writes messages to the log.
 * `instance()` hands out whatever `install()` last set, so callers need not know whether a ui
 * exists.
 */
#include "services/notifier.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcNotifier, "esir.notifier")

class LoggingNotifier final : public Notifier {
public:
    void showToast(const QString& message, std::optional<ToastType>, std::optional<int>,
                   std::optional<QMargins>) override
    {
        qCInfo(lcNotifier).noquote() << "toast:" << message;
    }

    QCoro::Task<void> showAlert(QString message, std::optional<QString>, std::optional<QString>) override
    {
        qCInfo(lcNotifier).noquote() << "alert:" << message;
        // Nobody can close a logged alert, so the task completes without waiting.
        co_return;
    }
};

} // namespace

QCoro::Task<bool> Notifier::askQuestion(QString message, QString, QString, std::optional<QString>)
{
    qCInfo(lcNotifier).noquote() << "question, answered back:" << message;
    co_return false;
}

namespace {

std::shared_ptr<Notifier>& installedNotifier()
{
    // Created on first use, so it is ready whatever the order of static initialisation.
    static std::shared_ptr<Notifier> current = std::make_shared<LoggingNotifier>();
    return current;
}

} // namespace

Notifier& Notifier::instance()
{
    return *installedNotifier();
}

void Notifier::install(std::shared_ptr<Notifier> notifier)
{
    // Null brings the logging fallback back, so `instance()` has something to dereference.
    // Replacing a notifier releases it here, so don't keep references across an install.
    installedNotifier() = notifier ? std::move(notifier) : std::make_shared<LoggingNotifier>();
}
