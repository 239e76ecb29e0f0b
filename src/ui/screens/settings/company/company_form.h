#pragma once

#include "models/catalogue/company_search.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ActionButtons;
class QLineEdit;
class QToolButton;
class SettingsField;
class TextController;

// The data of the company that runs the terminal, as the middleware puts it on the supplier side
// of e-invoices. Each field starts from the stored company data; where that is empty, from the
// fiscal certificate, and the registration number from the company register searched by the
// certificate's tax number. A register search fills the form too. OK checks the fields and sends
// the eight keys; only when the middleware took them do they go into the settings map and the form
// close; a refusal is reported and keeps the form open.
class CompanyForm : public QWidget {
    Q_OBJECT
public:
    enum Field { name, taxId, registrationId, address, city, email, phone, bankAccount, fieldCount };

    explicit CompanyForm(QWidget* parent = nullptr);

    // Opens the form in the modal sheet over `from` (a page of the secondary pane on the wide layout).
    static void open(QWidget* from);
    // Registers the route "companyForm" (the form as a page) and the settings form "companyForm"
    // (the titled form for a sheet or a pane page), so that other areas open it by name.
    static void install();

    QLineEdit* edit(Field field) const { return m_edits.at(field); }
    SettingsField* field(Field field) const { return m_fields.at(field); }
    QToolButton* searchButton() const { return m_search; }
    ActionButtons* buttons() const { return m_buttons; }

    // The checks of the fields, run on save: a message, or none when the text passes.
    static std::optional<QString> checkRequired(const QString& text, const QString& labelKey);
    static std::optional<QString> checkRegistrationId(const QString& text);
    static std::optional<QString> checkEmail(const QString& text);

    // Fills name, tax number, registration number, street and city from a register hit.
    void fillFrom(const CompanySearch& hit);
    void save();

Q_SIGNALS:
    void loaded();
    void saveFinished();

private:
    QCoro::Task<void> getDb();
    QCoro::Task<void> addCompany();
    void openSearch();
    void close();

    QList<TextController*> m_texts;
    QList<QLineEdit*> m_edits;
    QList<SettingsField*> m_fields;
    QToolButton* m_search = nullptr;
    ActionButtons* m_buttons = nullptr;
};
