#pragma once

#include "screens/transactions/e_invoices/e_invoice_filter.h"
#include "utils/json.h"

#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class CheckboxList;
class QToolButton;
class TextController;

// The search form of the e-invoice tabs: date range, amounts, the other party's name, tax and
// registration number, and the statuses to include. It opens with the screen's filter (or every
// status ticked and empty fields) and hands its values to the screen, which loads the list with
// them. It sends nothing itself.
class EInvoiceSearch : public QWidget {
    Q_OBJECT
public:
    using OnSearch = std::function<void(const Json& values)>;

    EInvoiceSearch(std::optional<Json> filter, QString type, OnSearch onSearch, QWidget* parent = nullptr);

    Json values() const;
    void submit();

    const QString& type() const { return m_type; }
    TextController* dateController() const { return m_date; }
    TextController* amountFromController() const { return m_amountFrom; }
    TextController* amountToController() const { return m_amountTo; }
    TextController* nameController() const { return m_name; }
    TextController* taxIdController() const { return m_taxId; }
    TextController* registrationIdController() const { return m_registrationId; }
    CheckboxList* statusList() const { return m_statusList; }
    const QList<CheckboxEntry>& statuses() const { return m_statuses; }
    ActionButtons* buttons() const { return m_buttons; }

Q_SIGNALS:
    void closeRequested();

private:
    void setRefDocNrInvoice();

    std::optional<Json> m_filter;
    QString m_type;
    OnSearch m_onSearch;
    TextController* m_date;
    TextController* m_amountFrom;
    TextController* m_amountTo;
    TextController* m_name;
    TextController* m_taxId;
    TextController* m_registrationId;
    QList<CheckboxEntry> m_statuses;
    CheckboxList* m_statusList;
    QToolButton* m_statusTitle;
    ActionButtons* m_buttons;
};
