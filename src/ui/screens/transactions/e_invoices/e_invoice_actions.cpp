/*
 * Builds the menu of an e-invoice from its direction and status, and carries out the chosen entry.
 * Status changes go through a comment form, then a question, then the request and a reload of the
 * row; mail and import open their own sheets, and printing starts directly. The work runs in
 * detached coroutines that may outlast the page, so widgets are held by guarded pointers while the
 * row item is shared and stays alive. Failures of a status change or a mail are shown in an alert.
 */
#include "screens/transactions/e_invoices/e_invoice_actions.h"

#include "keyboard/escape_route.h"
#include "screens/transactions/e_invoices/e_invoice_comment.h"
#include "screens/transactions/e_invoices/e_invoice_import.h"
#include "screens/transactions/e_invoices/e_transaction_item.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/signal_latch.h"
#include "widgets/email_dialog.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_printing.h"

#include <QLabel>
#include <QTimer>

namespace {

QMap<QString, QString> menuEntry(const QString& value, const char* labelKey)
{
    return { { value, translate(QString::fromLatin1(labelKey)) } };
}

QString commentLabelKey(const QString& action)
{
    if (action == QLatin1String("accept"))
        return QStringLiteral("eInvoice_accepted_comment");
    if (action == QLatin1String("reject"))
        return QStringLiteral("eInvoice_rejected_comment");
    if (action == QLatin1String("cancel"))
        return QStringLiteral("eInvoice_cancelled_comment");
    return QStringLiteral("eInvoice_storno_comment");
}

// Called at the moment something is to be opened: the page may have closed since the menu was
// used, and then the row's own context takes its place.
QWidget* whereToOpen(QPointer<QWidget> page, const std::shared_ptr<ETransactionItem>& item)
{
    if (page)
        return page;
    return item->context();
}

} // namespace

ViewerMenuItems EInvoiceActions::getMenuItems(const QString& type, const EInvoice& invoice)
{
    // A missing status becomes an empty text, which matches no list below and so gets the shortest
    // menu.
    const QString status = invoice.status.value_or(QString());
    ViewerMenuItems items;
    if (type == QLatin1String("sales")) {
        // The match is exact, including case. "Paid" offers storno, print and e-mail; a status
        // outside the list offers e-mail and print only.
        static const QStringList reversible { QStringLiteral("New"),     QStringLiteral("Draft"),
                                              QStringLiteral("Sent"),    QStringLiteral("Paid"),
                                              QStringLiteral("OverDue"), QStringLiteral("Sending"),
                                              QStringLiteral("Approved"), QStringLiteral("Rejected") };
        if (reversible.contains(status))
            items << menuEntry(QStringLiteral("storno"), "eInvoice_storno_option")
                  << menuEntry(QStringLiteral("printSystem"), "printSystem")
                  << menuEntry(QStringLiteral("email"), "eInvoice_email");
        else
            items << menuEntry(QStringLiteral("email"), "eInvoice_email")
                  << menuEntry(QStringLiteral("printSystem"), "printSystem");
        return items;
    }
    // Purchase invoices from here on. "Seen" offers accept, reject, print and e-mail; "Rejected"
    // can still be accepted, but has no print entry.
    static const QStringList open { QStringLiteral("New"), QStringLiteral("Seen"), QStringLiteral("Reminded"),
                                    QStringLiteral("ReNotified"), QStringLiteral("Received") };
    if (open.contains(status))
        items << menuEntry(QStringLiteral("accept"), "eInvoice_accept_option")
              << menuEntry(QStringLiteral("reject"), "eInvoice_reject_option")
              << menuEntry(QStringLiteral("printSystem"), "printSystem")
              << menuEntry(QStringLiteral("email"), "eInvoice_email");
    else if (status == QLatin1String("Rejected"))
        items << menuEntry(QStringLiteral("accept"), "eInvoice_accept_option")
              << menuEntry(QStringLiteral("email"), "eInvoice_email");
    else
        items << menuEntry(QStringLiteral("email"), "eInvoice_email")
              << menuEntry(QStringLiteral("printSystem"), "printSystem");
    // A missing flag counts as not imported. Sales invoices have returned above, so import is
    // offered for purchases only.
    if (!invoice.imported.value_or(false))
        items << menuEntry(QStringLiteral("import"), "eInvoice_import_option");
    return items;
}

void EInvoiceActions::onSelected(std::shared_ptr<ETransactionItem> item, const QString& value, const QByteArray& pdf,
                                 QPointer<QWidget> page)
{
    // These values must match those given out by getMenuItems. "cancel" is handled too, though
    // that menu does not offer it; an unknown value ends in the error toast.
    if (value == QLatin1String("email"))
        sendMail(item, page);
    else if (value == QLatin1String("printSystem"))
        startDetached(printSystem(whereToOpen(page, item), pdf), QStringLiteral("print e-invoice"));
    else if (value == QLatin1String("accept") || value == QLatin1String("reject") || value == QLatin1String("storno")
             || value == QLatin1String("cancel"))
        openCommentForm(item, value, page);
    else if (value == QLatin1String("import"))
        importInvoice(item, page);
    else
        showToast(translate(QStringLiteral("error")), ToastOptions().withType(ToastType::error));
}

EInvoiceComment* EInvoiceActions::openCommentForm(std::shared_ptr<ETransactionItem> item, const QString& action,
                                                  QPointer<QWidget> page)
{
    // The form's callback needs the form, which does not exist until its constructor returns. The
    // shared pointer is therefore created empty, captured, and filled right after.
    auto formRef = std::make_shared<QPointer<EInvoiceComment>>();
    auto* form = new EInvoiceComment(translate(commentLabelKey(action)), action, [item, formRef, action](const QString& comment) {
        startDetached(changeStatus(item, *formRef, comment, action), QStringLiteral("e-invoice status"));
    });
    *formRef = form;
    QObject::connect(form, &EInvoiceComment::closeRequested, form, [formRef] {
        if (*formRef)
            closeEnclosingRoute(*formRef);
    });
    // The sheet runs detached, so the form can be focused and returned to the caller at once.
    startDetached(myModal(whereToOpen(page, item), form), QStringLiteral("e-invoice comment form"));
    form->setFocus();
    return form;
}

// Parameters are taken by value, because the coroutine goes on after its caller has returned.
QCoro::Task<void> EInvoiceActions::changeStatus(std::shared_ptr<ETransactionItem> item, QPointer<EInvoiceComment> form,
                                                QString comment, QString action)
{
    // The question belongs over the form, so the form's own navigator comes first and the root is
    // the fallback. With neither, nothing is changed.
    QPointer<Navigator> navigator = form ? Navigator::of(form) : Navigator::root();
    if (!navigator)
        navigator = Navigator::root();
    if (!navigator)
        co_return;
    enum class Answer { none, confirm, back };
    // Shared with the button callbacks, which the dialog may still hold after this coroutine has
    // ended.
    auto answer = std::make_shared<Answer>(Answer::none);
    auto latch = std::make_shared<SignalLatch>();
    YesNoOptions options;
    // The action completes the translation key: "accept" gives "eInvoice_accept", with the invoice
    // number filled in for "p".
    options.text = translate(QStringLiteral("eInvoice_") + action, { { QStringLiteral("p"), item->invoice().invoiceNumber } });
    // The question stays up while the change runs; its buttons work once.
    options.keepOpen = true;
    options.onConfirm = [answer, latch] {
        *answer = Answer::confirm;
        latch->release();
    };
    options.onBack = [answer, latch] {
        *answer = Answer::back;
        latch->release();
    };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("statusChangeQuestion"));
    // Escape takes the question away as a tap beside it does, and the comment form stays with
    // what was typed; its back button is what closes both.
    escape_route::onEscape(dialog, [] { return false; });
    // The number comes from the e-invoice system: shown as it is, never as markup.
    if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("yesNoText")))
        text->setTextFormat(Qt::PlainText);
    QPointer<YesNoDialog> dialogRef(dialog);
    // Taking the question away destroys the dialog without a button press. This wakes the
    // coroutine all the same, with the answer still at none; otherwise it would wait forever.
    QObject::connect(dialog, &QObject::destroyed, latch.get(), &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await latch->wait();

    // Back gives up the whole action, so the form closes too.
    if (*answer == Answer::back) {
        if (form)
            closeEnclosingRoute(form);
        co_return;
    }
    if (*answer != Answer::confirm)
        co_return; // tapped away before answering: the form stays for another try

    // The text is kept for later because co_await is not allowed inside a catch block; the alert
    // has to wait until after it.
    QString failure;
    bool changed = false;
    try {
        // Storno and cancel belong to sales invoices, accept and reject to purchase invoices, and
        // each side has its own request.
        if (action == QLatin1String("storno") || action == QLatin1String("cancel"))
            co_await PosMwUtils::changeSalesInvoiceStatus(item->id(), action, comment);
        else
            co_await PosMwUtils::changePurchaseInvoiceStatus(item->id(), action, comment);
        changed = true;
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // Once the alert is dismissed only the question goes. The form keeps the comment, so the user
    // can send it again.
    if (!changed) {
        co_await showAlertDialog(failure, AlertOptions().inContext(form ? static_cast<QWidget*>(form) : item->context()));
        if (dialogRef && navigator)
            navigator->removeOverlay(dialogRef);
        co_return;
    }
    const bool reloaded = co_await item->getTransactionDetails(true);
    // After a failed reload the question stays, its buttons used, until tapped away.
    if (reloaded && dialogRef) {
        if (Navigator* own = Navigator::of(dialogRef))
            own->removeOverlay(dialogRef);
        if (form)
            closeEnclosingRoute(form);
    }
}

// Holds its own copy of the PDF bytes until printing has finished, whatever becomes of the
// caller's array.
QCoro::Task<void> EInvoiceActions::printSystem(QPointer<QWidget> context, QByteArray pdf)
{
    co_await printPdf(context, pdf);
}

void EInvoiceActions::sendMail(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page)
{
    EmailDialogOptions dialogOptions;
    // The item is captured as a shared pointer, so the row's data is still there when the address
    // is sent.
    dialogOptions.onSend = [item, page](QString address, std::optional<QString>) {
        startDetached(sendMailTo(item, page, address), QStringLiteral("e-mail e-invoice"));
    };
    dialogOptions.rememberAddress = true;
    auto* dialog = new EmailDialog(std::move(dialogOptions));
    QPointer<EmailDialog> dialogRef(dialog);
    QObject::connect(dialog, &EmailDialog::closeRequested, dialog, [dialogRef] {
        if (dialogRef)
            closeEnclosingRoute(dialogRef);
    });
    ModalOptions options;
    options.asModalOnLarge = true;
    startDetached(myModal(whereToOpen(page, item), dialog, options), QStringLiteral("e-invoice e-mail sheet"));
    dialog->setFocus();
}

QCoro::Task<void> EInvoiceActions::sendMailTo(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page, QString address)
{
    // Same pattern as in changeStatus: note the failure in the catch block, show it after.
    QString failure;
    bool sent = false;
    try {
        co_await PosMwUtils::emailEInvoice(item->id(), item->type(), address);
        sent = true;
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // The place is looked up only now, since the page may have closed while the mail was being
    // sent. Success is not announced here.
    if (!sent)
        co_await showAlertDialog(failure, AlertOptions().inContext(whereToOpen(page, item)));
}

void EInvoiceActions::importInvoice(std::shared_ptr<ETransactionItem> item, QPointer<QWidget> page)
{
    auto* view = new EInvoiceImport(item->id(), [item] {
        // The imported flag and the menu follow the row's reload.
        QPointer<ETransactions> list = item->list();
        if (!list)
            return;
        // The list is the timer's context object: if it is destroyed during the delay, the reload
        // is dropped.
        QTimer::singleShot(kReloadAfterImportMs, list, [item] {
            // The row is passed as a parameter and not captured, so that it lives in the
            // coroutine's frame after the lambda is gone.
            startDetached([](std::shared_ptr<ETransactionItem> row) -> QCoro::Task<void> {
                co_await row->getTransactionDetails(true);
            }(item),
                          QStringLiteral("reload imported e-invoice"));
        });
    });
    // Loading the dry run and showing the sheet are started separately; neither waits for the
    // other to finish.
    startDetached(view->getData(), QStringLiteral("import dry run"));
    startDetached(myModal(whereToOpen(page, item), view), QStringLiteral("e-invoice import sheet"));
}
