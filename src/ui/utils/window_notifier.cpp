#include "utils/window_notifier.h"

#include "keyboard/escape_route.h"
#include "utils/builders.h"
#include "utils/navigator.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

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

namespace {

constexpr double kQuestionButtonWidth = 200;

} // namespace

QCoro::Task<bool> WindowNotifier::askQuestion(QString message, QString confirmText, QString backText,
                                              std::optional<QString> title)
{
    QPointer<Navigator> navigator = Navigator::root();
    if (!navigator)
        co_return false;
    auto answer = std::make_shared<bool>(false);
    YesNoOptions options;
    if (title) {
        auto* heading = new QLabel(*title);
        heading->setObjectName(QStringLiteral("dialogTitle"));
        heading->setWordWrap(true);
        options.header = heading;
    }
    options.text = std::move(message);
    options.confirmText = std::move(confirmText);
    options.backText = std::move(backText);
    options.onConfirm = [answer] { *answer = true; };
    // Both answers side by side down to the narrowest window, where the card's height is still
    // measured right.
    options.buttonWidth = kQuestionButtonWidth;
    auto* dialog = new YesNoDialog(std::move(options));
    for (QPushButton* button : dialog->buttons()) {
        button->setAutoDefault(true); // Enter presses the focused button
        // As high as the theme's button, so that its text and corners are not cut.
        button->ensurePolished();
        button->setFixedHeight(std::max(button->height(), button->sizeHint().height()));
    }
    QPushButton* back = dialog->backButton();
    escape_route::onEscape(dialog, [back] {
        back->click();
        return true;
    });
    SignalLatch closed;
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    back->setFocus(Qt::OtherFocusReason);
    co_await closed.wait();
    co_return *answer;
}
