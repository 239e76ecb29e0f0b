/*
 * Carries an instant payment from the choice of method to a payment under way at the gateway.
 * chooseMethod() reads the available methods, asks the cashier when there are two and scans the
 * buyer's code if needed; pay() later takes that code, requests the payment and starts the
 * progress dialog. Dialog and scanner are awaited through a SignalLatch that their destruction
 * releases, so closing them in any way lets the coroutine go on. Exceptions from the gateway calls
 * of both stages are caught and become an ended choice or a failed outcome.
 */
#include "screens/invoice/instant_payment.h"

#include "screens/invoice/payment_progress.h"
#include "screens/invoice/print_road.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/scanner/qr_code_view.h"

#include <QLoggingCategory>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcIps, "esir.print.ips")

std::function<FrameSource*()>& frameSourceFactory()
{
    // A local static is built on first use, so a caller in another translation unit does not
    // depend on initialisation order. It starts out empty, which scanBuyerCode() tests before
    // calling it.
    static std::function<FrameSource*()> factory;
    return factory;
}

// The message is optional: pay() passes one on just when the gateway sent its own, and the other
// failures carry none.
InstantPaymentOutcome failed(std::optional<QString> message)
{
    InstantPaymentOutcome outcome;
    outcome.status = InstantPaymentOutcome::Status::Failed;
    outcome.errorMessage = std::move(message);
    return outcome;
}

} // namespace

// Takes effect for scanner pages opened afterwards; an empty function brings back the default
// source.
void InstantPayment::setFrameSourceFactory(std::function<FrameSource*()> factory)
{
    frameSourceFactory() = std::move(factory);
}

QCoro::Task<InstantPayment::Methods> InstantPayment::readMethods()
{
    // In this order: the camera, then the gateway's two modes.
    const bool camera = co_await PosMwUtils::hasCamera();
    const bool skeniraj = co_await PosMwUtils::isLumoIpsSkenirajAllowed();
    const bool pokazi = co_await PosMwUtils::isLumoIpsPokaziAllowed();
    // Pokaži needs a camera as well as the gateway's leave. With both modes allowed but no camera
    // the result is { true, false }, so the cashier is not asked.
    co_return Methods { skeniraj, camera && pokazi };
}

QCoro::Task<std::optional<InstantPaymentMethod>> InstantPayment::chooseMethod(QPointer<QWidget> context)
{
    Methods methods;
    // C++ does not allow co_await inside a catch handler, so the failure is remembered here and
    // the alert is awaited after the try block.
    bool read = false;
    try {
        methods = co_await readMethods();
        read = true;
    } catch (const std::exception& e) {
        qCWarning(lcIps).noquote() << "the instant-payment methods could not be read:" << e.what();
    }
    // The widget may have been deleted while the requests ran, and then there is nowhere to show a
    // dialog.
    if (!context)
        co_return std::nullopt;
    if (!read) {
        AlertOptions options;
        options.context = context;
        co_await showAlertDialog(translate(QStringLiteral("genericError")), options);
        co_return std::nullopt;
    }

    // Covers a single available method without a question: Pokaži alone gives true, Skeniraj alone
    // gives false. When both are available the answer below replaces this value.
    bool scan = methods.pokazi && !methods.skeniraj;
    if (methods.pokazi && methods.skeniraj) {
        const InstantPaymentDialogs::Method choice = co_await askMethod(context);
        if (!context || choice == InstantPaymentDialogs::Method::cancelled)
            co_return std::nullopt;
        scan = choice == InstantPaymentDialogs::Method::pokazi;
    } else if (!methods.pokazi && !methods.skeniraj) {
        AlertOptions options;
        options.context = context;
        co_await showAlertDialog(translate(QStringLiteral("ipsNoPaymentMethodAllowed")), options);
        co_return std::nullopt;
    }
    // A method without a code stands for Skeniraj; pay() later tells the two apart by whether a
    // code is present.
    if (!scan)
        co_return InstantPaymentMethod {};
    const std::optional<QString> code = co_await scanBuyerCode(context);
    if (!code || !context)
        co_return std::nullopt;
    co_return InstantPaymentMethod { code };
}

QCoro::Task<InstantPaymentDialogs::Method> InstantPayment::askMethod(QPointer<QWidget> context)
{
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return InstantPaymentDialogs::Method::cancelled;
    // Starts as cancelled, so a dialog that goes away without a button being pressed counts as a
    // cancel. The pointer is shared because the dialog's callback keeps its own hold on the value.
    auto choice = std::make_shared<InstantPaymentDialogs::Method>(InstantPaymentDialogs::Method::cancelled);
    YesNoDialog* dialog = InstantPaymentDialogs::methodDialog([choice](InstantPaymentDialogs::Method chosen) { *choice = chosen; });
    // Every way out deletes the dialog: a button, or its navigator going away.
    SignalLatch closed;
    // Connected before the dialog is shown, so its destruction cannot be missed and leave the wait
    // below hanging.
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    co_await closed.wait();
    co_return *choice;
}

QCoro::Task<std::optional<QString>> InstantPayment::scanBuyerCode(QPointer<QWidget> context)
{
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    const QString title = translate(QStringLiteral("amount")) + QStringLiteral(": ")
        + getDoubleInPriceFormat(DataService::instance().instantPaymentAmount()) + QStringLiteral(" RSD");
    auto code = std::make_shared<std::optional<QString>>();
    SignalLatch done;
    // The latch lives in this coroutine's frame, while the page and the timer hold callbacks that
    // may run after it has ended. They reach it through this pointer, which is null by then.
    QPointer<SignalLatch> latch(&done);
    QRViewExample* page = nullptr;
    QString failure;
    try {
        // Thrown to share the failure path with an exception from the page's constructor: both
        // leave the page null and put their text into the toast.
        if (!navigator)
            throw std::runtime_error("no window to open the scanner in");
        FrameSource* source = frameSourceFactory() ? frameSourceFactory()() : nullptr;
        page = new QRViewExample(
            [code, latch](const QString& text) {
                *code = text;
                if (latch)
                    latch->release();
            },
            title, source);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!page) {
        showToast(translate(QStringLiteral("errorBarcode")) + (failure.isEmpty() ? QString() : QStringLiteral(" ") + failure),
            ToastOptions().inContext(context).withType(ToastType::error));
        co_return std::nullopt;
    }
    page->setObjectName(QStringLiteral("ipsScannerPage"));
    // Closed without a code, the choice ends; a code is handed over only after the page has gone.
    QObject::connect(page, &QObject::destroyed, &done, [latch] {
        // Counted from the page's end: a code handed over at 100 ms releases the latch first, and
        // this timer then finds it gone. Without a code the timer releases it at 300 ms and the
        // result is still empty. Releasing at once would lose a code that is on its way.
        QTimer::singleShot(kScannerGraceMs, latch, [latch] {
            if (latch)
                latch->release();
        });
    });
    navigator->push(page);
    co_await done.wait();
    // A copy: QCoro moves from a named lvalue given to co_return.
    co_return std::optional<QString>(*code);
}

QCoro::Task<InstantPaymentOutcome> InstantPayment::pay(QPointer<PrintRoad> road, std::optional<QString> pokaziData)
{
    // Read before the first wait, so a change of the invoice during the requests does not alter
    // the amount asked for.
    const double amount = DataService::instance().instantPaymentAmount();
    Methods methods;
    LumoResult answer;
    try {
        // Read again at the payment: the gateway may have changed its modes since the choice.
        methods = co_await readMethods();
        if (!methods.skeniraj && !methods.pokazi)
            co_return InstantPaymentOutcome {};
        answer = co_await PosMwUtils::lumoPayment(pokaziData, amount);
    } catch (const std::exception& e) {
        // The middleware answered something that is not the gateway's record (or nothing).
        qCWarning(lcIps).noquote() << "the instant payment failed:" << e.what();
        co_return failed(std::nullopt);
    }
    // Success alone is not enough, the transaction record must be there too. Its id may still be
    // missing, which becomes an empty string and is tested separately below.
    const bool underWay = answer.success && answer.transactionPublic;
    const QString transactionId = underWay ? answer.transactionPublic->id.value_or(QString()) : QString();
    // Tested before the other results because the gateway may already hold a live payment. The
    // cancel runs detached, since this task returns without waiting for it.
    if (!road || !road->panel()) {
        // Nothing will be fiscalised for it: the buyer must not be able to pay it.
        if (!transactionId.isEmpty())
            startDetached(cancelAtGateway(transactionId), QStringLiteral("the cancel of an abandoned instant payment"));
        co_return failed(std::nullopt);
    }
    if (!underWay)
        co_return failed(answer.errorResponse ? answer.errorResponse->message : std::nullopt);
    if (transactionId.isEmpty()) {
        // Without its id the fiscalisation could not name the payment: it would go out unpaid.
        qCWarning(lcIps) << "the gateway answered a payment without its transaction id";
        co_return failed(std::nullopt);
    }

    const bool scanned = pokaziData.has_value();
    PaymentProgress::Spec spec;
    // The callbacks capture by value because pay() returns right after the start and its locals go
    // with it.
    spec.makeDialog = [answer, scanned](std::function<void()> askCancel) {
        return InstantPaymentDialogs::progressDialog(answer, scanned, std::move(askCancel));
    };
    spec.cancelQuestion = translate(QStringLiteral("ipsCancelConfirm"));
    spec.cancelPayment = [transactionId] {
        startDetached(cancelAtGateway(transactionId), QStringLiteral("the instant payment's cancel"));
    };
    spec.dialogName = QStringLiteral("ipsProgressDialog");
    spec.confirmationName = QStringLiteral("ipsCancelConfirmDialog");
    PaymentProgress::start(*road, std::move(spec));

    InstantPaymentOutcome outcome;
    // Paid here means that the payment is under way at the gateway; the buyer may not have
    // confirmed it yet.
    outcome.status = InstantPaymentOutcome::Status::Paid;
    outcome.transactionId = transactionId;
    co_return outcome;
}

// The id is taken by value: the task runs detached, and a reference could outlive the caller's
// string.
QCoro::Task<void> InstantPayment::cancelAtGateway(QString transactionId)
{
    // The fiscalisation's answer tells how the payment ended.
    const LumoResult answer = co_await PosMwUtils::lumoCancel(transactionId);
    if (!answer.success)
        qCWarning(lcIps) << "the gateway did not cancel the payment";
}
