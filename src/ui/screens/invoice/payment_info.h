#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// `PaymentInfo`: the payment summary under the table: one line per payment on the left; on the
// right the total (with the bill discount when every line carries it), what is paid and the
// change, the change in the error colour when the change control would refuse it.
class PaymentInfo : public QWidget {
    Q_OBJECT
public:
    explicit PaymentInfo(QWidget* parent = nullptr);

    void refresh();

    QStringList paymentLines() const;
    QLabel* totalLabel() const { return m_total; }
    QLabel* paidLabel() const { return m_paid; }
    QLabel* restLabel() const { return m_rest; }

private:
    struct PaymentRow {
        QWidget* row;
        QLabel* icon;
        QLabel* text;
    };
    PaymentRow& rowAt(int index);

    QWidget* m_payments;
    QVBoxLayout* m_paymentsLayout;
    QList<PaymentRow> m_rows;
    QLabel* m_total;
    QLabel* m_paid;
    QLabel* m_rest;
};
