#include "screens/invoice/print_road_seams.h"

#include "screens/invoice/advance_payment_dialog.h"
#include "screens/invoice/card_terminal.h"
#include "screens/invoice/instant_payment.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "widgets/placeholder_page.h"

#include <memory>

namespace {

// A sheet with the name of the dialog that is not built yet; it never goes on with the road.
QCoro::Task<void> placeholderSheet(QPointer<QWidget> context, QString name)
{
    auto* page = new PlaceholderPage(name, QString());
    page->setObjectName(QStringLiteral("placeholder_") + name);
    co_await myModal(context, page);
}

// The advance split; the road goes on only after a confirmed split, once the sheet has closed.
QCoro::Task<void> advanceSplit(QPointer<QWidget> context, PrintRoadSeams::Proceed proceed)
{
    auto confirmed = std::make_shared<bool>(false);
    auto* dialog = new AdvancePaymentDialog([confirmed] { *confirmed = true; });
    // Always a sheet: the road waits for it to close.
    ModalOptions options;
    options.asModalOnLarge = true;
    co_await myModal(context, dialog, options);
    if (*confirmed)
        co_await proceed();
}

PrintRoadSeams defaults()
{
    PrintRoadSeams seams;
    seams.advancePayment = advanceSplit;
    seams.chooseInstantPayment = InstantPayment::chooseMethod;
    seams.instantPayment = InstantPayment::pay;
    seams.cardTerminal = CardTerminal::showProgress;
    seams.emailDialog = [](QPointer<QWidget> context, PrintRoadSeams::Send) {
        return placeholderSheet(context, QStringLiteral("EmailDialog"));
    };
    return seams;
}

} // namespace

PrintRoadSeams& PrintRoadSeams::instance()
{
    static PrintRoadSeams seams = defaults();
    return seams;
}

void PrintRoadSeams::restoreDefaults()
{
    instance() = defaults();
}
