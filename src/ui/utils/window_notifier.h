#pragma once

#include "services/notifier.h"

// The Notifier of the running application: toasts and alerts in the root of the main window.
// A toast from a service has no screen of its own, so it always lasts 3000 ms at the default margin.
class WindowNotifier final : public Notifier {
public:
    void showToast(const QString& message, std::optional<ToastType> type = std::nullopt,
                   std::optional<int> durationMs = std::nullopt,
                   std::optional<QMargins> margin = std::nullopt) override;
    QCoro::Task<void> showAlert(QString message, std::optional<QString> details = std::nullopt,
                                std::optional<QString> title = std::nullopt) override;
    // A yes/no card in the root of the window. The back answer holds the focus; Enter presses the
    // focused button, Escape answers back.
    QCoro::Task<bool> askQuestion(QString message, QString confirmText, QString backText,
                                  std::optional<QString> title = std::nullopt) override;
};
