#pragma once

// What the client suites share on top of the catalogue fixture: opening the client screens,
// reaching the sheets and dialogs they open, the toast that shows, and the stored clients.

#include "catalogue_fixture.h"

#include "layouts/secondary_pane.h"

#include "screens/catalogue/clients/client_edit.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "screens/catalogue/clients/clients_list.h"
#include "screens/catalogue/clients/clients_list_model.h"
#include "screens/catalogue/clients/companies_list_model.h"
#include "screens/catalogue/clients/clients_screen.h"
#include "screens/catalogue/clients/companies_search.h"
#include "utils/toast_presenter.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"
#include "widgets/toast_bar.h"
#include "widgets/viewers/page_closer.h"

#include <QListView>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <stdexcept>

class ClientsFixture : public CatalogueFixture {
public:
    // Opens the route "clients" and waits for its first answer.
    Clients* openClients()
    {
        navigator()->pushNamed(QStringLiteral("clients"));
        auto* screen = qobject_cast<Clients*>(navigator()->currentPage());
        if (screen && !screen->list()->model()->rowCount()) {
            QSignalSpy done(screen->list(), &ClientsList::searchFinished);
            done.wait(15000);
        }
        return screen;
    }

    // Opens the route "clientsForm" for `client`.
    ClientForm* openForm(const std::optional<Client>& client, bool isNewClient, const QString& title = QStringLiteral("edit"))
    {
        if (!navigator()->pushNamed(QStringLiteral("clientsForm"), client_route::formArguments(title, client, isNewClient)))
            return nullptr;
        auto* edit = qobject_cast<ClientEdit*>(navigator()->currentPage());
        return edit ? edit->form() : nullptr;
    }

    // The wide layout with the settings menu chosen, as when the catalogue is reached from the
    // settings: the forms open in the secondary pane, shown here by a page holding one.
    QWidget* useWidePane()
    {
        AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
        route.setIsLarge(true);
        route.setSelectedMenu(4);
        auto* host = new QWidget;
        auto* pane = new SecondaryPane(host);
        (new QVBoxLayout(host))->addWidget(pane);
        QObject::connect(&route, &AdaptiveLayoutRoute::changed, pane, &SecondaryPane::refresh);
        navigator()->push(host);
        return host;
    }

    // The content of the topmost sheet of the given kind, or nullptr.
    template <class T>
    T* sheetContent()
    {
        const QList<QWidget*> overlays = navigator()->overlays();
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if (auto* sheet = qobject_cast<ModalSheet*>(*it)) {
                if (auto* content = qobject_cast<T*>(sheet->content()))
                    return content;
            }
        }
        return nullptr;
    }
    int sheetCount()
    {
        int count = 0;
        for (QWidget* overlay : navigator()->overlays())
            count += qobject_cast<ModalSheet*>(overlay) ? 1 : 0;
        return count;
    }
    YesNoDialog* yesNo()
    {
        for (QWidget* overlay : navigator()->overlays()) {
            if (auto* dialog = qobject_cast<YesNoDialog*>(overlay))
                return dialog;
        }
        return nullptr;
    }
    QString currentToast()
    {
        ToastPresenter* presenter = ToastPresenter::find(navigator());
        return presenter && presenter->currentBar() ? presenter->currentBar()->message() : QString();
    }

    // The stored client named `name`.
    Client storedClient(const QString& name)
    {
        for (const Client& c : await(PosMwUtils::searchClients(SearchRequest {})))
            if (c.clientName == name)
                return c;
        throw std::runtime_error("no such client");
    }
    QList<Client> storedClients() { return await(PosMwUtils::searchClients(SearchRequest {})); }

    // The requests that wrote clients: POST "clients" and "clients/<uuid>", not the searches.
    QList<mwsim::JournalEntry> clientWrites()
    {
        QList<mwsim::JournalEntry> out;
        for (const mwsim::JournalEntry& entry : sim().journal()) {
            if (entry.method == QStringLiteral("POST") && entry.path.contains(QStringLiteral("clients"))
                && !entry.path.contains(QStringLiteral("search")))
                out << entry;
        }
        return out;
    }
};
