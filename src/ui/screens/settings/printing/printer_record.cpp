/*
 * Converts between a stored printer record in JSON and the texts that a form edits. fromRecord()
 * fills a PrinterForm, using defaults for missing or null entries; the setters keep the layout
 * consistent with name and type; toRecord() parses the texts back and refuses if a required page
 * measure is bad. The table in numberFields() drives both directions, so a number field added
 * there is read and written without further code here.
 */
#include "screens/settings/printing/printer_record.h"

#include "services/translator.h"

#include <cmath>

namespace printer_record {

const QStringList& ids()
{
    static const QStringList list { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5") };
    return list;
}

const QList<NumberField>& numberFields()
{
    // Record key and label key can differ, as with "qrCodeSize" and "receiptQrCodeSize". The order
    // also decides which invalid key toRecord() reports first. "printerDpi" is a page value but a
    // whole number, so an empty one is sent as null and does not block the save.
    static const QList<NumberField> fields {
        { "receiptWidth", "receiptWidth", Kind::text, false },
        { "receiptFontSizeNormal", "receiptFontSizeNormal", Kind::integer, false },
        { "receiptFontSizeLarge", "receiptFontSizeLarge", Kind::integer, false },
        { "qrCodeSize", "receiptQrCodeSize", Kind::integer, false },
        { "receiptFeedLinesBegin", "receiptFeedLinesBegin", Kind::integer, false },
        { "receiptFeedLinesEnd", "receiptFeedLinesEnd", Kind::integer, false },
        { "receiptSplitMaxHeight", "receiptSplitMaxHeight", Kind::integer, false },
        { "receiptsDelay", "receiptsDelay", Kind::integer, false },
        { "usbPrinterWriteBatchSizeKb", "usbWriteBatchSizeKb", Kind::integer, false },
        { "usbPrinterWriteTimeoutMs", "usbWriteTimeoutMs", Kind::integer, false },
        { "usbPrinterReadTimeoutMs", "usbReadTimeoutMs", Kind::integer, false },
        { "paperWidth", "receiptPaperWidth", Kind::decimal, true },
        { "paperHeight", "receiptPaperHeight", Kind::decimal, true },
        { "paperMargin", "receiptPaperMargin", Kind::decimal, true },
        { "printerDpi", "receiptPrinterDpi", Kind::integer, true },
    };
    return fields;
}

// Each level is checked to be an object before it is searched, so a malformed entry is treated
// like a missing one. The caller gets a copy, not a view into the settings.
Json recordOf(const Json& settings, const QString& id)
{
    if (!settings.is_object())
        return Json::object();
    const auto printers = settings.find("printerSettings");
    if (printers == settings.end() || !printers->is_object())
        return Json::object();
    const auto record = printers->find(id.toStdString());
    if (record == printers->end() || !record->is_object())
        return Json::object();
    return *record;
}

QString textForm(const Json& value)
{
    if (value.is_null())
        return QString();
    return json::valueText(value);
}

QString idLabel(const Json& settings, const QString& id)
{
    const Json record = recordOf(settings, id);
    const auto name = record.find("printerName");
    const QString shown = name == record.end() || name->is_null() ? QStringLiteral("-") : textForm(*name);
    return translate(QStringLiteral("printer")) + QLatin1Char(' ') + id + QStringLiteral(" (") + shown
        + QLatin1Char(')');
}

namespace {

// A stored null counts as missing and gives the fallback.
QString textOr(const Json& record, const char* key, const QString& fallback)
{
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? fallback : textForm(*it);
}

Json wholeNumber(const QString& text)
{
    bool ok = false;
    // " 24 " gives 24, while an empty text, "2.5" or a number beyond 64 bits fails to parse and
    // becomes null.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? Json(value) : Json();
}

std::optional<double> decimalNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

PrinterForm PrinterForm::fromRecord(const QString& id, const Json& record, bool cloud)
{
    PrinterForm form;
    form.id = id;
    form.cloud = cloud;
    // Each number key gets an entry, with empty text where the record has no value.
    for (const NumberField& field : numberFields())
        form.numbers.insert(QString::fromLatin1(field.key), textOr(record, field.key, QString()));
    form.name = textOr(record, "printerName", QString());
    form.type = textOr(record, "printerType", QStringLiteral("EscPos"));
    form.layout = textOr(record, "receiptLayout", QStringLiteral("Slip"));
    form.cut = textOr(record, "receiptCutPaper", QStringLiteral("None"));
    form.drawer = textOr(record, "receiptOpenCashDrawer", QStringLiteral("None"));
    const auto status = record.find("escPosPrinterCheckStatus");
    // Only a JSON true switches the check on; a missing entry, a null or the text "true" all read
    // as off. The type is tested before the value is fetched.
    form.checkStatus = status != record.end() && status->is_boolean() && status->get<bool>();
    return form;
}

void PrinterForm::setName(const QString& value)
{
    // Assigned first, because printsPages() depends on the name. In the cloud variant, going from
    // "PDF" to "USB" with type "EscPos" turns "Invoice" into "Slip"; with type "System" the layout
    // stays.
    name = value;
    if (!printsPages())
        layout = QStringLiteral("Slip");
}

void PrinterForm::setType(const QString& value)
{
    type = value;
    // Other types leave the layout as it is.
    if (type == QLatin1String("EscPos") || type == QLatin1String("Cpcl"))
        layout = QStringLiteral("Slip");
}

void PrinterForm::setLayout(const QString& value)
{
    layout = printsPages() ? value : QStringLiteral("Slip");
}

void PrinterForm::applyPreset(int paperMm)
{
    // Any value other than 58 selects the 80 mm numbers.
    const bool narrow = paperMm == 58;
    numbers[QStringLiteral("receiptWidth")] = narrow ? QStringLiteral("384") : QStringLiteral("576");
    numbers[QStringLiteral("receiptFontSizeNormal")] = narrow ? QStringLiteral("19") : QStringLiteral("24");
    numbers[QStringLiteral("receiptFontSizeLarge")] = narrow ? QStringLiteral("24") : QStringLiteral("30");
}

// Goes through the whole table before giving up, so the list names each bad measure: a "System"
// printer with width "80", an empty height and margin "x" yields "paperHeight" and "paperMargin".
// Keys are appended without clearing the list, so pass an empty one.
std::optional<Json> PrinterForm::toRecord(QStringList* invalid) const
{
    Json record = Json::object();
    bool complete = true;
    for (const NumberField& field : numberFields()) {
        const QString key = QString::fromLatin1(field.key);
        const QString text = numbers.value(key);
        // Page values of a printer that does not print pages are left out of the record
        // altogether, not sent as null.
        if (field.page && !printsPages())
            continue;
        switch (field.kind) {
        case Kind::text: record[field.key] = text.trimmed(); break;
        case Kind::integer: record[field.key] = wholeNumber(text); break;
        case Kind::decimal:
            if (const auto value = decimalNumber(text)) {
                record[field.key] = *value;
            } else {
                complete = false;
                if (invalid)
                    invalid->append(key);
            }
            break;
        }
    }
    if (!complete)
        return std::nullopt;
    record["printerName"] = name;
    record["printerType"] = type;
    record["receiptLayout"] = layout;
    record["receiptCutPaper"] = cut;
    record["receiptOpenCashDrawer"] = drawer;
    record["escPosPrinterCheckStatus"] = checkStatus;
    return record;
}

} // namespace printer_record
