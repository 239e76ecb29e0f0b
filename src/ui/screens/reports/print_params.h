#pragma once

#include "screens/reports/report_requests.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The date-range form of a report: "dd.MM.yyyy" or two such dates joined by "-". Confirm with an
// empty or unreadable range does nothing.
// The transactions report adds its invoice types and an e-mail address, and confirms either by
// saving to a file (any e-mail text) or by sending to a valid address.
class PrintParams : public QWidget {
    Q_OBJECT
public:
    explicit PrintParams(QString title, bool isTransactions = false, QWidget* parent = nullptr);

    QLineEdit* rangeField() const { return m_range; }
    QPushButton* confirmButton() const { return m_confirm; }
    QLineEdit* emailField() const { return m_email; }
    QPushButton* sendButton() const { return m_send; }
    QList<QCheckBox*> invoiceTypeBoxes() const { return m_types; }
    QLabel* emailError() const { return m_emailError; }

Q_SIGNALS:
    // `email` is none when saving to a file.
    void confirmed(const report_requests::Parameters& parameters);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm(bool send);

    QLineEdit* m_range;
    QPushButton* m_confirm;
    QLineEdit* m_email = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_emailError = nullptr;
    QList<QCheckBox*> m_types;
};
