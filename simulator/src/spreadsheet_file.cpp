#include "spreadsheet_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace mwsim {

namespace {
// A sheet name has at most 31 characters and none of []:*?/\ .
QString sheetNameOf(QString name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    name.removeIf([](QChar c) { return forbidden.contains(c) || c.unicode() < 0x20; });
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// XML 1.0 allows no control characters other than tab, line feed and carriage return.
QByteArray cellText(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'); });
    return text.toUtf8();
}

bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
           || type == QMetaType::ULongLong;
}
} // namespace

QByteArray SpreadsheetFile::workbook(const QString& sheetName, const QList<Row>& rows)
{
    // The library writes to a file only; it lives in a folder of its own for the moment it takes.
    QTemporaryDir folder;
    if (!folder.isValid()) return {};
    const QString path = folder.filePath(QStringLiteral("report.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book) return {};
    const QByteArray name = sheetNameOf(sheetName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    bool written = sheet != nullptr;
    for (int r = 0; written && r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant& value = rows.at(r).at(c);
            lxw_error error = LXW_NO_ERROR;
            if (isNumber(value)) {
                error = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), nullptr);
            } else {
                const QByteArray text = cellText(value.toString());
                error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
            }
            if (error != LXW_NO_ERROR) written = false;
        }
    }
    // Closing writes the file and frees the workbook, also after a failed cell.
    if (workbook_close(book) != LXW_NO_ERROR || !written) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace mwsim
