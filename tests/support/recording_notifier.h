#pragma once

#include "services/notifier.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A notifier for tests that keeps every toast and alert it is asked to show. Alerts complete at
// once, as if the cashier closed them.
class RecordingNotifier final : public Notifier {
public:
    struct Toast {
        QString message;
        std::optional<ToastType> type;
    };
    struct Alert {
        QString message;
        std::optional<QString> details;
        std::optional<QString> title;
    };

    struct Question {
        QString message;
        QString confirmText;
        QString backText;
        std::optional<QString> title;
    };

    void showToast(const QString& message, std::optional<ToastType> type, std::optional<int> durationMs,
                   std::optional<QMargins> margin) override;
    QCoro::Task<void> showAlert(QString message, std::optional<QString> details,
                                std::optional<QString> title) override;

    QCoro::Task<bool> askQuestion(QString message, QString confirmText, QString backText,
                                  std::optional<QString> title) override;

    QList<Toast> toasts;
    QList<Alert> alerts;
    QList<Question> questions;
    // How the cashier answers a question: the next of `answers`, else `answerQuestion` (which may
    // take its time, as a person does), else back (false).
    QList<bool> answers;
    std::function<QCoro::Task<bool>(const Question&)> answerQuestion;

    // Installs a fresh RecordingNotifier for the lifetime of the guard, then the default again.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        RecordingNotifier& operator*() const { return *m_notifier; }
        RecordingNotifier* operator->() const { return m_notifier.get(); }

    private:
        std::shared_ptr<RecordingNotifier> m_notifier;
    };
};
