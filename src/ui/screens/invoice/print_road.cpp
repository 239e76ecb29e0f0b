/*
 * Takes one invoice from the button press to what follows its result, as a chain of coroutines. A
 * print goes through _printPressed(), _printInvoice() with its checks, _printInvoiceFinal() for
 * the payments and _printInvoiceFinal2() for payment, fiscalisation and aftermath; an e-mail joins
 * at _printInvoice() once its address is stored in the invoice. The road is a child of its panel
 * and may be deleted during a co_await, so code that goes on to use members checks a QPointer
 * first. m_running admits one road at a time, and m_progress is shared so that the dialog can be
 * closed even after the road is gone.
 */
#include "screens/invoice/print_road.h"

#include "adaptive_scaffold/breakpoints.h"
#include "screens/invoice/payment_dialog.h"
#include "services/data_service.h"
#include "services/print_invoice_flow.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "widgets/primitives/loading_hold.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_printing.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcRoad, "esir.print.road")

// Sets the running flag for one road and clears it, and reports the end, however the road ends.
class RunningGuard {
public:
    explicit RunningGuard(PrintRoad* road, bool& flag, std::optional<int>& lastResult)
        : m_road(road)
        , m_flag(&flag)
        , m_lastResult(&lastResult)
    {
        *m_flag = true;
        // A road that stops early, say on an empty invoice, then reports no result instead of the
        // previous road's.
        m_lastResult->reset();
    }
    ~RunningGuard()
    {
        // The two raw pointers lead into the road, so they may be followed only while it exists.
        if (!m_road)
            return;
        *m_flag = false;
        // The flag is down before the signal goes out, so a slot may start the next road.
        Q_EMIT m_road->finished(*m_lastResult);
    }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    QPointer<PrintRoad> m_road;
    bool* m_flag;
    std::optional<int>* m_lastResult;
};

// Prefers the application's root navigator over the panel's own. May return null, which callers
// must check.
Navigator* rootOr(QWidget* panel)
{
    if (Navigator* root = Navigator::root())
        return root;
    return panel ? Navigator::of(panel) : nullptr;
}

// `confirmText`: the button's label; the dialog's default ("confirm") when none. `dismissible`
// false: Escape does not close it, only its button does.
void showErrorDialog(QWidget* panel, const QString& text,
    std::optional<QString> confirmText = translate(QStringLiteral("ok")), bool dismissible = true)
{
    Navigator* navigator = rootOr(panel);
    // Tested before the dialog is created, so there is no ownerless dialog to clean up.
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = text;
    options.confirmText = std::move(confirmText);
    options.hideBack = true;
    options.dismissible = dismissible;
    auto* dialog = new YesNoDialog(options);
    dialog->setObjectName(QStringLiteral("printResultDialog"));
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
}

} // namespace

// May be called repeatedly: showProgressDialog(), the end of the print step and the destructor all
// do.
void PrintRoad::Progress::close()
{
    // Lowered even without a dialog, since the card terminal step raises the flag before it has
    // one.
    shown = false;
    if (!dialog)
        return;
    // The navigator removes the dialog if it holds it as an overlay; otherwise it is deleted
    // directly.
    if (Navigator* navigator = Navigator::of(dialog); navigator && navigator->removeOverlay(dialog))
        return;
    delete dialog.data();
}

PrintRoad::PrintRoad(QWidget* panel)
    : QObject(panel)
    , m_panel(panel)
{
}

PrintRoad::~PrintRoad()
{
    // A road cut short with its panel: nothing of it may stay over the screen.
    m_progress->close();
}

// A press during a running road is dropped, not queued. QCoro tasks start at once, so the guard in
// runPress() has raised m_running before a second press can arrive.
void PrintRoad::press(bool printEnabled)
{
    if (m_running)
        return;
    startDetached(runPress(printEnabled), QStringLiteral("the print road"));
}

void PrintRoad::sendAsEmail()
{
    if (m_running)
        return;
    startDetached(runEmail(), QStringLiteral("the e-mail road"));
}

QCoro::Task<void> PrintRoad::runPress(bool printEnabled)
{
    // The guard lives in the coroutine frame, so it covers every co_return further down the chain.
    RunningGuard guard(this, m_running, m_lastResult);
    co_await _printPressed(printEnabled);
}

QCoro::Task<void> PrintRoad::runEmail()
{
    RunningGuard guard(this, m_running, m_lastResult);
    co_await _sendAsEmail();
}

QCoro::Task<void> PrintRoad::_printPressed(bool printEnabled)
{
    DataService& ds = DataService::instance();
    if (ds.invoice.items.isEmpty()) {
        toast(translate(QStringLiteral("emptyInvoice")), ToastType::error);
        co_return;
    }
    // An address left from an earlier e-mail attempt on this bill would otherwise make a plain
    // print count as an e-mail.
    ds.invoice.email.reset();
    if (printEnabled)
        co_await _printInvoice();
    else
        co_await _sendAsEmail();
}

QCoro::Task<void> PrintRoad::_sendAsEmail()
{
    // Checked here as well because the menu's e-mail entry does not pass through _printPressed().
    if (DataService::instance().invoice.items.isEmpty()) {
        toast(translate(QStringLiteral("emptyInvoice")), ToastType::error);
        co_return;
    }
    QPointer<PrintRoad> self(this);
    PrintRoadSeams::Send send = [self](QString address, QPointer<QWidget> dialog) -> QCoro::Task<void> {
        // Not a coroutine itself: the captured pointer would not outlive the call.
        return sendToAddress(self, std::move(address), std::move(dialog));
    };
    co_await PrintRoadSeams::instance().emailDialog(m_panel, std::move(send));
}

// The parameters are taken by value, so they live in this coroutine's frame and outlast the lambda
// that made the call.
QCoro::Task<void> PrintRoad::sendToAddress(QPointer<PrintRoad> road, QString address, QPointer<QWidget> dialog)
{
    if (road)
        co_await road->sendTo(std::move(address), std::move(dialog));
}

QCoro::Task<void> PrintRoad::sendTo(QString address, QPointer<QWidget> dialog)
{
    QPointer<PrintRoad> self(this);
    // Must be set before printing: the result step reads it to choose between the e-mail and the
    // print error text.
    DataService::instance().invoice.email = address;
    co_await _printInvoice();
    if (!self || !m_panel)
        co_return;
    // The dialog may have been closed while printing ran, hence the test of its pointer.
    if (AdaptiveLayoutRoute::instance().isLarge() && dialog)
        closeEnclosingRoute(dialog);
}

QCoro::Task<void> PrintRoad::_printInvoice()
{
    DataService& ds = DataService::instance();
    // The checks run from the cashier's rights to the amounts, and the first that fails ends the
    // road with a toast, leaving the bill as it was.
    if (const std::optional<QString> right = missingRight()) {
        toast(translate(QStringLiteral("printRightMissing"), { { QStringLiteral("p"), *right } }), ToastType::error);
        co_return;
    }
    // The limit itself is allowed: with a maximum of 1000, a sum of 1000 passes and 1000.01 is
    // refused.
    if (ds.currentSum() > ds.getMaxInvoiceAmount()) {
        toast(translate(QStringLiteral("maxInvoiceAmountOverLimit")), ToastType::error);
        co_return;
    }
    if (ds.invoice.invoiceType == InvoiceType::Advance) {
        // The advance split decides the payments: no change control for it.
        QPointer<PrintRoad> self(this);
        // The road goes on to _printInvoiceFinal() only if the advance step calls this.
        PrintRoadSeams::Proceed proceed = [self] { return proceedAfterAdvance(self); };
        co_await PrintRoadSeams::instance().advancePayment(m_panel, std::move(proceed));
        co_return;
    }
    // Results of 0 and below stop the road; 1 and above let it go on.
    if (bill_utils::validateRest(ds) < 1) {
        toast(translate(QStringLiteral("strictChangeControlError")), ToastType::error);
        co_return;
    }
    co_await _printInvoiceFinal();
}

QCoro::Task<void> PrintRoad::proceedAfterAdvance(QPointer<PrintRoad> road)
{
    if (road)
        co_await road->_printInvoiceFinal();
}

QCoro::Task<void> PrintRoad::_printInvoiceFinal()
{
    DataService& ds = DataService::instance();
    const Invoice& invoice = ds.invoice;
    const bool typeChecked = invoice.invoiceType == InvoiceType::Normal || invoice.invoiceType == InvoiceType::Training;
    // Only a sale of type Normal or Training with payments entered is checked. A sum of 1200
    // against payments of 1000 stops here; the same sum with an empty payment list goes on, and
    // the default payment type is considered later.
    if (!invoice.payment.isEmpty() && typeChecked && invoice.transactionType == TransactionType::Sale
        && ds.currentSum() > ds.currentPaymentSum()) {
        toast(translate(QStringLiteral("paymentLtSum")), ToastType::info);
        // The cashier corrects the payments and presses print again.
        QPointer<QWidget> context = m_panel;
        // Opened from the event loop so that this road can end first and a new press is accepted.
        // The total is copied now, and the timer is dropped if the road is deleted before it
        // fires.
        QTimer::singleShot(0, this, [context, total = ds.currentSum()] {
            PaymentDialog::show(Navigator::root() ? Navigator::root() : context.data(), total, QString());
        });
        co_return;
    }
    if (ds.hasInstantPaymentForIps() && ds.isLumoEnabled()) {
        QPointer<PrintRoad> self(this);
        const std::optional<InstantPaymentMethod> method
            = co_await PrintRoadSeams::instance().chooseInstantPayment(m_panel);
        // No method chosen ends the road before any payment has been started.
        if (!self || !m_panel || !method)
            co_return;
        co_await _printInvoiceFinal2(method->pokaziData);
        co_return;
    }
    co_await _printInvoiceFinal2(std::nullopt);
}

QCoro::Task<void> PrintRoad::_printInvoiceFinal2(std::optional<QString> ipsPokaziData)
{
    QPointer<PrintRoad> self(this);
    DataService& ds = DataService::instance();
    // Declared before `registration` on purpose: locals are destroyed in reverse order, so
    // m_overlay is cleared before the overlay it points to goes away.
    LoadingHold overlay(m_panel);
    // hideLoadingOverlay() reaches it while this step runs.
    struct OverlayRegistration {
        QPointer<PrintRoad> road;
        LoadingHold** slot;
        ~OverlayRegistration()
        {
            if (road)
                *slot = nullptr;
        }
    } registration { self, &m_overlay };
    m_overlay = &overlay;
    // Whatever happens from here, the progress dialog of this road goes when the road does.
    const std::shared_ptr<Progress> progress = m_progress;
    // Holds its own share of the progress state, so the dialog is closed even if the road was
    // deleted during a co_await. On the normal path it closes a second time, which does nothing.
    struct ProgressCloser {
        std::shared_ptr<Progress> progress;
        ~ProgressCloser() { progress->close(); }
    } progressCloser { progress };

    std::optional<QString> transactionId;
    bool instantPaymentUsed = false;
    if (ds.hasInstantPaymentForIps() && ds.isLumoEnabled()) {
        InstantPaymentOutcome outcome = co_await PrintRoadSeams::instance().instantPayment(self, ipsPokaziData);
        if (!self || !m_panel)
            co_return;
        // A failed instant payment ends the road before the fiscalisation. Paid passes its
        // transaction id on; any other status continues as if no instant payment had been made.
        if (outcome.status == InstantPaymentOutcome::Status::Failed) {
            overlay.release();
            const QString message = outcome.errorMessage && !outcome.errorMessage->isEmpty()
                ? *outcome.errorMessage
                : translate(QStringLiteral("genericError"));
            showErrorDialog(m_panel, translate(QStringLiteral("error")) + QStringLiteral(":\n\n") + message, std::nullopt);
            co_return;
        }
        if (outcome.status == InstantPaymentOutcome::Status::Paid) {
            instantPaymentUsed = true;
            transactionId = outcome.transactionId;
        }
    }
    if (!instantPaymentUsed) {
        // An empty payment list counts as the default payment type: with Card as default it goes
        // to the terminal, with Cash it does not.
        const bool card = ds.isCardTerminalInvoice()
            || (ds.invoice.payment.isEmpty() && ds.defaultPaymentType() == PaymentType::Card);
        if (card && ds.prefs && ds.prefs->isOn(pref::prefPtEnabled)) {
            // Raised before the call, so that code started by it already finds the road waiting.
            // The call is not awaited: the road goes straight on to the fiscalisation, and the
            // dialog stays up meanwhile.
            progress->shown = true;
            PrintRoadSeams::instance().cardTerminal(*this);
        }
    }
    if (!m_panel)
        co_return;

    const int result = co_await _print(transactionId);
    if (!self)
        co_return;
    // Stored before the panel is checked, so finished() carries the result even when the aftermath
    // is skipped.
    m_lastResult = result;
    if (!m_panel)
        co_return;
    progress->close();
    overlay.release();

    // Read before actOnResult(), which may clear the invoice and the address with it.
    const bool emailed = ds.invoice.email && !ds.invoice.email->isEmpty();
    // A logout in here can delete the panel and this road. The condition below therefore starts
    // with a local and the service, and calls a member only when no logout took place.
    actOnResult(result, emailed, ds.isFinalInvoice);
    // The page may have closed by now: the print dialog opens over the window.
    if (result == print_result::done && !ds.postPrintLogout && ds.isCloudPdfPrinter())
        co_await printCloudPdf();
}

QCoro::Task<int> PrintRoad::_print(std::optional<QString> lumoTransactionId)
{
    const int result = co_await bill_utils::printInvoice(false, std::move(lumoTransactionId));
    // Only a completed print closes the position. It runs detached, so the cashier does not wait
    // for it.
    if (result == print_result::done)
        startDetached(closePositionAfterPrint(), QStringLiteral("closing the position"));
    co_return result;
}

QCoro::Task<void> PrintRoad::closePositionAfterPrint()
{
    co_await DataService::instance().closePosition();
}

void PrintRoad::actOnResult(int result, bool emailed, bool finalInvoice)
{
    DataService& ds = DataService::instance();
    switch (result) {
    case print_result::failedAfterFiscal:
        // The receipt exists: the bill must not be fiscalised again.
        ds.clearInvoice();
        // A final invoice ends here without the error dialog.
        if (finalInvoice) {
            if (ds.postPrintLogout)
                logout();
            else if (isNarrow())
                closePage();
            return;
        }
        // closePage() only queues the closing, so m_panel is still valid for the dialog below.
        if (isNarrow())
            closePage();
        // The receipt exists but the cashier must learn it was not printed: only "ok" closes this.
        showErrorDialog(m_panel, translate(emailed ? QStringLiteral("emailErrorDialog") : QStringLiteral("printErrorDialog")),
            translate(QStringLiteral("ok")), false);
        return;
    case print_result::done:
        if (ds.postPrintLogout) {
            logout();
            return;
        }
        // Tested here too because closePage() would run m_closePage even for an embedded panel.
        if (!m_embedded)
            closePage();
        return;
    case print_result::needsPin:
        // The invoice is not cleared, so the bill is still there after the PIN page.
        if (Navigator* navigator = rootOr(m_panel))
            navigator->pushNamed(QStringLiteral("cardPin"));
        return;
    default:
        // Invalid or refused: the alert has been shown and the bill stays for another press.
        return;
    }
}

QCoro::Task<void> PrintRoad::printCloudPdf()
{
    const std::optional<QString> pdf = DataService::instance().lastInvoicePdf;
    if (!pdf || pdf->isEmpty()) {
        qCWarning(lcRoad) << "the receipt came without its PDF";
        co_return;
    }
    // Base64 is plain ASCII, so toLatin1() loses nothing. The decoded bytes stay in this frame
    // while printing is awaited.
    const QByteArray bytes = QByteArray::fromBase64(pdf->toLatin1());
    co_await printPdf(Navigator::root(), bytes);
}

// Returns the translated name of the first right the cashier lacks, the invoice type before the
// transaction type, or nothing when both are held.
std::optional<QString> PrintRoad::missingRight() const
{
    const DataService& ds = DataService::instance();
    const QString type = toShortString(ds.invoice.invoiceType);
    const QString transaction = toShortString(ds.invoice.transactionType);
    // Without a logged-in cashier nobody holds a right.
    if (!ds.cashier || !ds.cashier->hasRights(QStringLiteral("invoice"), type))
        return translate(type);
    if (!ds.cashier->hasRights(QStringLiteral("invoice"), transaction))
        return translate(transaction);
    return std::nullopt;
}

void PrintRoad::toast(const QString& text, ToastType type) const
{
    showToast(text, ToastOptions().inContext(m_panel).withType(type));
}

bool PrintRoad::isNarrow() const
{
    return WidthPlatformBreakpoint::windowWidth(m_panel) < kMobileWidth;
}

void PrintRoad::closePage()
{
    // Later, out of the road: closing the page deletes the panel and this road with it.
    if (!m_panel)
        return;
    // A close function that was set takes precedence over closing the enclosing route. The panel
    // is the timer's context, so the call is dropped if the panel goes first.
    if (m_closePage) {
        QTimer::singleShot(0, m_panel, m_closePage);
        return;
    }
    // A panel in a home layout has no page of its own to close.
    if (m_embedded)
        return;
    QPointer<QWidget> panel = m_panel;
    QTimer::singleShot(0, panel, [panel] { closeEnclosingRoute(panel); });
}

void PrintRoad::logout()
{
    Navigator* navigator = rootOr(m_panel);
    if (!navigator)
        return;
    // The login screen alone: every other page and overlay goes, the panel's included.
    const QList<QWidget*> previous = navigator->pages();
    // Both lists are taken before the login page is pushed, so it is not among what gets removed.
    const QList<QWidget*> overlays = navigator->overlays();
    AdaptiveLayoutRoute::instance().cleanHistory();
    // If the login page cannot be opened, the old pages stay and the window is not left empty.
    if (!navigator->pushNamed(QStringLiteral("login")))
        return;
    for (QWidget* overlay : overlays)
        navigator->removeOverlay(overlay);
    // This may delete the panel and the road with it, so from here on only locals are used.
    for (QWidget* page : previous)
        navigator->removePage(page);
}

// Takes ownership of `dialog`: it goes to the navigator, or is deleted at once when there is none
// to show it.
void PrintRoad::showProgressDialog(QWidget* dialog)
{
    // Takes down the previous dialog, so one is up at a time. This also lowers `shown`, which is
    // why it is raised again below.
    m_progress->close();
    Navigator* navigator = m_panel ? Navigator::of(m_panel) : rootOr(nullptr);
    if (!navigator || !dialog) {
        delete dialog;
        return;
    }
    m_progress->dialog = dialog;
    m_progress->shown = true;
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
}

void PrintRoad::progressDialogCancelled()
{
    // Only the flag changes: the road keeps waiting for its result and closes any remaining dialog
    // itself.
    m_progress->shown = false;
}

void PrintRoad::hideLoadingOverlay()
{
    // Null except while _printInvoiceFinal2() runs, so a call at another time does nothing. That
    // step calls release() again later, so it has to bear repeated calls.
    if (m_overlay)
        m_overlay->release();
}
