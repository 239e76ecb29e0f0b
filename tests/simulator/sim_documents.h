#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Readers for the documents the simulator answers, written independently of its own writers:
// the entries of a ZIP archive and the rows of a spreadsheet, a PDF page as a picture, a QR code's text.
namespace sim_documents {

// The entries of a ZIP archive by name, stored or deflated; empty when the archive does not read,
// an entry uses another method, or a checksum is wrong.
QMap<QString, QByteArray> zipEntries(const QByteArray& archive);

// The cell texts of a spreadsheet's first sheet, row by row (shared and inline strings resolved,
// numbers as written); `error` is set when the file does not read.
QList<QStringList> sheetRows(const QByteArray& workbook, QString* error);

// The first page of a PDF drawn `width` pixels wide on white; a null image when it does not load.
QImage pdfPage(const QByteArray& pdf, int width);

// The rightmost column (from 0) that holds a dark pixel, -1 when none does.
int rightmostInk(const QImage& image);

// The text of the first QR code found in the image, a null text when there is none.
QString qrText(const QImage& image);

} // namespace sim_documents
