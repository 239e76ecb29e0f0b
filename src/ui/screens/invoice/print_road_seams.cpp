#include "screens/invoice/print_road_seams.h"

#include "screens/invoice/advance_payment_dialog.h"
#include "screens/invoice/card_terminal.h"
#include "screens/invoice/email_road_sheet.h"
#include "screens/invoice/instant_payment.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"

#include <memory>

namespace {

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
    seams.emailDialog = openEmailSheetForRoad;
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
