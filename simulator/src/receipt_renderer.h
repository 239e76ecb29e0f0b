#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // "Png" -> "invoiceImagePngBase64" and so on.
    static QString invoiceImageKey(const QString& format);
};

} // namespace mwsim
