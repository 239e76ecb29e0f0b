#pragma once

#include "models/auth/cashier.h"

#include <QCoroTask>
#include <QWidget>

class QLineEdit;
class QPushButton;
class TextController;

// The cashier form: name, PIN and its confirmation, "confirm" and "delete". It edits its own copy
// of the record; with `ownRecord` (the logged-in cashier's change-PIN form) the typed name also goes
// into the logged-in cashier at once, and the saved PIN after a successful save. Adding, updating
// and deleting wait for the middleware: a refusal shows a toast and keeps the form open. A PIN that
// another cashier holds is refused, as PIN-only login could not tell them apart. Only
// administrators get "delete". The typed PINs live only as long as the form and are never logged.
class CashiersForm : public QWidget {
    Q_OBJECT
public:
    CashiersForm(const QString& title, Cashier cashier, bool ownRecord = false, QWidget* parent = nullptr);

    const Cashier& record() const { return m_record; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QLineEdit* pinEdit() const { return m_pinEdit; }
    QLineEdit* confirmEdit() const { return m_confirmEdit; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }

    // The PIN length the middleware asks for ("pinLength", 4 when absent).
    static int pinLength();
    // The PIN a cashier added from the list starts with: the installation's "NEW_CASHIER_PIN", four
    // digits, "9362" when it is absent or not four digits.
    static QString newCashierPin();

    void confirm();
    void askDelete();

Q_SIGNALS:
    // The middleware took the change; the form closes itself right after.
    void saved();

private:
    QCoro::Task<void> save();
    QCoro::Task<void> remove();
    void close();
    void setBusy(bool busy);

    Cashier m_record;
    bool m_ownRecord;
    bool m_busy = false;
    TextController* m_name;
    TextController* m_pin;
    TextController* m_confirm;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_pinEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
};
