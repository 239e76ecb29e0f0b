#pragma once

#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"
#include "screens/catalogue/clients/client_form_rules.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class ActionButtons;
class BuyerIdRow;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class SettingsField;
class TextController;

// The form that creates, edits and deletes one client of the middleware: name, buyer
// identification (type and number), budget-user flag, registration number, address, e-mail,
// phone and the read-only external identifier. The company-register search fills it from a hit.
//
// `isNewClient` makes the save create a record whatever `client` holds. Without it a given client
// is written under the stored client that its buyer identification names (exactly one, exactly
// that identification), else under its own uuid, else as a new record.
//
// With `onSaved` the form lives in a sheet: the saved client goes to it and the sheet closes.
// Otherwise it closes through the route service.
class ClientForm : public QWidget {
    Q_OBJECT
public:
    using OnSaved = std::function<void(const Client&)>;

    explicit ClientForm(std::optional<Client> client = std::nullopt, bool isNewClient = false, OnSaved onSaved = {},
                        QWidget* parent = nullptr);

    // How long OK waits before it saves.
    static constexpr int kSaveDelayMs = 300;

    enum class Field { name, identificationNumber, street, city, email, phone, externalId };
    SettingsField* field(Field field) const;
    QLineEdit* lineEdit(Field field) const;
    BuyerIdRow* buyerIdRow() const { return m_buyerId; }
    QCheckBox* budgetBox() const { return m_cir; }
    QPushButton* okButton() const;
    // "delete" when the form received a client, else "cancel".
    QPushButton* secondButton() const;
    bool isBusy() const { return m_saving || m_deleting; }

    // The inputs as the save reads them.
    client_form::Input input() const;

    // Fills the inputs from a register hit (e-mail, phone and external identifier stay).
    void fillFromCompany(const CompanySearch& company);
    // Opens the company-register search in a sheet; a picked hit fills the form.
    void openCompanySearch();

    // OK: waits kSaveDelayMs, checks and saves. Does nothing while a save or deletion runs.
    QCoro::Task<void> save();
    // The second button with a client: asks, then deletes.
    void askDelete();
    QCoro::Task<void> deleteClient();

Q_SIGNALS:
    // A save or deletion ended, whatever its outcome (tests).
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsField* addField(Field field, const QString& key, const QString& icon, int keyboard,
                            std::function<std::optional<QString>(const QString&)> check = {});
    QCoro::Task<std::optional<std::pair<QString, bool>>> identity();
    bool validateAll();
    // The controls in screen order, as Tab goes through them.
    QList<QWidget*> tabOrder() const;
    void setBusy(bool saving, bool deleting);
    void closeForm();

    std::optional<Client> m_client;
    bool m_isNewClient;
    OnSaved m_onSaved;
    bool m_saving = false;
    bool m_deleting = false;

    QMap<Field, TextController*> m_controllers;
    QMap<Field, SettingsField*> m_fields;
    BuyerIdRow* m_buyerId = nullptr;
    QCheckBox* m_cir = nullptr;
    ActionButtons* m_buttons = nullptr;
};
