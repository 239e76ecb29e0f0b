#pragma once

#include <QWidget>

class ActionButtons;
class MainInput;
class QLabel;
class TextController;
class ToggleSwitch;

// `IpsQRSettings`: whether proforma sale invoices carry the NBS IPS QR code, and the payee of that
// code: the bank account (18 digits, MOD 97 checked), the payee's name and the default payment
// code. The switch is stored the moment it changes; the payee only by an OK that passes every
// check (the account expanded to its 18 digits). Cancel closes without saving the payee.
class IpsQRSettings : public QWidget {
    Q_OBJECT
public:
    explicit IpsQRSettings(QWidget* parent = nullptr);

    ToggleSwitch* enableSwitch() const { return m_switch; }
    TextController* account() const { return m_account; }
    TextController* businessName() const { return m_name; }
    TextController* paymentCode() const { return m_code; }
    MainInput* accountInput() const { return m_accountInput; }
    MainInput* nameInput() const { return m_nameInput; }
    MainInput* codeInput() const { return m_codeInput; }
    ActionButtons* actionButtons() const { return m_actions; }

    // OK: the checks while the switch is on, then the preferences are written and the form closes.
    void setData();
    // What leaving the account field does: a short number is written out to 18 digits.
    void onFocusChangeAccountNumber();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void getData();
    void setEnabledState(bool on);
    // The input that the check's message `errorKey` is about.
    MainInput* payeeInputOf(const QString& errorKey) const;
    void close();

    bool m_on = false;
    TextController* m_account;
    TextController* m_name;
    TextController* m_code;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_switchIcon = nullptr;
    MainInput* m_accountInput = nullptr;
    MainInput* m_nameInput = nullptr;
    MainInput* m_codeInput = nullptr;
    ActionButtons* m_actions = nullptr;
};
