#pragma once

#include <QMargins>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// The kinds of toast; the colour of each is the ui's business.
enum class ToastType { error, success, warning, info };

// How core code tells the cashier something outside any screen: a toast, or an alert that can be
// awaited until the cashier closes it. The ui installs the real one at start; tests install a
// recording fake. Messages arrive already translated.
class Notifier {
public:
    virtual ~Notifier() = default;

    // `durationMs` and `margin` default to the ui's standard toast (3000 ms).
    virtual void showToast(const QString& message, std::optional<ToastType> type = std::nullopt,
                           std::optional<int> durationMs = std::nullopt,
                           std::optional<QMargins> margin = std::nullopt)
        = 0;

    // Completes when the alert is closed. A missing title means the translation of "error".
    virtual QCoro::Task<void> showAlert(QString message, std::optional<QString> details = std::nullopt,
                                        std::optional<QString> title = std::nullopt)
        = 0;

    // Asks the cashier to choose between two answers and completes with the choice: true for
    // `confirmText`, false for `backText`, and false as well when the question is dismissed
    // (Escape) or cannot be shown. A missing title means none. The base answers false at once,
    // so put the answer that changes nothing on the back button.
    virtual QCoro::Task<bool> askQuestion(QString message, QString confirmText, QString backText,
                                          std::optional<QString> title = std::nullopt);

    // The installed notifier; before anything is installed, one that only logs.
    static Notifier& instance();
    static void install(std::shared_ptr<Notifier> notifier);
};
