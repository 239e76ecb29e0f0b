#pragma once

// A sale ready to print against the simulator: printing switched on, a cashier, two lines and a
// cash payment, as the invoice view leaves the state service when print is pressed.

#include "services/print_invoice_flow.h"
#include "support/state_sim_fixture.h"
#include "utils/bill_utils.h"

inline Item saleLine(const QString& name, double quantity, double unitPrice, const QString& label = QStringLiteral("Ђ"))
{
    Item item;
    item.name = name;
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.labels = { label };
    item.totalAmount = quantity * unitPrice;
    return item;
}

inline void cashSale(StateSimFixture& f)
{
    DataService& ds = f.ds();
    f.prefs().set(pref::prefPrintEnabled, true);
    ds.invoice = DataServiceState::freshInvoice();
    ds.invoice.cashier = QStringLiteral("Ana");
    ds.invoice.items = { saleLine(QStringLiteral("Bread"), 2, 65.0), saleLine(QStringLiteral("Cola"), 1, 119.99) };
    ds.invoice.payment = { Payment { .amount = 249.99, .paymentType = PaymentType::Cash } };
}

inline int press(StateSimFixture& f, bool share = false)
{
    Q_UNUSED(f);
    return StateSimFixture::await(bill_utils::printInvoice(share));
}

// The body of the one invoice submission the simulator received.
inline Json submittedBody(StateSimFixture& f)
{
    const auto posts = f.requests(QStringLiteral("invoices"), QStringLiteral("POST"));
    return posts.isEmpty() ? Json() : StateSimFixture::bodyOf(posts.last());
}
