/*
 * Lets the user choose a PDF, starting in the documents folder, and loads it in the background.
 */
#include "widgets/attachments/pdf_file_picker.h"

#include "utils/file_choice.h"
#include "utils/file_reading.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcPicker, "esir.ui.filepicker")

} // namespace

QCoro::Task<std::optional<PickedFile>> pickPdfFile(QPointer<QWidget> context, qint64 readLimit)
{
    const std::optional<QString> chosen = co_await chooseExistingFile(std::move(context),
        QStringLiteral("PDF (*.pdf)"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!chosen)
        co_return std::nullopt;

    const QFileInfo info(*chosen);
    PickedFile picked { info.fileName(), info.size(), {} };
    // A file of exactly readLimit bytes is still read.
    if (picked.size > readLimit)
        co_return picked;
    const std::optional<QByteArray> bytes = co_await readFileInBackground(*chosen);
    if (!bytes) {
        qCWarning(lcPicker) << "the chosen file could not be read";
        co_return std::nullopt;
    }
    picked.bytes = *bytes;
    // The file may have changed since its size was taken, so the count of bytes really read
    // replaces it.
    picked.size = bytes->size();
    co_return picked;
}
