#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A file the cashier picked: its size, and its bytes when it is not over the reading limit.
struct PickedFile {
    QString name;
    qint64 size = 0;
    QByteArray bytes;
};

// Asks for one PDF file and reads it away from the interface thread; none when cancelled or the
// file cannot be read. A file larger than `readLimit` bytes is not read: only its size comes
// back, so that the caller can refuse it.
using PdfFilePicker
    = std::function<QCoro::Task<std::optional<PickedFile>>(QPointer<QWidget> context, qint64 readLimit)>;

// The system's open-file dialog, filtered to "*.pdf".
QCoro::Task<std::optional<PickedFile>> pickPdfFile(QPointer<QWidget> context, qint64 readLimit);
