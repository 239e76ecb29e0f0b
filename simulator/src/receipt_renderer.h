#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace mwsim {

// Renders a receipt journal (lines of text) in one of the printer formats the middleware offers:
// "Png" and "Pdf" as readable documents, "EscPos" and "Cpcl" as printer commands.
class ReceiptRenderer
{
public:
    static bool isKnownFormat(const QString& format);
    // Null when the format is unknown.
    static QByteArray render(const QStringList& lines, const QString& format);
    static QByteArray renderPng(const QStringList& lines);
    static QByteArray renderPdf(const QStringList& lines);
    static QByteArray renderEscPos(const QStringList& lines);
    static QByteArray renderCpcl(const QStringList& lines);
    // The picture of the lines in pixels: the PNG's size, and the PDF's page at that scale.
    static QSize pageSize(const QStringList& lines);
    static void paint(QPainter& painter, const QStringList& lines);
    // "Png" -> "invoiceImagePngBase64" and so on.
    static QString invoiceImageKey(const QString& format);
};

} // namespace mwsim
