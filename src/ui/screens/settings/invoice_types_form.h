#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;

// Which invoice types and transaction types the cashier may pick ("allowedInvoiceTypes",
// "allowedTransactionTypes": lists of fiscal codes as texts; all allowed while absent). Neither
// list is ever stored empty: unticking the last box keeps Normal (or Sale).
class InvoiceTypesForm : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTypesForm(QWidget* parent = nullptr);

    // Boxes in the order Normal, Proforma, Copy, Training, Advance, then Sale, Refund.
    QList<QCheckBox*> boxes() const { return m_boxes; }
    void refresh();

    // `current` with `code` added or removed; `fallback` alone when nothing is left. As texts,
    // ascending.
    static QStringList changedList(QList<int> current, int code, bool on, int fallback);

protected:
    void changeEvent(class QEvent* event) override;

private:
    QList<QCheckBox*> m_boxes;
    QList<QLabel*> m_texts; // the header and the note
};
