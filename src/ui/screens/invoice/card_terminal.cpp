/*
 * Puts up the dialog that covers a running card payment and carries the cashier's cancel to the
 * terminal. showProgress fills a PaymentProgress spec with the dialog factory, the cancel question
 * and the cancel action, and PaymentProgress starts with it on the print road.
 */
#include "screens/invoice/card_terminal.h"

#include "screens/invoice/payment_progress.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcCard, "esir.print.card")
} // namespace

void CardTerminal::showProgress(PrintRoad& road)
{
    PaymentProgress::Spec spec;
    spec.makeDialog = &CardTerminal::progressDialog;
    spec.cancelQuestion = translate(QStringLiteral("cardCancelConfirm"));
    // The callback cannot await, so the cancel runs detached; a cancel that was not taken shows
    // only in the log.
    spec.cancelPayment = [] { startDetached(cancelOnTerminal(), QStringLiteral("the card terminal's cancel")); };
    spec.dialogName = QStringLiteral("cardProgressDialog");
    spec.confirmationName = QStringLiteral("cardCancelConfirmDialog");
    PaymentProgress::start(road, std::move(spec));
}

YesNoDialog* CardTerminal::progressDialog(std::function<void()> askCancel)
{
    YesNoOptions options;
    options.header = PaymentProgress::spinner(40, 20);
    options.text = translate(QStringLiteral("cardLoader"));
    options.confirmText = translate(QStringLiteral("cardLoaderCancel"));
    options.confirmIcon = QStringLiteral("close");
    // The confirm button stands for the cancel here: pressing it runs askCancel, not the cancel
    // itself.
    options.onConfirm = std::move(askCancel);
    options.hideBack = true;
    auto* dialog = new YesNoDialog(options);
    PaymentProgress::useTitleLargeText(dialog);
    return dialog;
}

QCoro::Task<void> CardTerminal::cancelOnTerminal()
{
    // The fiscalisation's answer tells how the payment ended; this answer only says whether the
    // terminal heard the cancel.
    if (!co_await PosMwUtils::cancelInvoice())
        qCWarning(lcCard) << "the card terminal did not take the cancel";
}
