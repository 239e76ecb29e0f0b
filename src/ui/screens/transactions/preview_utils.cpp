/*
 * Decides which actions a stored receipt offers and carries them out. A menu choice enters through
 * `onMenuOptionSelected` or `run`, which checks the key against `getPreviewOptions` again and
 * passes it to the matching coroutine. Actions that make a new bill first clear the current one in
 * the shared `DataService`, then fill it from the receipt, and either issue it at once (copies) or
 * show it for the cashier to go on with (refund, duplicate, advance, final). Delivery notes leave
 * that bill alone and go through `PosMwUtils`. The preview is held by `QPointer` because it can be
 * destroyed while a coroutine waits, so test it after a `co_await` before using it.
 */
#include "screens/transactions/preview_utils.h"

#include "adaptive_scaffold/breakpoints.h"
#include "layouts/home_panels.h"
#include "models/invoice/transaction_type.h"
#include "screens/help/help_navigation.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/builders.h"
#include "utils/builders_files.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/enum_utils.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "widgets/email_dialog.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/viewers/pdf_printing.h"
#include "widgets/viewers/pdf_view_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "utils/icons.h"

namespace {

Q_LOGGING_CATEGORY(lcPreview, "esir.transactions")

constexpr double kTabletBreakpoint = 750;

DataService& ds()
{
    return DataService::instance();
}

// The invoice and transaction types are allowed on this terminal and, with a cashier logged in,
// the cashier holds the rights of both.
bool mayIssue(InvoiceType invoiceType, TransactionType transactionType)
{
    const DataService& data = ds();
    if (!data.getAllowedInvoiceTypes(false).contains(getInt(invoiceType)))
        return false;
    if (!data.getAllowedTransactionTypes(false).contains(getInt(transactionType)))
        return false;
    if (!data.cashier)
        return true;
    return data.cashier->hasRights(QStringLiteral("invoice"), toShortString(invoiceType))
        && data.cashier->hasRights(QStringLiteral("invoice"), toShortString(transactionType));
}

// A refund or a copy can't be refunded. Unlike `mayIssue`, this looks at the refund right alone
// and doesn't ask whether the receipt's invoice type is allowed.
bool mayRefund(const TransactionResponse& t)
{
    const DataService& data = ds();
    if (t.invoiceRequest.transactionType == TransactionType::Refund || t.invoiceRequest.invoiceType == InvoiceType::Copy)
        return false;
    if (!data.getAllowedTransactionTypes(false).contains(getInt(TransactionType::Refund)))
        return false;
    return !data.cashier || data.cashier->hasRights(QStringLiteral("invoice"), QStringLiteral("Refund"));
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The stored image format, or Png when there are no preferences. `showDispatch` compares it with
// "pdf" to choose the viewer.
QString previewFormat()
{
    return ds().prefs ? ds().prefs->get(pref::imageFormatPreview) : QStringLiteral("Png");
}

// A missing and an empty stored layout both fall back to Slip.
QString previewLayout()
{
    const std::optional<QString> layout = ds().prefs ? ds().prefs->get(pref::receiptLayoutPreview) : std::nullopt;
    return layout && !layout->isEmpty() ? *layout : QStringLiteral("Slip");
}

// Measures the window rather than the widget, using the root navigator when the context is gone.
// The limit itself counts as wide: 749 is narrow, 750 is not.
bool isNarrow(QWidget* context)
{
    return WidthPlatformBreakpoint::windowWidth(context ? context : Navigator::root()) < kTabletBreakpoint;
}

// Prints the PDF left in `lastInvoicePdf`, stored as base64, and only after `printInvoice`
// returned 1. Callers run it before `clearInvoice`, while the result of the issue is still in
// place.
QCoro::Task<void> printCloudPdf(QPointer<QWidget> context, int result)
{
    if (result != 1 || !ds().isCloudPdfPrinter() || !ds().lastInvoicePdf)
        co_return;
    co_await printPdf(context, QByteArray::fromBase64(ds().lastInvoicePdf->toLatin1()));
}

} // namespace

QList<PreviewOption> PreviewUtils::getPreviewOptions(const TransactionResponse& t)
{
    const InvoiceType invoiceType = t.invoiceRequest.invoiceType;
    const TransactionType transactionType = t.invoiceRequest.transactionType;
    const bool sale = transactionType == TransactionType::Sale;
    QList<PreviewOption> out;
    // The key is what `run` compares and must stay the same; the label is only shown, so two
    // entries may share a key under different labels.
    auto add = [&out](const char* key, const char* label) {
        out.append({ QString::fromLatin1(key), translate(QString::fromLatin1(label)) });
    };
    // The copy keeps the receipt's own transaction type, so copying a refund needs the rights for
    // both Copy and Refund.
    const bool mayCopy = mayIssue(InvoiceType::Copy, transactionType);
    if (mayCopy) {
        add("copy", "copyTrans");
        add("copyEmail", "CopyToMail");
    }
    add("dispatch", "Dispatch");
    add("save", "save");
    if (mayRefund(t))
        add("refund", "Refund");
    if (mayIssue(invoiceType, transactionType))
        add("duplicate", "duplicate");
    // Both follow-up documents are sales, whatever the type of the receipt in hand, so the rights
    // are asked for Sale.
    const bool mayAdvance = mayIssue(InvoiceType::Advance, TransactionType::Sale);
    const bool mayFinal = mayIssue(InvoiceType::Normal, TransactionType::Sale);
    if (sale && invoiceType == InvoiceType::Proforma) {
        if (mayAdvance)
            add("createAdvance", "createAdvance");
        if (mayFinal)
            add("createFinal", "createFinal");
    }
    // An advance can be continued only if its paid total is known; a missing remainder counts as
    // 0. With 40 left, both a next advance and a final invoice are offered, with 0 only the final
    // invoice, and with -5 neither.
    if (sale && invoiceType == InvoiceType::Advance && t.advancePaidTotalAmount) {
        const double remaining = t.advanceRemainingAmount.value_or(0);
        if (remaining > 0 && mayAdvance)
            add("createAdvance", "createNextAdvance");
        if (remaining >= 0 && mayFinal)
            add("createFinal", "createFinal");
    }
    if (t.invoiceResponse.verificationUrl && !t.invoiceResponse.verificationUrl->isEmpty())
        add("pursLinkLabel", "pursLinkLabel");
    return out;
}

void PreviewUtils::onMenuOptionSelected(QWidget* context, const QString& key, const TransactionResponse& transaction,
                                        std::function<void()> onDone)
{
    // `run` takes its arguments by value, so the receipt and key live in the coroutine even if the
    // caller's references end before the action does.
    startDetached(run(context, key, transaction, std::move(onDone)), QStringLiteral("receipt action ") + key);
}

// Only the two copy actions use `onDone`. For "copy" it runs when the copy has finished.
QCoro::Task<void> PreviewUtils::run(QPointer<QWidget> context, QString key, TransactionResponse transaction,
                                    std::function<void()> onDone)
{
    // The menu may have been built before a right changed: the list decides, not the caller.
    bool offered = false;
    for (const PreviewOption& option : getPreviewOptions(transaction))
        offered = offered || option.key == key;
    if (!offered)
        co_return;
    if (key == QLatin1String("copy")) {
        co_await copy(context, transaction);
        if (onDone)
            onDone();
    } else if (key == QLatin1String("copyEmail")) {
        // `run` ends as soon as the sheet is open. The receipt and `onDone` are captured by value
        // because the address may be confirmed long afterwards, and `emailCopy` then calls
        // `onDone` itself.
        openEmailSheet(context, [context, transaction, onDone](QString email) {
            startDetached(emailCopy(context, transaction, email, onDone), QStringLiteral("e-mail copy"));
        });
    } else if (key == QLatin1String("dispatch")) {
        co_await showDispatch(context, transaction);
    } else if (key == QLatin1String("pursLinkLabel")) {
        co_await openPurs(transaction);
    } else {
        // The remaining keys are told apart inside `print`.
        co_await print(context, transaction, key);
    }
}

// Called before each action that fills the current bill. The three table fields are reset
// together, so no saved position is left pointing at a table that is no longer selected.
void PreviewUtils::clearForNewInvoice()
{
    DataService& data = ds();
    if (data.selectedPosition) {
        data.selectedPosition.reset();
        data.savedPositionId.reset();
        data.savedPositionInvoice.reset();
    }
    data.clearInvoice();
}

// Issues a copy straight away, without showing the bill: the current invoice is replaced by the
// copy, printed, and cleared again. Success and failure both end in `closePreview`, which does
// nothing if the preview has gone.
QCoro::Task<void> PreviewUtils::copy(QPointer<QWidget> context, TransactionResponse transaction)
{
    LoadingOverlay overlay(context);
    overlay.show();
    // C++ does not allow `co_await` inside a catch handler, so the message is kept here and the
    // alert is shown after the block. The other actions in this class that catch exceptions follow
    // the same pattern.
    std::optional<QString> failure;
    try {
        clearForNewInvoice();
        ds().copyInvoice(transaction);
        const int result = co_await bill_utils::printInvoice(false);
        co_await printCloudPdf(context, result);
        ds().clearInvoice();
        overlay.hide();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure) {
        // An exception skips the `hide` in the try block, so the overlay is taken down here before
        // the alert waits for the user.
        overlay.hide();
        ds().initInvoice();
        co_await showAlertDialog(*failure, AlertOptions().inContext(context));
    }
    closePreview(context, false);
}

// Like `copy`, but the address travels on the invoice, and the outcome is a toast instead of an
// overlay. An exception is shown as an alert, and any result other than 1 as the error toast.
QCoro::Task<void> PreviewUtils::emailCopy(QPointer<QWidget> context, TransactionResponse transaction, QString email,
                                          std::function<void()> onDone)
{
    std::optional<QString> failure;
    try {
        clearForNewInvoice();
        ds().copyInvoice(transaction);
        // Has to come after `copyInvoice` has filled the bill and before `printInvoice` issues it.
        ds().invoice.email = email;
        const int result = co_await bill_utils::printInvoice(false);
        co_await printCloudPdf(context, result);
        ds().clearInvoice();
        // The copy has been issued by now, even if the preview closed meanwhile; only the toast is
        // dropped.
        if (context) {
            const bool sent = result == 1;
            showToast(translate(sent ? QStringLiteral("invoiceAction_CopyEmailSuccess") : QStringLiteral("invoiceAction_CopyEmailError"),
                                { { QStringLiteral("email"), email } }),
                      ToastOptions().withType(sent ? ToastType::success : ToastType::error));
        }
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure)
        co_await showAlertDialog(*failure, AlertOptions().inContext(context));
    // Passes true so that the preview also closes on the wide layout, where `copy` leaves it open.
    if (context)
        closePreview(context, true);
    // Runs after success and failure alike, and even when the preview is gone.
    if (onDone)
        onDone();
}

// Handles the keys that `run` has no branch for; a key not listed here does nothing. Nothing
// happens either when the preview is already gone.
QCoro::Task<void> PreviewUtils::print(QPointer<QWidget> context, TransactionResponse transaction, QString key)
{
    if (!context)
        co_return;
    if (key == QLatin1String("save")) {
        // The receipt image is stored as base64 and is decoded before saving. With the number
        // AB-CD-12 and the format Png, the suggested name is invoice-AB-CD-12.png.
        const QByteArray bytes = QByteArray::fromBase64(transaction.receiptImageBase64.toLatin1());
        const QString name = QStringLiteral("invoice-") + transaction.invoiceResponse.invoiceNumber.value_or(QString()) + QLatin1Char('.')
            + transaction.receiptImageFormat.toLower();
        // The lambda captures nothing and takes the bytes and name as parameters, since parameters
        // are copied into the coroutine's frame. Captures would be destroyed with the temporary
        // lambda at the end of this statement, while the save dialog is still open.
        startDetached([](QByteArray b, QString n) -> QCoro::Task<void> {
            if (const std::optional<QString> failure = co_await saveDialog(std::move(b), std::move(n)))
                co_await showAlertDialog(*failure);
        }(bytes, name), QStringLiteral("save receipt"));
        // Doesn't wait for the save dialog, which runs on its own without the preview as its
        // context.
        closePreview(context, false);
    } else if (key == QLatin1String("refund")) {
        // The current bill must be emptied first, then filled as a refund, and only then
        // announced, so that listeners see the finished refund.
        clearForNewInvoice();
        ds().refundInvoice(transaction);
        ds().notifyListeners();
        if (isNarrow(context)) {
            // On a narrow window the refund lives only as long as its sheet: when the sheet
            // closes, the bill is cleared. On a wide one, the bill stays current after the
            // navigation.
            co_await showCurrentInvoiceSheet(context);
            ds().clearInvoice();
            if (context)
                closePreview(context, false);
        } else {
            AdaptiveLayoutRoute::instance().pushNamed(context, QString());
        }
    } else if (key == QLatin1String("duplicate")) {
        // No type means a plain duplicate, which gets no reference to the source receipt. Of the
        // three calls, only the advance is made read-only.
        co_await duplicateWithType(context, transaction, std::nullopt, false);
    } else if (key == QLatin1String("createAdvance")) {
        co_await duplicateWithType(context, transaction, InvoiceType::Advance, true);
    } else if (key == QLatin1String("createFinal")) {
        co_await duplicateWithType(context, transaction, InvoiceType::Normal, false);
    }
}

// Fills the current bill from a receipt and opens it. With a `type` the new bill follows on from
// the receipt: it gets a reference to it and the given invoice type.
QCoro::Task<void> PreviewUtils::duplicateWithType(QPointer<QWidget> context, TransactionResponse transaction,
                                                  std::optional<InvoiceType> type, bool readOnly)
{
    DataService& data = ds();
    clearForNewInvoice();
    co_await data.duplicateInvoice(transaction);
    // Read from the receipt, since the type on the current bill is overwritten further down.
    const InvoiceType storedType = transaction.invoiceRequest.invoiceType;
    if (type) {
        // The new document points back to the receipt it follows, and starts without that
        // receipt's issue time and payments.
        data.invoice.referentDocumentNumber = transaction.invoiceResponse.invoiceNumber;
        data.invoice.referentDocumentDT = transaction.invoiceResponse.sdcDateTime;
        data.invoice.dateAndTimeOfIssue.reset();
        data.invoice.payment.clear();
        // A final invoice after an advance names that advance in the `advanceLast...` fields,
        // together with the amounts already paid, so the reference set just above is taken off
        // again. A final invoice made from a proforma skips this branch and keeps the reference.
        if (*type == InvoiceType::Normal && storedType == InvoiceType::Advance) {
            data.isFinalInvoice = true;
            data.advanceLastInvoiceNumber = transaction.invoiceResponse.invoiceNumber;
            data.advanceLastInvoiceDateTime = transaction.invoiceResponse.sdcDateTime;
            // Starts from any amounts already present, so entries other than the two written here
            // are kept.
            AdvanceAmounts amounts = data.advanceAmounts.value_or(AdvanceAmounts {});
            amounts.insert(QStringLiteral("advancePaid"), transaction.advancePaidTotalAmount);
            amounts.insert(QStringLiteral("advanceTax"), transaction.advanceTaxTotalAmount);
            data.advanceAmounts = amounts;
            data.invoice.referentDocumentNumber.reset();
            data.invoice.referentDocumentDT.reset();
        } else if (*type == InvoiceType::Advance && storedType == InvoiceType::Advance) {
            Json remaining = Json::object();
            remaining["advanceRemainingAmount"]
                = transaction.advanceRemainingAmount ? Json(*transaction.advanceRemainingAmount) : Json(nullptr);
            Json byTax = Json::array();
            for (const AdvancePayment& entry : transaction.advanceRemainingByTax.value_or(QList<AdvancePayment> {}))
                byTax.push_back(entry.toJson());
            remaining["advanceRemainingByTax"] = transaction.advanceRemainingByTax ? byTax : Json(nullptr);
            data.advanceRemaining = remaining;
        }
        data.invoice.invoiceType = *type;
    }
    data.note = transaction.note.value_or(QString());
    data.isReadOnlyInvoice = readOnly;
    // Comes after the type, note and read-only flag are set, so that listeners don't read a
    // half-filled bill.
    data.notifyListeners();
    // The bill is ready even if the preview has closed in the meantime; only the navigation is
    // skipped.
    if (!context)
        co_return;
    // Measured before `pushNamed`, while the preview is still there to measure.
    const bool narrow = isNarrow(context);
    AdaptiveLayoutRoute::instance().pushNamed(context, QString());
    if (narrow) {
        // The sheet is attached to the root navigator where there is one, so that it doesn't
        // depend on the preview outlasting the navigation above.
        const QPointer<QWidget> sheetContext = Navigator::root() ? QPointer<QWidget>(Navigator::root()) : context;
        co_await showCurrentInvoiceSheet(sheetContext);
    }
}

// Shows the current bill in a modal and completes when `myModal` does, which lets the refund
// action clear the bill afterwards. The content is at least 90% of the window's height: 720 for a
// window of 800.
QCoro::Task<void> PreviewUtils::showCurrentInvoiceSheet(QPointer<QWidget> context)
{
    QWidget* content = HomePanels::currentInvoice(false);
    QWidget* window = context ? context->window() : Navigator::root();
    const int height = window ? int(window->height() * 0.9) : 0;
    content->setMinimumHeight(height);
    ModalOptions options;
    options.asModalOnLarge = true;
    co_await myModal(context, content, options);
}

QCoro::Task<void> PreviewUtils::openPurs(TransactionResponse transaction)
{
    const QString address = transaction.invoiceResponse.verificationUrl.value_or(QString());
    // Strict parsing rejects a malformed address instead of repairing it. The host is tested
    // separately because a URL can be valid without one.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcPreview) << "Can't open help url!";
        co_return;
    }
    co_await helpNavigation(address);
}

// Fetches the delivery note for viewing only; printing and mailing it are separate requests made
// from the viewer.
QCoro::Task<void> PreviewUtils::showDispatch(QPointer<QWidget> context, TransactionResponse transaction)
{
    const QString number = transaction.invoiceResponse.invoiceNumber.value_or(QString());
    LoadingOverlay overlay(context);
    overlay.show();
    // Read once, before the wait, so that the format asked for and the viewer chosen later agree
    // even if the preference changes meanwhile.
    const QString format = previewFormat();
    std::optional<QByteArray> bytes;
    QString failure;
    try {
        bytes = co_await PosMwUtils::getDeliveryNote(number, format, previewLayout());
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // Hidden before the context is tested, so the overlay goes away on each path. If the preview
    // has closed, the note and any error message are both dropped.
    overlay.hide();
    if (!context)
        co_return;
    if (bytes)
        showDispatchPreview(context, *bytes, number, format);
    else
        co_await showAlertDialog(failure, AlertOptions().inContext(context));
}

// A PDF opens as a page with a menu, any other format as an image in a modal sheet with two
// buttons. Both offer the same print and e-mail actions, which fetch the note again by its number
// rather than reuse these bytes.
void PreviewUtils::showDispatchPreview(QPointer<QWidget> context, QByteArray bytes, QString number, QString format)
{
    if (format.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        PdfViewPage::Options options;
        options.bytes = bytes;
        options.menuItems = { { { QStringLiteral("print"), translate(QStringLiteral("printDispatch")) } },
                              { { QStringLiteral("email"), translate(QStringLiteral("emailDispatch")) } } };
        options.reportName = translate(QStringLiteral("dispatchTitle"), { { QStringLiteral("invoiceId"), number } });
        // The keys compared here are those given in `menuItems`. The page is held by `QPointer`
        // because it may be closed while the request or the e-mail sheet is still open.
        options.onSelected = [number](const QString& value, QWidget* page) {
            QPointer<QWidget> where(page);
            if (value == QLatin1String("print"))
                startDetached(printDispatch(where, number), QStringLiteral("print delivery note"));
            else if (value == QLatin1String("email"))
                openEmailSheet(
                    where,
                    [where, number](QString email) {
                        startDetached(emailDispatch(where, number, email), QStringLiteral("e-mail delivery note"));
                    },
                    true);
        };
        auto* page = new PdfViewPage(std::move(options));
        page->setObjectName(number + QStringLiteral("-dispatch"));
        AdaptiveLayoutRoute::instance().push(context, page, true);
        return;
    }
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("dispatchPreview"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QColor iconColor = sheet->palette().color(QPalette::ButtonText);
    auto* printButton = new QToolButton(sheet);
    printButton->setObjectName(QStringLiteral("printDispatch"));
    printButton->setIcon(Icons::icon(QStringLiteral("print"), iconColor));
    printButton->setToolTip(translate(QStringLiteral("printDispatch")));
    printButton->setAccessibleName(printButton->toolTip());
    auto* emailButton = new QToolButton(sheet);
    emailButton->setObjectName(QStringLiteral("emailDispatch"));
    emailButton->setIcon(Icons::icon(QStringLiteral("email"), iconColor));
    emailButton->setToolTip(translate(QStringLiteral("emailDispatch")));
    emailButton->setAccessibleName(emailButton->toolTip());
    row->addWidget(printButton);
    row->addWidget(emailButton);
    column->addLayout(row);
    auto* image = new QLabel(sheet);
    image->setObjectName(QStringLiteral("dispatchImage"));
    QPixmap pixmap;
    pixmap.loadFromData(bytes);
    image->setPixmap(pixmap);
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(image, 1);
    QPointer<QWidget> where(sheet);
    // Passing the sheet as the receiver ties the connection to its lifetime.
    QObject::connect(printButton, &QToolButton::clicked, sheet, [where, number] {
        startDetached(printDispatch(where, number), QStringLiteral("print delivery note"));
    });
    QObject::connect(emailButton, &QToolButton::clicked, sheet, [where, number] {
        openEmailSheet(
            where,
            [where, number](QString email) {
                startDetached(emailDispatch(where, number, email), QStringLiteral("e-mail delivery note"));
            },
            true);
    });
    ModalOptions options;
    options.backgroundColor = QColor(Qt::white);
    startDetached(myModal(context, sheet, options), QStringLiteral("delivery note"));
}

// The same request as for viewing, with an empty address and the last argument true. The returned
// note is ignored; only a failure is reported.
QCoro::Task<void> PreviewUtils::printDispatch(QPointer<QWidget> context, QString number)
{
    std::optional<QString> failure;
    try {
        co_await PosMwUtils::getDeliveryNote(number, previewFormat(), previewLayout(), QString(), true);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure)
        co_await showAlertDialog(*failure, AlertOptions().inContext(context));
}

// Differs from `printDispatch` only in the last two arguments: the address is given and the flag
// is false.
QCoro::Task<void> PreviewUtils::emailDispatch(QPointer<QWidget> context, QString number, QString email)
{
    std::optional<QString> failure;
    try {
        co_await PosMwUtils::getDeliveryNote(number, previewFormat(), previewLayout(), email, false);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure)
        co_await showAlertDialog(*failure, AlertOptions().inContext(context));
}

void PreviewUtils::openEmailSheet(QPointer<QWidget> context, std::function<void(QString)> onSend,
                                  bool rememberAddress)
{
    EmailDialogOptions dialogOptions;
    // The dialog also hands over an optional second value, which is not passed on.
    dialogOptions.onSend = [onSend](QString address, std::optional<QString>) { onSend(address); };
    dialogOptions.rememberAddress = rememberAddress;
    auto* dialog = new EmailDialog(std::move(dialogOptions));
    QPointer<EmailDialog> self(dialog);
    QObject::connect(dialog, &EmailDialog::closeRequested, dialog, [self] {
        // The dialog itself is the context here, so the search for a sheet starts at the dialog
        // and closes its own sheet, not the preview beneath it.
        if (self)
            closePreview(self, true);
    });
    ModalOptions options;
    options.asModalOnLarge = true;
    startDetached(myModal(context, dialog, options), QStringLiteral("e-mail sheet"));
    // QCoro tasks start running when called, so `myModal` has already begun with the dialog when
    // it is given the focus.
    dialog->setFocus();
}

// A null context is accepted, which lets actions call this after a wait without testing the
// preview first.
void PreviewUtils::closePreview(QWidget* context, bool alsoOnLarge)
{
    if (!context)
        return;
    // Climbs from the context to the nearest enclosing `ModalSheet`. If there is one, only that
    // sheet is removed, and the route underneath isn't popped.
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<ModalSheet*>(w)) {
            // On the wide layout a sheet stays open unless the caller asked otherwise; an e-mail
            // dialog is the exception and closes either way.
            if (AdaptiveLayoutRoute::instance().isLarge() && !alsoOnLarge && !qobject_cast<EmailDialog*>(context))
                return;
            if (Navigator* navigator = Navigator::of(sheet))
                navigator->removeOverlay(sheet);
            return;
        }
    }
    // Without a sheet around it, the context is a routed page: popped on the narrow layout, and on
    // the wide one only with `alsoOnLarge`.
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    if (route.isLarge() && !alsoOnLarge)
        return;
    route.pop(context);
}
