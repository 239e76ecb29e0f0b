/*
 * Turns documents held in memory into plain values that can be compared: the cells of a workbook,
 * a rendered PDF page, the last dark column of an image and the text of a QR code. A workbook goes
 * through zipEntries, which unpacks and verifies the archive, before sheetRows walks its XML. The
 * image functions can work on the page that pdfPage draws. Nothing is kept between calls, and
 * failure shows as an empty result, -1 or the error text of sheetRows.
 */
#include "sim_documents.h"

// The reader answers UTF-8 texts.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QXmlStreamReader>
#include <QtEndian>

#include <ZXing/ReadBarcode.h>
#include <zlib.h>

namespace sim_documents {

namespace {
// Answers 0 when the four bytes would run past the end, so in a cut-off archive the signature
// comparisons fail instead of reading outside the data.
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
        // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A raw deflate stream (ZIP method 8) of a known unpacked size; a null array when it does not read.
QByteArray inflated(const QByteArray& packed, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits select raw deflate, since ZIP data carries no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole ? out : QByteArray();
}
} // namespace

// One entry that fails its signature, method, size or CRC check empties the whole answer, so an
// empty map means either no entries or an unreadable archive.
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
        const quint32 unpackedSize = le32(archive, entry + 24);
        if ((method != 0 && method != 8) || le32(archive, local) != 0x04034b50u) return {};
        // The name and extra lengths are read again from the local header, as they may differ from
        // those in the central directory. Sizes and CRC come from the directory, because a
        // streamed entry may leave them out of its local header.
        const qsizetype dataAt = local + 30 + le16(archive, local + 26) + le16(archive, local + 28);
        const QByteArray packed = archive.mid(dataAt, size);
        if (packed.size() != qsizetype(size)) return {};
        const QByteArray data = method == 8 ? inflated(packed, unpackedSize) : packed;
        if (data.size() != qsizetype(unpackedSize) || crc32(data) != crc) return {};
        out.insert(name, data);
        entry += 46 + nameLength + extra;
    }
    return out;
}

// The error string is written only on failure, so the caller passes a valid pointer to an empty
// string. Cells without a value add nothing, so a position in a row is not a column number: with
// only A1 and C1 filled, the row has two texts.
QList<QStringList> sheetRows(const QByteArray& workbook, QString* error)
{
    const QMap<QString, QByteArray> parts = zipEntries(workbook);
    if (!parts.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) {
        *error = QStringLiteral("no first sheet");
        return {};
    }
    // Shared strings: each <si> is one text, possibly split into runs.
    QStringList shared;
    QXmlStreamReader strings(parts.value(QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == QLatin1String("si")) shared.append(QString());
        if (strings.isStartElement() && strings.name() == QLatin1String("t") && !shared.isEmpty())
            shared.last() += strings.readElementText();
    }
    QList<QStringList> rows;
    QXmlStreamReader sheet(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement()) continue;
        if (sheet.name() == QLatin1String("row")) rows.append(QStringList());
        if (sheet.name() == QLatin1String("c")) type = sheet.attributes().value(QLatin1String("t")).toString();
        if (rows.isEmpty()) continue;
        if (sheet.name() == QLatin1String("t")) rows.last().append(sheet.readElementText());
        if (sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            rows.last().append(type == QLatin1String("s") ? shared.value(value.toInt()) : value);
        }
    }
    if (sheet.hasError() || strings.hasError())
        *error = sheet.hasError() ? sheet.errorString() : strings.errorString();
    return rows;
}

QImage pdfPage(const QByteArray& pdf, int width)
{
    QByteArray bytes = pdf;
    // Declared before the document so that it is destroyed after it, because the document reads
    // from this device.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) return {};
    const QSizeF points = document.pagePointSize(0);
    // For a page of 595 by 842 points and a width of 1000 the height becomes 1415.
    const QSize size(width, int(width * points.height() / points.width()));
    const QImage page = document.render(0, size);
    // Rendered pages are transparent where nothing is drawn.
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, page);
    return white;
}

// Walks the columns from the right and stops at the first one with a pixel darker than mid grey;
// -1 means there is none. The image should be opaque, as transparent pixels can turn black in the
// grey conversion.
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
    // The view borrows the pixels of grey, which must outlive the read. QImage pads its lines to
    // four bytes, so the line length is passed too: a width of 101 takes 104 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return {};
    return QString::fromStdString(result.text());
}

} // namespace sim_documents
