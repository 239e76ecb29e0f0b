/*
 * Keeps each toast, alert and question in a list that a test reads afterwards. Questions also draw
 * their result from what the test scripted, a queued answer taking precedence over the callback. A
 * Scope installs the recorder on construction and clears it on destruction, so the code under test
 * reaches it through Notifier.
 */
#include "support/recording_notifier.h"

void RecordingNotifier::showToast(const QString& message, std::optional<ToastType> type, std::optional<int>,
                                  std::optional<QMargins>)
{
    toasts.append({ message, type });
}

QCoro::Task<void> RecordingNotifier::showAlert(QString message, std::optional<QString> details,
                                               std::optional<QString> title)
{
    alerts.append({ std::move(message), std::move(details), std::move(title) });
    co_return;
}

QCoro::Task<bool> RecordingNotifier::askQuestion(QString message, QString confirmText, QString backText,
                                                 std::optional<QString> title)
{
    questions.append({ std::move(message), std::move(confirmText), std::move(backText), std::move(title) });
    if (!answers.isEmpty())
        co_return answers.takeFirst();
    if (answerQuestion) {
        // Copied because the callback may suspend, and another question appended meanwhile could
        // move the list's storage.
        const Question asked = questions.last();
        co_return co_await answerQuestion(asked);
    }
    co_return false;
}

RecordingNotifier::Scope::Scope()
    : m_notifier(std::make_shared<RecordingNotifier>())
{
    Notifier::install(m_notifier);
}

RecordingNotifier::Scope::~Scope()
{
    Notifier::install(nullptr);
}
