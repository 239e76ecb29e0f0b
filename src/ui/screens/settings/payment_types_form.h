#pragma once

#include "models/invoice/payment_type.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class ToggleSwitch;

// Which payment types the payment dialog offers ("allowedPaymentTypes", replacing the middleware's
// list of the same name for this terminal), the default one ("defaultPaymentType", Cash when
// absent), and whether cash is typed by banknotes ("denominationsPaymentInput"). A row shows for
// each type the middleware accepts (all seven while "persistPaymentTypes" widens the list). The
// default type's active box is locked: the default is always allowed.
class PaymentTypesForm : public QWidget {
    Q_OBJECT
public:
    explicit PaymentTypesForm(QWidget* parent = nullptr);

    struct Row {
        PaymentType type;
        QCheckBox* active;
        QCheckBox* isDefault;
        QLabel* label;
    };
    const QList<Row>& rows() const { return m_rows; }
    const Row* row(PaymentType type) const;
    ToggleSwitch* denominations() const { return m_denominations; }
    QList<int> allowed() const { return m_allowed; }
    int defaultType() const { return m_default; }

    void refresh();

protected:
    void changeEvent(class QEvent* event) override;

private:
    void setActive(int code, bool on);
    void setDefault(int code);
    void storeAllowed();

    QList<int> m_allowed;
    int m_default = 1;
    bool m_denominationsOn = false;
    QList<Row> m_rows;
    QList<QLabel*> m_texts; // the two headers and the two notes
    QLabel* m_denominationsLabel;
    ToggleSwitch* m_denominations;
};
