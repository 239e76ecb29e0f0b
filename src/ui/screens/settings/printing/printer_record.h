#pragma once

#include "utils/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The printer record that the middleware keeps under "printerSettings", one per printer id "1" to
// "5", and the printer set-up form's working copy of it. No widgets here: the form shows and edits
// a PrinterForm, and sends what toRecord() builds.
namespace printer_record {

// The printer ids, in order.
const QStringList& ids();

// How a number field's text goes into the record.
enum class Kind {
    text, // the trimmed text, as a JSON text
    integer, // a whole number, null when empty or not a whole number
    decimal, // a decimal number; sent only for a printer of pages, and required then
};

struct NumberField {
    const char* key; // in the record
    const char* labelKey; // label and hint of the form's field
    Kind kind;
    bool page; // a page measure: sent only for a printer of pages
};

// The fifteen number fields in the order of the record.
const QList<NumberField>& numberFields();

// The record of `id` in the settings map; an empty object when the map, the key or the entry is
// missing.
Json recordOf(const Json& settings, const QString& id);

// The text a field shows for a stored value: empty for none, a number as written ("576", "80.0").
QString textForm(const Json& value);

// "Printer 2 (POS-80)": the translation of "printer", the id and the name stored in that id's
// record, "-" when there is none.
QString idLabel(const Json& settings, const QString& id);

// What the form holds for one printer id while the cashier edits it.
struct PrinterForm {
    QString id = QStringLiteral("1");
    QHash<QString, QString> numbers; // record key -> field text
    QString name;
    QString type = QStringLiteral("EscPos");
    QString layout = QStringLiteral("Slip");
    QString cut = QStringLiteral("None");
    QString drawer = QStringLiteral("None");
    bool checkStatus = false;
    bool cloud = false; // the cloud variant, where "PDF" is a page printer

    static PrinterForm fromRecord(const QString& id, const Json& record, bool cloud = false);

    bool isEscPos() const { return type == QLatin1String("EscPos"); }
    bool isSystem() const { return type == QLatin1String("System"); }
    bool isCloudPdf() const { return cloud && name == QLatin1String("PDF"); }
    bool isCloudUsb() const { return cloud && name == QLatin1String("USB"); }
    // A printer of pages: a system printer, or the cloud variant's PDF printer. Only these keep the
    // "Invoice" layout and store page measures.
    bool printsPages() const { return isSystem() || isCloudPdf(); }

    // A new printer; leaving the cloud PDF printer takes the layout back to "Slip".
    void setName(const QString& value);
    // A new type: "EscPos" and "Cpcl" print slips only, so the layout goes back to "Slip".
    void setType(const QString& value);
    // A new layout; only a printer of pages keeps "Invoice".
    void setLayout(const QString& value);
    // The 58 mm and 80 mm presets of width and font sizes; other fields stay.
    void applyPreset(int paperMm);

    // The record to send, in the order of the record's keys. None when a printer of pages has a
    // page measure that is empty or not a finite decimal number: its record key goes into `invalid`.
    std::optional<Json> toRecord(QStringList* invalid = nullptr) const;
};

} // namespace printer_record
