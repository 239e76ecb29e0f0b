#pragma once

#include "models/catalogue/company_search.h"

#include <QCoroTask>
#include <QMap>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButtons;
class CompaniesListModel;
class ProgressRing;
class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;
class SettingsField;
class TextController;

// The company-register search: five criteria (name, tax number, registration number, budget
// number, bank account), "find", and the hits. It searches once as it opens and on every "find";
// only the latest answer shows. A tap on a hit hands it to `onSelected` with the result list as
// context (the caller closes the search if it wants to). With `showAddClient` each hit has an add
// button that opens the client form for it first and hands the hit over once the client is saved.
class CompaniesSearch : public QWidget {
    Q_OBJECT
public:
    using OnSelected = std::function<void(const CompanySearch& company, QWidget* context)>;

    CompaniesSearch(OnSelected onSelected, bool showAddClient, QWidget* parent = nullptr);

    enum class Field { name, taxId, registrationId, budgetId, bankAccount };
    SettingsField* field(Field field) const;
    QPushButton* findButton() const;
    QPushButton* cancelButton() const;
    CompaniesListModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLabel* errorLabel() const { return m_error; }
    bool isSearching() const { return m_running > 0; }
    // Which part of the results area shows.
    enum class Results { progress, error, gap, rows };
    Results results() const;

    // The request the inputs make: trimmed texts, empty ones as none; no address or city.
    CompanySearch request() const;
    // "find".
    QCoro::Task<void> search();
    // The cancel button: empties the inputs, keeps the results.
    void clearInputs();
    // The add button of a row: the client form for the hit, in a sheet.
    void addClient(int row);
    void select(int row);

Q_SIGNALS:
    // A search answered (or failed) and the results area shows it.
    void searchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsField* addField(Field field, const QString& key, const QString& icon, bool numeric);
    void showResults(Results results);
    void clicked(const QModelIndex& index);

    OnSelected m_onSelected;
    bool m_showAddClient;
    QMap<Field, TextController*> m_controllers;
    QMap<Field, SettingsField*> m_fields;
    ActionButtons* m_buttons;
    CompaniesListModel* m_model;
    QListView* m_list;
    ProgressRing* m_progress;
    QLabel* m_error;
    QWidget* m_gap;
    QStackedLayout* m_results;
    QPoint m_lastRelease;
    quint64 m_generation = 0;
    int m_running = 0;
};
