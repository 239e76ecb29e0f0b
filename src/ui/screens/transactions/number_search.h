#pragma once

#include "screens/transactions/receipt_search.h"
#include "utils/json.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ActionButtons;
class CheckboxList;
class DateDropdownItem;
class MainInput;
class QComboBox;
class QLineEdit;
class TextController;

// The receipt search form. It opens with the prefix of the last receipt's number in the number and
// reference fields and the values of `filter` (the screen's last search); OK checks that each
// type list has a tick, asks to be closed (except on the wide layout) and hands the values on.
class NumberSearch : public QWidget {
    Q_OBJECT
public:
    using OnSearch = std::function<void(const receipt_search::SearchForm&)>;

    NumberSearch(std::optional<Json> filter, OnSearch onSearch, QWidget* parent = nullptr);

    // Reads the last receipt for the prefix; the form is ready when it completes.
    QCoro::Task<void> load();

    receipt_search::SearchForm values() const;
    void submit();

    TextController* numberController() const { return m_number; }
    QLineEdit* numberEdit() const { return m_numberEdit; }
    TextController* dateController() const { return m_date; }
    TextController* amountFromController() const { return m_amountFrom; }
    TextController* amountToController() const { return m_amountTo; }
    TextController* referenceController() const { return m_reference; }
    TextController* buyerNumberController() const { return m_buyerNumber; }
    QComboBox* buyerCode() const { return m_buyerCode; }
    ActionButtons* buttons() const { return m_buttons; }
    QList<CheckboxList*> checkLists() const { return m_lists; }
    const QList<CheckboxEntry>& entries(int section) const { return m_entries[section]; }

Q_SIGNALS:
    void loaded();
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildChecks();
    // Tab reads the form as it is drawn: the fields, the buyer's code before its number, the
    // sections (made once the answer comes), then the buttons.
    void orderTabStops();

    std::optional<Json> m_filter;
    OnSearch m_onSearch;
    TextController* m_number;
    QLineEdit* m_numberEdit;
    TextController* m_date;
    TextController* m_amountFrom;
    TextController* m_amountTo;
    TextController* m_reference;
    TextController* m_buyerNumber;
    QComboBox* m_buyerCode;
    QWidget* m_buyerEdit = nullptr;
    QList<QWidget*> m_fieldStops;
    ActionButtons* m_buttons;
    QWidget* m_checks;
    QList<CheckboxList*> m_lists;
    QList<CheckboxEntry> m_entries[3];
};
