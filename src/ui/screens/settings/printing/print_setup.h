#pragma once

#include "screens/settings/printing/printer_record.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>

class SettingsChoice;
class QLineEdit;
class QPushButton;
class SettingsField;
class SettingsTapRow;
class TextController;
class ToggleSwitch;

// The printer set-up: the terminal's print switch ("prefPrintEnabled", written at once) and the
// printer record of one printer id, edited here and sent whole on OK. While the switch is off the
// record is locked (dropdowns refuse a choice, fields are read-only) and OK only closes. The
// presets and the status switch stay usable. In the cloud variant the form edits printer "1" and
// chooses between the "PDF" and "USB" printers.
class PrintSetup : public QWidget {
    Q_OBJECT
public:
    explicit PrintSetup(QWidget* parent = nullptr);

    const printer_record::PrinterForm& state() const { return m_state; }
    bool printOn() const { return m_printOn; }
    bool saving() const { return m_saving; }

    // The rows, by name: "usePrinter", "printerId", "printer", "usbPrinter", "printerType",
    // "selectReceiptLayout", "predefinedSettings", "receiptFields", "receiptCutPaper",
    // "receiptOpenCashDrawer", "receiptsDelay", "escPosFields", "pageFields",
    // "checkPrinterStatus", "actions".
    QWidget* row(const QString& name) const { return m_rows.value(name); }
    QStringList shownRows() const;
    SettingsChoice* choice(const QString& name) const { return m_choices.value(name); }
    // The number field of a record key ("receiptWidth", "paperWidth", ...).
    QLineEdit* field(const QString& recordKey) const;
    SettingsField* settingsField(const QString& recordKey) const { return m_fields.value(recordKey); }
    ToggleSwitch* printSwitch() const { return m_printSwitch; }
    ToggleSwitch* statusSwitch() const { return m_statusSwitch; }
    QPushButton* presetButton(int paperMm) const { return paperMm == 58 ? m_preset58 : m_preset80; }
    SettingsTapRow* usbRow() const { return m_usbRow; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // OK: sends the record while the switch is on, else closes.
    void ok();
    void cancel();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

Q_SIGNALS:
    // The save has ended and the form closes.
    void finished();

private:
    void buildRows();
    void addRow(const QString& name, QWidget* widget);
    SettingsField* addNumberField(QWidget* group, const printer_record::NumberField& field);
    void getData();
    void redraw();
    void setPrintOn(bool on);
    void choose(const QString& name, const QString& value);
    QCoro::Task<void> setData();
    QCoro::Task<void> selectUsbPrinter();
    void close();

    printer_record::PrinterForm m_state;
    bool m_printOn = false;
    bool m_saving = false;
    bool m_cloud = false;
    QString m_usbPrinterName;

    QHash<QString, QWidget*> m_rows;
    QStringList m_rowOrder;
    QHash<QString, SettingsChoice*> m_choices;
    QHash<QString, SettingsField*> m_fields;
    QHash<QString, TextController*> m_texts;
    ToggleSwitch* m_printSwitch = nullptr;
    ToggleSwitch* m_statusSwitch = nullptr;
    class QLabel* m_printIcon = nullptr;
    SettingsTapRow* m_usbRow = nullptr;
    QPushButton* m_preset58 = nullptr;
    QPushButton* m_preset80 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
