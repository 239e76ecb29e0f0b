#pragma once

#include "screens/reports/report_requests.h"

#include <QList>
#include <QWidget>

class DateDropdownItem;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TextController;

// The date-range form of a report: "dd.MM.yyyy" or two such dates joined by "-", today at first,
// with the shell's preset ranges. Confirm with an empty or unreadable range does nothing.
// The transactions report adds an e-mail address and its invoice types ("Normal" and "Advance"
// ticked at first), and confirms either by sending to a valid address or by saving to a file
// (any e-mail text). The e-mail text is remembered either way.
class PrintParams : public QWidget {
    Q_OBJECT
public:
    explicit PrintParams(QString title, bool isTransactions = false, QWidget* parent = nullptr);

    DateDropdownItem* dateItem() const { return m_dateItem; }
    QLineEdit* rangeField() const;
    // "confirm", or "saveToFile" on the transactions form.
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

    TextController* m_date;
    DateDropdownItem* m_dateItem;
    QPushButton* m_confirm = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_emailError = nullptr;
    QList<QCheckBox*> m_types;
};
