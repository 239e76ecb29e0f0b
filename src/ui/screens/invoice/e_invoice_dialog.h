#pragma once

#include "models/e_invoice/unit_measures.h"
#include "models/lpfr/tax_rate.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <array>
#include <optional>

class ActionButtons;
class AddAttachments;
class EInvoiceDateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class SettingsField;
class TextController;
struct Client;
struct CompanySearch;
struct EInvoice;

// `EInvoiceDialog`: the bill being built as a sales e-invoice. The form fills itself from the
// prepared e-invoice (DataService::eInvoice), takes the number between the stored prefix and
// suffix, the dates, the tax point, the buyer (typed, or picked from the clients or the company
// register), references, the CIR flag and attachments. OK checks the form, stores the prepared
// e-invoice, asks for confirmation and sends it; a sent e-invoice clears the bill and closes the
// dialog, a refused one keeps everything for another try. Enter moves to the next field (on the
// last one it confirms), Escape closes the sheet.
class EInvoiceDialog : public QWidget {
    Q_OBJECT
public:
    enum Field {
        Number,
        DeliveryDate,
        DueDate,
        Name,
        TaxId,
        RegistrationId,
        Street,
        City,
        Email,
        Phone,
        Note,
        BuyerReference,
        OrderNumber,
        ContractNumber,
        FieldCount
    };

    explicit EInvoiceDialog(QWidget* parent = nullptr);

    TextController* controller(Field field) const { return m_controllers[field]; }
    SettingsField* field(Field field) const { return m_fields[field]; }
    QCheckBox* cirBox() const { return m_cir; }
    QComboBox* taxPointBox() const { return m_taxPoint; }
    QLabel* prefixLabel() const { return m_prefixLabel; }
    QLabel* suffixLabel() const { return m_suffixLabel; }
    QLabel* lastNumberLabel() const { return m_lastNumber; }
    QToolButton* buyerButton() const { return m_buyerButton; }
    AddAttachments* attachmentPicker() const { return m_attachmentPicker; }
    ActionButtons* actionButtons() const { return m_actions; }
    YesNoDialog* confirmation() const { return m_confirmation; }
    // The unit list and the last e-invoice have been asked for (either may have failed).
    bool isLoaded() const { return m_loaded; }

    // OK: the checks, the prepared e-invoice, the confirmation.
    void setData();
    // Cancel: every text field emptied; CIR, tax point and attachments stay.
    void cleanForm();
    void selectClient(const Client& client);
    void selectCompany(const CompanySearch& company);

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> send();
    bool validateForm();
    void closeSheet();
    void closeSheetBeneath();
    void toast(const QString& text);
    QString numberWithAffixes() const;

    std::array<TextController*, FieldCount> m_controllers {};
    std::array<SettingsField*, FieldCount> m_fields {};
    QString m_prefix;
    QString m_suffix;
    QLabel* m_prefixLabel = nullptr;
    QLabel* m_suffixLabel = nullptr;
    QLabel* m_lastNumber = nullptr;
    QComboBox* m_taxPoint = nullptr;
    QCheckBox* m_cir = nullptr;
    QToolButton* m_buyerButton = nullptr;
    AddAttachments* m_attachmentPicker = nullptr;
    ActionButtons* m_actions = nullptr;
    QPointer<YesNoDialog> m_confirmation;
    QStringList m_attachments;
    std::optional<QList<UnitMeasures>> m_units;
    std::optional<QList<TaxRate>> m_taxRates;
    bool m_loaded = false;
};
