#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace mwsim {

// A one-sheet spreadsheet (.xlsx) written by libxlsxwriter. Numbers become number cells,
// everything else text cells.
class SpreadsheetFile
{
public:
    using Row = QList<QVariant>;
    // The file's bytes; empty when the library could not write it.
    static QByteArray workbook(const QString& sheetName, const QList<Row>& rows);
};

} // namespace mwsim
