#pragma once

#include "models/e_invoice/vat_exemption_reason.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class SelectField;
class SettingsTapRow;
class ToggleSwitch;

// The default VAT category and exemption reason that new articles take for e-invoicing: one switch
// per category in the fixed order, of which at most one is on; under it, when the middleware offers
// reasons for that category, a pick list of the reasons. Every choice is stored at once; once a
// category is chosen one stays on.
class EInvoiceTaxList : public QWidget {
    Q_OBJECT
public:
    explicit EInvoiceTaxList(QWidget* parent = nullptr);

    // "S", "AE10", "AE20", "Z", "E", "R", "O", "OE", "SS", "N".
    static const QStringList& categories();

    QString category() const { return m_category; }
    std::optional<QString> reason() const { return m_reason; }
    const QList<VatExemptionReason>& reasons() const { return m_reasons; }
    SettingsTapRow* row(const QString& code) const;
    ToggleSwitch* switchOf(const QString& code) const;
    SelectField* reasonField(const QString& code) const;

    // What a tap on a row's switch asks for.
    void setCategory(const QString& code, bool on);
    void chooseReason(const QString& key);

Q_SIGNALS:
    // The reasons of the stored category have been read (either way) and drawn.
    void reasonsRead();

private:
    QCoro::Task<void> readReasons(QString code);
    void redraw();

    struct Row {
        QString code;
        SettingsTapRow* row;
        ToggleSwitch* toggle;
        SelectField* reasons;
    };
    QList<Row> m_rows;
    QString m_category;
    std::optional<QString> m_reason;
    QList<VatExemptionReason> m_reasons;
    int m_readCount = 0;
};
