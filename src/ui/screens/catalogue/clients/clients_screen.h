#pragma once

#include "models/catalogue/company_search.h"

#include <QWidget>

class ClientsList;
class ViewerAppBar;
class QToolButton;

// The screen of the route "clients": the client list under an app bar with the company-register
// search and the help button. A company picked in the search opens the new-client form for it.
class Clients : public QWidget {
    Q_OBJECT
public:
    explicit Clients(QWidget* parent = nullptr);

    ViewerAppBar* appBar() const { return m_bar; }
    ClientsList* list() const { return m_list; }
    QToolButton* companySearchButton() const { return m_companySearch; }

    // Opens the company-register search in a sheet over the whole window.
    void openCompanySearch();
    // Closes the search that `context` lies in and opens the new-client form for `company`.
    static void onCompanySelected(const CompanySearch& company, QWidget* context);

private:
    ViewerAppBar* m_bar;
    ClientsList* m_list;
    QToolButton* m_companySearch;
};
