/*
 * Turns the text lines of a receipt into bytes for one of four formats, chosen by name. The PNG
 * and the PDF share one page size and one painting routine, so they show the same layout, while
 * the two printer formats are built directly as command bytes and need no fonts. Without a GUI
 * application the PNG stays blank and the PDF comes from a small hand-written document. Nothing is
 * kept between calls.
 */
#include "receipt_renderer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace mwsim {

namespace {
constexpr int paperWidth = 384;   // dots of an 80 mm thermal printer's printable width
constexpr int margin = 8;

// Text needs the font database of a GUI application; a headless host still gets valid
// documents, only without the text drawn.
bool canDrawText()
{
    // The cast also gives null when there is no application object at all, so that case counts as
    // headless.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont receiptFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // A size in pixels, not points, keeps the layout independent of the resolution of the image or
    // PDF it is drawn on.
    font.setPixelSize(14);
    return font;
}

// A one-page PDF with no text, for hosts without fonts.
QByteArray minimalPdf()
{
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 227 400] >>",
    };
    for (int i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte position where each object starts; the first is
        // 9, the length of the header line.
        offsets.append(int(out.size()));
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = int(out.size());
    // Entry 0 is the head of the free list, so three objects make a table of four. Each entry must
    // be exactly 20 bytes long, which is why the offsets are padded to ten digits and a space
    // stands before the newline.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets) out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
} // namespace

bool ReceiptRenderer::isKnownFormat(const QString& format)
{
    // The match is case-sensitive, and the four names must stay the same as those render() tests.
    return format == QLatin1String("Png") || format == QLatin1String("Pdf")
           || format == QLatin1String("EscPos") || format == QLatin1String("Cpcl");
}

QByteArray ReceiptRenderer::render(const QStringList& lines, const QString& format)
{
    if (format == QLatin1String("Png")) return renderPng(lines);
    if (format == QLatin1String("Pdf")) return renderPdf(lines);
    if (format == QLatin1String("EscPos")) return renderEscPos(lines);
    if (format == QLatin1String("Cpcl")) return renderCpcl(lines);
    return {};
}

QSize ReceiptRenderer::pageSize(const QStringList& lines)
{
    // Font metrics need the GUI application too, so a headless host uses a fixed height of 17
    // pixels a line.
    const int lineHeight = canDrawText() ? QFontMetrics(receiptFont()).lineSpacing() : 17;
    // An empty receipt still gets the height of one line, since an image of no height could not be
    // saved: headless that is 17 + 2 * 8 = 33 pixels.
    return {paperWidth, std::max(1, int(lines.size())) * lineHeight + 2 * margin};
}

void ReceiptRenderer::paint(QPainter& painter, const QStringList& lines)
{
    // One layout for every document: the PDF is this picture scaled to its page.
    const QFont font = receiptFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        // drawText() takes the baseline, not the top of the text, so the ascent is added to keep
        // the first line below the margin.
        painter.drawText(margin, margin + i * metrics.lineSpacing() + metrics.ascent(), lines.at(i));
    }
}

QByteArray ReceiptRenderer::renderPng(const QStringList& lines)
{
    QImage image(pageSize(lines), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (canDrawText()) {
        QPainter painter(&image);
        paint(painter, lines);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ReceiptRenderer::renderPdf(const QStringList& lines)
{
    if (!canDrawText()) return minimalPdf();
    const QSize size = pageSize(lines);
    constexpr double widthMm = 80;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the PDF in
        // the buffer; only then may the bytes be returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(203);
        writer.setCreator(QStringLiteral("esir-mw-sim"));
        // The page keeps the picture's proportions: 384 by 480 pixels becomes 80 by 100 mm.
        writer.setPageSize(QPageSize(QSizeF(widthMm, widthMm * size.height() / size.width()), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter(&writer);
        // At 203 dpi a page 80 mm wide has about 639 dots, so the 384-pixel layout is enlarged
        // about 1.66 times.
        const double scale = double(writer.width()) / size.width();
        painter.scale(scale, scale);
        paint(painter, lines);
    }
    return bytes;
}

QByteArray ReceiptRenderer::renderEscPos(const QStringList& lines)
{
    QByteArray out("\x1b\x40", 2);   // ESC @: initialise
    for (const QString& line : lines) out += line.toUtf8() + '\n';
    out += QByteArray("\x1d\x56\x41\x10", 4);   // GS V A: feed and cut
    return out;
}

QByteArray ReceiptRenderer::renderCpcl(const QStringList& lines)
{
    // Each line takes 24 dots: ten lines give a height of 280, with the last one starting at 10 +
    // 9 * 24 = 226.
    const int height = int(lines.size()) * 24 + 40;
    QByteArray out = "! 0 200 200 " + QByteArray::number(height) + " 1\r\n";
    for (int i = 0; i < lines.size(); ++i) {
        out += "TEXT 7 0 0 " + QByteArray::number(10 + i * 24) + ' ' + lines.at(i).toUtf8() + "\r\n";
    }
    out += "PRINT\r\n";
    return out;
}

QString ReceiptRenderer::invoiceImageKey(const QString& format)
{
    return QStringLiteral("invoiceImage") + format + QStringLiteral("Base64");
}

} // namespace mwsim
