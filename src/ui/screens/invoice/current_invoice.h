#pragma once

#include "widgets/primitives/loading_widget.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class EInvoiceButton;
class InvoiceTable;
class InvoiceTop;
class InvoiceTopInfo;
class PaymentInfo;
class PaymentShortcuts;
class QFrame;
class QHBoxLayout;
class QPushButton;

// `CurrentInvoice`: the panel in which the cashier reviews and finishes the bill: the header with
// the type choices, the info lines, the lines, the payment summary, the payment shortcuts and the
// foot row with print (or, in e-invoice mode, the e-invoice button). It keeps no invoice data: it
// reads the state service and updates its parts in place on every change.
//
// `embedded`: a column of a home layout; otherwise a page in the modal sheet, which closes itself
// on a narrow window once the bill is empty.
class CurrentInvoice : public QWidget {
    Q_OBJECT
public:
    explicit CurrentInvoice(bool embedded, QWidget* parent = nullptr);

    bool embedded() const { return m_embedded; }

    // The print panel's state.
    bool printEnabled = true;
    bool progressDialogShown = false;
    LoadingOverlay loadingOverlay() { return LoadingOverlay(this); }

    // Print (F10 runs the same): the fiscalisation of the current invoice.
    void printPressed();
    // The payment dialog (Others, "billType"); nothing for a pro-forma invoice.
    void openPaymentDialog();
    // Opens the line edit dialog for the line at `row` of the table.
    void openLine(int row);
    void deleteLine(int row);

    InvoiceTop* top() const { return m_top; }
    InvoiceTopInfo* topInfo() const { return m_info; }
    InvoiceTable* table() const { return m_table; }
    PaymentInfo* paymentInfo() const { return m_paymentInfo; }
    PaymentShortcuts* shortcuts() const { return m_shortcuts; }
    QWidget* footRow() const { return m_footRow; }
    QPushButton* printButton() const { return m_printButton; }
    EInvoiceButton* eInvoiceButton() const { return m_eInvoiceButton; }
    QPushButton* billTypeButton() const { return m_billTypeButton; }

    // The window is narrower than the "MOBILE" breakpoint.
    bool isNarrow() const;
    static constexpr double kMobileWidth = 635;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void getPrefs();
    void refresh();
    // The foot row: print, the e-invoice button and the "billType" button.
    QWidget* buildFootRow();
    void sizeFootRow();
    // Closes the page on a narrow window after the bill was emptied (never an embedded panel).
    void closeIfEmptyOnNarrow();
    QCoro::Task<void> runPrint();

    bool m_embedded;
    bool m_printing = false;
    InvoiceTop* m_top;
    InvoiceTopInfo* m_info;
    InvoiceTable* m_table;
    QFrame* m_divider;
    PaymentInfo* m_paymentInfo;
    PaymentShortcuts* m_shortcuts;
    QWidget* m_footRow = nullptr;
    QHBoxLayout* m_footLayout = nullptr;
    QPushButton* m_printButton = nullptr;
    EInvoiceButton* m_eInvoiceButton = nullptr;
    QPushButton* m_billTypeButton = nullptr;
};
