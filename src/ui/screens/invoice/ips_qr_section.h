#pragma once

#include "utils/ips_qr_rules.h"

#include <QWidget>

class MainInput;
class QCheckBox;
class TextController;

// The IPS QR payment data of a Proforma sale in the invoice details: payment code, payment purpose
// (or the fiscal receipt number as the purpose, the check box) and the payment reference, model and
// number. It only edits its fields; the details dialog checks and writes them on confirm.
class IpsQrSection : public QWidget {
    Q_OBJECT
public:
    IpsQrSection(const ips_qr_rules::InvoiceFields& fields, bool readOnly, QWidget* parent = nullptr);

    ips_qr_rules::InvoiceFields fields() const;

    TextController* paymentCode() const { return m_code; }
    TextController* paymentPurpose() const { return m_purpose; }
    TextController* referenceModel() const { return m_model; }
    TextController* referenceNumber() const { return m_number; }
    QCheckBox* purposeIsFiscal() const { return m_fiscal; }
    MainInput* purposeInput() const { return m_purposeInput; }
    // The focus stops of the section in order, for the dialog's tab chain.
    QList<QWidget*> focusStops() const;

private:
    TextController* m_code;
    TextController* m_purpose;
    TextController* m_model;
    TextController* m_number;
    QCheckBox* m_fiscal = nullptr;
    MainInput* m_codeInput = nullptr;
    MainInput* m_purposeInput = nullptr;
    MainInput* m_modelInput = nullptr;
    MainInput* m_numberInput = nullptr;
};
