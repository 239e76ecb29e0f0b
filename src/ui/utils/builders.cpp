/*
 * Turns a message into a toast or an alert. A toast passes through prepareSnackBar, which fills in
 * the values left out, into the queue of a ToastPresenter, and the caller carries on at once. An
 * alert is an overlay of a Navigator, and its coroutine stays suspended until the dialog reports
 * that it has finished. With no window to show them in, both just log the message.
 */
#include "utils/builders.h"

#include "services/translator.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "utils/signal_latch.h"
#include "widgets/alert_dialog.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBuilders, "esir.messages")
}

QMargins defaultToastMargin()
{
    return Scale::margins(50, 0, 50, 300);
}

QColor getToastColorByType(std::optional<ToastType> type)
{
    if (!type)
        return QColor::fromRgba(0xFFF44336);
    switch (*type) {
    case ToastType::error:
        return QColor::fromRgba(0xFFF44336);
    case ToastType::success:
        return QColor::fromRgba(0xFF4CAF50);
    case ToastType::warning:
        return QColor::fromRgba(0xFFFF9800);
    case ToastType::info:
        return QColor::fromRgba(0xFF607D8B);
    }
    // Reached by a value outside the enumerators. The switch has no default label, so a compiler
    // can still warn about a kind that was added without a colour.
    return QColor::fromRgba(0xFFF44336);
}

SnackBarSpec prepareSnackBar(const QString& message, std::optional<int> durationMs, std::optional<ToastType> type,
                             std::optional<QMargins> margin)
{
    // Only a missing value is replaced, so a duration of 0 is kept; a call with just a message
    // gives 3000 ms, red and the default margin.
    return { message, durationMs.value_or(kDefaultToastMs), getToastColorByType(type),
             margin.value_or(defaultToastMargin()) };
}

void showToast(const QString& message, const ToastOptions& options)
{
    if (QWidget* context = options.context.data()) {
        ToastPresenter* presenter = ToastPresenter::find(context);
        // A context without a presenter borrows the root's, and the caller's duration and margin
        // still apply there.
        if (!presenter && Navigator::root())
            presenter = ToastPresenter::find(Navigator::root());
        if (presenter) {
            presenter->enqueue(prepareSnackBar(message, options.durationMs, options.type, options.margin));
            return;
        }
    }
    // Also reached when the context was destroyed in the meantime, since its QPointer is then
    // null.
    Navigator* root = Navigator::root();
    ToastPresenter* presenter = root ? ToastPresenter::find(root) : nullptr;
    if (!presenter) {
        qCDebug(lcBuilders).noquote() << "toast without a window:" << message;
        return;
    }
    presenter->enqueue(prepareSnackBar(message, kDefaultToastMs, options.type, std::nullopt));
}

QCoro::Task<void> showAlertDialog(QString message, AlertOptions options)
{
    // The root stands in for a missing context only; when a live context yields no navigator, the
    // alert is logged and not shown.
    QPointer<Navigator> navigator = options.context ? Navigator::of(options.context) : Navigator::root();
    if (!navigator) {
        qCWarning(lcBuilders).noquote() << "alert without a window:" << message;
        co_return;
    }
    auto* dialog = new AlertDialog(options.title.value_or(translate(QStringLiteral("error"))), message,
                                   options.details.value_or(QString()));
    // The latch lives in the coroutine frame and is connected before the overlay is shown, so an
    // early close still counts.
    SignalLatch closed;
    QObject::connect(dialog, &AlertDialog::finished, &closed, &SignalLatch::release);
    QObject::connect(dialog, &AlertDialog::finished, navigator, [navigator, dialog] {
        if (navigator)
            navigator->removeOverlay(dialog);
    });
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    co_await closed.wait();
}

QCoro::Task<void> showMyDialog(QPointer<QWidget> context, QString message, QString title)
{
    // Built in a local: GCC 12 destroys a braced temporary in a co_await call twice, and this one
    // holds a guarded pointer.
    AlertOptions options { std::move(context), std::nullopt, std::move(title) };
    co_await showAlertDialog(std::move(message), std::move(options));
}
