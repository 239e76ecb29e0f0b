#include "utils/window_notifier.h"

#include "utils/builders.h"

void WindowNotifier::showToast(const QString& message, std::optional<ToastType> type, std::optional<int> durationMs,
                           std::optional<QMargins> margin)
{
    ::showToast(message, { nullptr, durationMs, margin, type });
}

QCoro::Task<void> WindowNotifier::showAlert(QString message, std::optional<QString> details, std::optional<QString> title)
{
    // Built in a local: GCC 12 destroys a braced temporary in a co_await call twice.
    AlertOptions options { nullptr, std::move(details), std::move(title) };
    co_await showAlertDialog(std::move(message), std::move(options));
}
