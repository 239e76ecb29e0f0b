#include "utils/file_choice.h"

#include "utils/signal_latch.h"

#include <QFileDialog>

#include <memory>

QFileDialog* newFileDialog(QWidget* context)
{
    auto* dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog)
{
    SignalLatch closed;
    auto chosen = std::make_shared<QString>();
    QObject::connect(dialog, &QFileDialog::fileSelected, &closed, [chosen](const QString& file) { *chosen = file; });
    QObject::connect(dialog, &QDialog::finished, &closed, &SignalLatch::release);
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    dialog->open();
    co_await closed.wait();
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
