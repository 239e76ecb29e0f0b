#include "sim_documents.h"

// The reader answers UTF-8 texts.
#define ZX_USE_UTF8

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QtEndian>

#include <ZXing/ReadBarcode.h>

namespace sim_documents {

namespace {
quint32 le32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0;
}

quint16 le16(const QByteArray& data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0;
}

// CRC-32 bit by bit, on purpose not the table form the simulator uses.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

QMap<QString, QByteArray> zipEntries(const QByteArray& archive)
{
    QMap<QString, QByteArray> out;
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0) return {};
    const int count = le16(archive, end + 10);
    qsizetype entry = le32(archive, end + 16);
    for (int i = 0; i < count; ++i) {
        if (le32(archive, entry) != 0x02014b50u) return {};
        const quint16 method = le16(archive, entry + 10);
        const quint32 crc = le32(archive, entry + 16);
        const quint32 size = le32(archive, entry + 20);
        const quint16 nameLength = le16(archive, entry + 28);
        const qsizetype extra = le16(archive, entry + 30) + le16(archive, entry + 32);
        const qsizetype local = le32(archive, entry + 42);
        const QString name = QString::fromUtf8(archive.mid(entry + 46, nameLength));
        if (method != 0 || le32(archive, local) != 0x04034b50u) return {};
        const qsizetype dataAt = local + 30 + le16(archive, local + 26) + le16(archive, local + 28);
        const QByteArray data = archive.mid(dataAt, size);
        if (data.size() != qsizetype(size) || crc32(data) != crc) return {};
        out.insert(name, data);
        entry += 46 + nameLength + extra;
    }
    return out;
}

QImage pdfPage(const QByteArray& pdf, int width)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) return {};
    const QSizeF points = document.pagePointSize(0);
    const QSize size(width, int(width * points.height() / points.width()));
    const QImage page = document.render(0, size);
    // Rendered pages are transparent where nothing is drawn.
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, page);
    return white;
}

int rightmostInk(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int x = grey.width() - 1; x >= 0; --x) {
        for (int y = 0; y < grey.height(); ++y) {
            if (grey.constScanLine(y)[x] < 128) return x;
        }
    }
    return -1;
}

QString qrText(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return {};
    return QString::fromStdString(result.text());
}

} // namespace sim_documents
