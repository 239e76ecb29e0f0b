#pragma once

#include "layouts/client_pickers.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QTabWidget;

// The buyer picker of the invoice dialogs: two tabs, the client list in select mode and the
// company-register search. Picking a client (or saving a new one from the list) runs `onClient`,
// picking a company runs `onCompany`; either closes the picker.
class BuyerPicker : public QWidget {
    Q_OBJECT
public:
    BuyerPicker(ClientPickers::ClientCallback onClient, ClientPickers::CompanyCallback onCompany,
                QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

    // Opens the picker in the modal sheet over `context`; completes when the sheet has closed.
    static QCoro::Task<void> open(QPointer<QWidget> context, ClientPickers::ClientCallback onClient,
                                  ClientPickers::CompanyCallback onCompany);

private:
    void close();

    QTabWidget* m_tabs;
};
