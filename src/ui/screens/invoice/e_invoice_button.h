#pragma once

#include <QPushButton>

// `EInvoiceButton`: in e-invoice mode it takes the print button's place. With lines on the invoice
// it opens the e-invoice dialog; on an empty invoice it says so.
class EInvoiceButton : public QPushButton {
    Q_OBJECT
public:
    explicit EInvoiceButton(QWidget* parent = nullptr);

    void press();
};
