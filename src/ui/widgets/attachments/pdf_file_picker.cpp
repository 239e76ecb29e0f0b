#include "widgets/attachments/pdf_file_picker.h"

#include "utils/file_reading.h"
#include "utils/signal_latch.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcPicker, "esir.ui.filepicker")

} // namespace

QCoro::Task<std::optional<PickedFile>> pickPdfFile(QPointer<QWidget> context, qint64 readLimit)
{
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    SignalLatch closed;
    auto chosen = std::make_shared<QString>();
    QObject::connect(
        dialog, &QFileDialog::fileSelected, &closed, [chosen](const QString& file) { *chosen = file; });
    QObject::connect(dialog, &QDialog::finished, &closed, &SignalLatch::release);
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    dialog->open();
    co_await closed.wait();
    if (chosen->isEmpty())
        co_return std::nullopt;

    const QFileInfo info(*chosen);
    PickedFile picked { info.fileName(), info.size(), {} };
    if (picked.size > readLimit)
        co_return picked;
    const std::optional<QByteArray> bytes = co_await readFileInBackground(*chosen);
    if (!bytes) {
        qCWarning(lcPicker) << "the chosen file could not be read";
        co_return std::nullopt;
    }
    picked.bytes = *bytes;
    picked.size = bytes->size();
    co_return picked;
}
