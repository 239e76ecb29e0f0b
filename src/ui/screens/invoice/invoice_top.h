#pragma once

#include <QString>
#include <QWidget>

class DetailsMenu;
class QComboBox;
class QToolButton;

// `InvoiceTop`: the header row of the current invoice: the invoice-type and transaction-type
// choices, the clear button and the details menu (in e-invoice mode the bill discount button).
class InvoiceTop : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTop(QWidget* parent = nullptr);

    // Sets every part from the state service, in place.
    void refresh();

    // An invoice type by name ("Normal" ... "Advance"), or "eInvoice".
    static void selectType(const QString& value);
    // Asks whether to clear the invoice; clears it on confirmation.
    void askClear();

    QComboBox* invoiceTypeBox() const { return m_invoiceType; }
    QComboBox* transactionTypeBox() const { return m_transactionType; }
    QToolButton* clearButton() const { return m_clear; }
    DetailsMenu* detailsMenu() const { return m_details; }
    QToolButton* discountButton() const { return m_discount; }

Q_SIGNALS:
    // The cashier confirmed the clear question and the invoice is now empty.
    void cleared();

private:
    QComboBox* m_invoiceType;
    QComboBox* m_transactionType;
    QToolButton* m_clear;
    DetailsMenu* m_details;
    QToolButton* m_discount;
};
