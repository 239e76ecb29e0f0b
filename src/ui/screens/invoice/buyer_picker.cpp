/*
 * Lets the cashier pick a buyer from two tabs, the client list and the company search, and hands
 * the pick to the caller's callback. open puts a new picker into a modal sheet and waits for it;
 * the constructor wraps both callbacks so that a pick first runs the caller's code and then closes
 * the sheet.
 */
#include "screens/invoice/buyer_picker.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/scale.h"
#include "widgets/viewers/page_closer.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

BuyerPicker::BuyerPicker(ClientPickers::ClientCallback onClient, ClientPickers::CompanyCallback onCompany,
                         QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("BuyerPicker"));
    m_tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
    // The callbacks run before the picker goes, so a caller may read what was picked at once;
    // the close is queued because the list that called us is still on the stack.
    auto pickedClient = [this, onClient = std::move(onClient)](const Client& client) {
        // Either callback may be left empty; the pick then only closes the picker.
        if (onClient)
            onClient(client);
        close();
    };
    auto pickedCompany = [this, onCompany = std::move(onCompany)](const CompanySearch& company) {
        if (onCompany)
            onCompany(company);
        close();
    };
    const ClientPickers::Factories& f = ClientPickers::factories();
    m_tabs->setObjectName(QStringLiteral("buyerPickerTabs"));
    // The same handler serves both callbacks of the list, so whichever of them reports a client
    // closes the picker.
    m_tabs->addTab(f.clientsList(pickedClient, pickedClient), translate(QStringLiteral("clients")));
    m_tabs->addTab(f.companiesSearch(pickedCompany, true), translate(QStringLiteral("companies")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, Scale::px(8), 0, 0);
    column->addWidget(m_tabs);
    setMinimumHeight(Scale::px(420));

    escape_route::onEscape(this, [this] {
        close();
        return true;
    });
}

void BuyerPicker::close()
{
    // The timer is bound to the picker: if that is deleted before the event loop turns, the close
    // is dropped.
    QTimer::singleShot(0, this, [this] { closeEnclosingRoute(this); });
}

QCoro::Task<void> BuyerPicker::open(QPointer<QWidget> context, ClientPickers::ClientCallback onClient,
                                    ClientPickers::CompanyCallback onCompany)
{
    ModalOptions options;
    options.asModalOnLarge = true;
    co_await myModal(context, new BuyerPicker(std::move(onClient), std::move(onCompany)), std::move(options));
}
