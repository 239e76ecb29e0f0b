#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace mwsim {

// Writes a one-sheet spreadsheet in the Office Open XML form (.xlsx): a ZIP archive (stored, not
// compressed) of the few XML parts a spreadsheet program needs. Numbers become number cells,
// everything else text cells.
class XlsxWriter
{
public:
    using Row = QList<QVariant>;
    static QByteArray workbook(const QString& sheetName, const QList<Row>& rows);
    // The standard CRC-32 of ZIP archives.
    static quint32 crc32(const QByteArray& data);
};

} // namespace mwsim
