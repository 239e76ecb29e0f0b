/*
 * Builds the whole spreadsheet in memory: the rows become sheet XML, this joins four small fixed
 * parts, and all five are packed into a ZIP archive. Rows and columns are numbered from their
 * positions in the lists. With no clock or random input, equal arguments give equal bytes. The XML
 * helpers and the ZIP helpers are independent; they meet only in the list of entries that
 * workbook() hands over.
 */
#include "xlsx_writer.h"

#include <QRegularExpression>
#include <QtEndian>

#include <array>

namespace mwsim {

namespace {
QString escaped(QString text)
{
    // XML 1.0 allows no control characters other than tab, line feed and carriage return.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'); });
    // This also escapes double quotes, which the sheet name needs because it lands inside an
    // attribute.
    return text.toHtmlEscaped();
}

// "A", "B", ... "Z", "AA", ...
QString columnName(int index)
{
    // Letters act as digits 1 to 26 with no zero, hence the n - 1 in both places. Index 27 starts
    // with n = 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A in front, so "AB".
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QByteArray sheetXml(const QList<XlsxWriter::Row>& rows)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        xml += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant& value = rows.at(r).at(c);
            const QString ref = columnName(c) + QString::number(r + 1);
            const int type = value.typeId();
            // Types outside these three, such as bool or unsigned, become text cells.
            if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
                // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as
                // 0.3.
                xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, QString::number(value.toDouble(), 'g', 15));
            } else {
                // An inline string spares the archive a shared-strings part, and xml:space keeps
                // leading and trailing blanks. Both values go into one arg() call, so a "%1"
                // within a cell's text is not taken for a placeholder.
                xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                           .arg(ref, escaped(value.toString()));
            }
        }
        xml += QStringLiteral("</row>");
    }
    xml += QStringLiteral("</sheetData></worksheet>");
    return xml.toUtf8();
}

void put16(QByteArray& out, quint16 value)
{
    // ZIP stores its numbers with the low byte first, whatever the host's byte order.
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

struct Entry
{
    QByteArray name;
    QByteArray data;
};

QByteArray zip(const QList<Entry>& entries)
{
    constexpr quint16 version = 20;
    // This flag marks entry names as UTF-8.
    constexpr quint16 utf8Names = 0x0800;
    // The date packs years since 1980, month and day: 44 << 9 | 1 << 5 | 1 = 22561, the first of
    // January 2024.
    constexpr quint16 dosDate = (2024 - 1980) << 9 | 1 << 5 | 1;   // a fixed date keeps the file reproducible
    QByteArray out;
    // The central directory repeats each entry's header and must follow all the file data, so it
    // is collected apart and appended at the end.
    QByteArray directory;
    for (const Entry& entry : entries) {
        // Taken before the local header is written, since the directory must point at that header
        // and not at the data.
        const quint32 offset = quint32(out.size());
        const quint32 crc = XlsxWriter::crc32(entry.data);
        const quint32 size = quint32(entry.data.size());
        put32(out, 0x04034b50);
        put16(out, version);
        put16(out, utf8Names);
        put16(out, 0);   // stored
        put16(out, 0);
        put16(out, dosDate);
        put32(out, crc);
        // Compressed and uncompressed size are the same because the data is stored as it is.
        put32(out, size);
        put32(out, size);
        put16(out, quint16(entry.name.size()));
        put16(out, 0);
        out += entry.name;
        out += entry.data;

        put32(directory, 0x02014b50);
        put16(directory, version);
        put16(directory, version);
        put16(directory, utf8Names);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, dosDate);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, quint16(entry.name.size()));
        // Extra field, comment, disk number and attributes are all unused and zero.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += entry.name;
    }
    // Must be read before the directory is appended, as the end record needs the position where it
    // starts.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk and in total, equal in a one-disk archive. The fields are 16 bits wide,
    // which five parts never strain.
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}
} // namespace

quint32 XlsxWriter::crc32(const QByteArray& data)
{
    // Built once, on the first call. Entry i is the remainder after shifting the eight bits of i
    // through the reflected polynomial, so the loop below can take a whole byte per step.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    // Empty data gives 0, as the start value and this final inversion cancel out.
    return crc ^ 0xFFFFFFFFu;
}

QByteArray XlsxWriter::workbook(const QString& sheetName, const QList<Row>& rows)
{
    // Sheet names are at most 31 characters and exclude a few characters.
    QString name = sheetName;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    // Cut after the removal, so dropped characters do not use up the limit, and before the
    // escaping below, so no entity such as &amp; is cut in half. "Q1/Q2" becomes "Q1Q2".
    name = name.left(31);
    if (name.isEmpty()) name = QStringLiteral("Sheet1");
    // The parts refer to each other by path and by rId1, so renaming one means changing its
    // content type and its relationship as well.
    const QList<Entry> entries = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"" + escaped(name) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>").toUtf8()},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml(rows)},
    };
    return zip(entries);
}

} // namespace mwsim
