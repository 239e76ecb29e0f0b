#pragma once

#include "widgets/primitives/yesno_dialog.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ActionButtons;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The ways a receipt can leave the terminal other than on paper. The print button's menu offers
// `email`.
enum class SendOptions { email, share };

// The message under an e-mail field: none when `text`, as typed, is an address; otherwise the
// translation of "errorEmailFormat".
std::optional<QString> validateEmail(const QString& text);

struct EmailDialogOptions {
    // Called after the confirmation and the dialog's close step, with the address as typed and
    // the chosen format (none when no formats are offered).
    std::function<void(QString address, std::optional<QString> format)> onSend;
    // Prefill the address from "lastSendEmailAdr" and store the confirmed one there.
    bool rememberAddress = false;
    // The confirmation question's translation key ("confirmEmail" when none); it gets the address
    // as "p".
    std::optional<QString> confirmText;
    // Offered file formats; the choice starts at "lastSendEmailFormat" when it is one of them.
    std::optional<QStringList> formats;
};

// Asks for an e-mail address (and a file format when formats are offered), with a client search
// beside the field. OK (or Enter in the field) checks the address and asks for confirmation;
// confirmed, the dialog stores the remembered values, asks its opener to close it and hands
// address and format to `onSend`. Cancel empties the field; Escape asks to be closed. The dialog
// sends nothing itself.
class EmailDialog : public QWidget {
    Q_OBJECT
public:
    explicit EmailDialog(EmailDialogOptions options, QWidget* parent = nullptr);
    // Only the address is wanted, nothing remembered.
    explicit EmailDialog(std::function<void(const QString&)> onSend, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QLabel* errorLabel() const { return m_error; }
    ActionButtons* buttons() const { return m_buttons; }
    QToolButton* clientsButton() const { return m_clients; }
    QComboBox* formatBox() const { return m_format; } // none without formats
    std::optional<QString> selectedFormat() const;
    // The question on its way, while it shows.
    YesNoDialog* confirmation() const { return m_confirmation; }

    // OK: the check, then the confirmation.
    void submit();
    // Cancel: the field emptied; the dialog stays.
    void cleanForm();
    // The client list in select mode in a sheet: the chosen client's address fills the field.
    QCoro::Task<void> chooseClient();

Q_SIGNALS:
    // `sent`: after a confirmed send (onSend follows at once); otherwise Escape.
    void closeRequested(bool sent);

private:
    void confirmed(const QString& address);

    EmailDialogOptions m_options;
    QLineEdit* m_field;
    QLabel* m_error;
    QToolButton* m_clients;
    QComboBox* m_format = nullptr;
    ActionButtons* m_buttons;
    QPointer<YesNoDialog> m_confirmation;
};
