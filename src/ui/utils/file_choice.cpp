#include "utils/file_choice.h"

#include "keyboard/focus_return.h"
#include "utils/signal_latch.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <memory>

namespace {

// How long the window beneath may take to be active again once the dialog has gone.
constexpr int kActivationPatienceMs = 1000;

// The dialog's window takes the window's activation along as it closes, and the window system
// gives it back to the window beneath only later: until then Qt has no keyboard at all, and
// whatever the caller opened next (a spinner) would find no control to go back to. The opener's
// window is asked to be active again, and the caller goes on once it is (or after a while, when
// the window system keeps it elsewhere).
QCoro::Task<void> keyboardBack(QPointer<QWidget> opener)
{
    if (!focus_return::canTake(opener))
        co_return;
    const QPointer<QWidget> window = opener->window();
    // Back on the window, or on what a key typed meanwhile opened over it (a dialog anew).
    const auto hasKeyboard = [window] {
        const QWidget* focus = QApplication::focusWidget();
        return !window || (focus && focus->isVisible() && focus->window()->isActiveWindow());
    };
    if (hasKeyboard())
        co_return;
    SignalLatch back;
    QObject::connect(qApp, &QApplication::focusChanged, &back, [&back, hasKeyboard] {
        if (hasKeyboard())
            back.release();
    });
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &back, &SignalLatch::release);
    patience.start(kActivationPatienceMs);
    window->activateWindow();
    co_await back.wait();
}

} // namespace

QFileDialog* newFileDialog(QWidget* context)
{
    auto* dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog)
{
    const QPointer<QWidget> opener = focus_return::opener();
    SignalLatch closed;
    auto chosen = std::make_shared<QString>();
    QObject::connect(dialog, &QFileDialog::fileSelected, &closed, [chosen](const QString& file) { *chosen = file; });
    QObject::connect(dialog, &QDialog::finished, &closed, &SignalLatch::release);
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    dialog->open();
    co_await closed.wait();
    co_await keyboardBack(opener);
    if (chosen->isEmpty())
        co_return std::nullopt;
    co_return *chosen;
}

QCoro::Task<std::optional<QString>> chooseExistingFile(QPointer<QWidget> context, QString nameFilter, QString folder)
{
    QFileDialog* dialog = newFileDialog(context);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!nameFilter.isEmpty())
        dialog->setNameFilter(nameFilter);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    co_return co_await chosenFile(dialog);
}
