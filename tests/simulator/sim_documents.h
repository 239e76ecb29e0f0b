#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>

// Readers for the documents the simulator answers, written independently of its own writers:
// the entries of a ZIP archive (a spreadsheet), a PDF page as a picture, a QR code's text.
namespace sim_documents {

// The entries of a ZIP archive by name; empty when the archive does not read, an entry is
// compressed, or a checksum is wrong.
QMap<QString, QByteArray> zipEntries(const QByteArray& archive);

// The first page of a PDF drawn `width` pixels wide on white; a null image when it does not load.
QImage pdfPage(const QByteArray& pdf, int width);

// The rightmost column (from 0) that holds a dark pixel, -1 when none does.
int rightmostInk(const QImage& image);

// The text of the first QR code found in the image, a null text when there is none.
QString qrText(const QImage& image);

} // namespace sim_documents
