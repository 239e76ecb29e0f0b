#pragma once

#include <QPointer>
#include <QWidget>

class EInvoiceButton;
class InvoiceTable;
class InvoiceTop;
class InvoiceTopInfo;
class PaymentInfo;
class PaymentShortcuts;
class PrintPanel;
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

    // Print or e-mail, as the print panel shows it (the preference "prefPrintEnabled").
    bool printEnabled() const;

    // F10: the print road, as a long press of print starts it; nothing while a road runs.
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
    PrintPanel* printPanel() const { return m_printPanel; }
    EInvoiceButton* eInvoiceButton() const { return m_eInvoiceButton; }
    QPushButton* billTypeButton() const { return m_billTypeButton; }

    // The window is narrower than the "MOBILE" breakpoint.
    bool isNarrow() const;
    static constexpr double kMobileWidth = 635;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void getPrefs();
    void refresh();
    // The F10 mark of the state service, taken up and printed while this view is shown.
    void takePrintKey();
    // The foot row: print, the e-invoice button and the "billType" button.
    QWidget* buildFootRow();
    void sizeFootRow();
    // Closes the page on a narrow window after the bill was emptied (never an embedded panel).
    void closeIfEmptyOnNarrow();

    bool m_embedded;
    InvoiceTop* m_top;
    InvoiceTopInfo* m_info;
    InvoiceTable* m_table;
    QFrame* m_divider;
    PaymentInfo* m_paymentInfo;
    PaymentShortcuts* m_shortcuts;
    QWidget* m_footRow = nullptr;
    QHBoxLayout* m_footLayout = nullptr;
    PrintPanel* m_printPanel = nullptr;
    EInvoiceButton* m_eInvoiceButton = nullptr;
    QPushButton* m_billTypeButton = nullptr;
};
