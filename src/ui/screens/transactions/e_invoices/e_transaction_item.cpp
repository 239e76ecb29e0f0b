/*
 * Runs the actions of one e-invoice as coroutines: reload it, open its PDF page, open an
 * attachment, show its comment. Each one holds a shared pointer to the item in its own frame, so
 * the item outlives the wait for the middleware even if its creator lets go. The list and the
 * pages are held as QPointer and tested again after a wait, since they can be closed meanwhile. A
 * reload takes its ticket from the list's model before the request is sent, then updates the
 * item's own copy and offers it to the model.
 */
#include "screens/transactions/e_invoices/e_transaction_item.h"

#include "screens/transactions/e_invoices/e_invoice_actions.h"
#include "screens/transactions/e_invoices/e_invoices_model.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QLabel>

#include <QCoroTimer>

namespace {

constexpr int kAttachmentDelayMs = 200;

} // namespace

ETransactionItem::ETransactionItem(EInvoice invoice, QString type, QPointer<ETransactions> list)
    : m_invoice(std::move(invoice))
    , m_type(std::move(type))
    , m_list(std::move(list))
{
}

// Ask for this after a wait, not before: m_list turns null when the list is destroyed, and the
// message then goes to the window's root.
QWidget* ETransactionItem::context() const
{
    if (m_list)
        return m_list;
    return Navigator::root();
}

// The 0 is not compared with anything: once the list is gone m_list stays null, and onChanged()
// does nothing either.
quint64 ETransactionItem::takeTicket() const
{
    return m_list ? m_list->model()->takeTicket() : 0;
}

// The model may refuse the copy because the row is gone or a later request has filled it. The item
// keeps its own new copy all the same.
void ETransactionItem::onChanged(const EInvoice& invoice, quint64 ticket)
{
    if (m_list)
        m_list->model()->replace(invoice, ticket);
}

QCoro::Task<bool> ETransactionItem::getTransactionDetails(bool refresh)
{
    // The item must already be owned by a shared_ptr, or shared_from_this() throws.
    auto keep = shared_from_this();
    // The ticket is taken before the request goes out, so it orders answers by when they were
    // asked for, not by when they arrive.
    const quint64 ticket = takeTicket();
    std::optional<EInvoice> read;
    QString failure;
    try {
        read = co_await PosMwUtils::getETransaction(id(), m_type, refresh);
    } catch (...) {
        // co_await is not allowed inside a catch block, so the text is kept here and the dialog is
        // shown after it.
        failure = failureText(std::current_exception());
    }
    if (!read) {
        co_await showAlertDialog(failure, AlertOptions().inContext(context()));
        co_return false;
    }
    m_invoice = *read;
    // The row shows its copy: the list's entry follows every reload.
    onChanged(m_invoice, ticket);
    co_return true;
}

QCoro::Task<void> ETransactionItem::refresh()
{
    auto keep = shared_from_this();
    const bool reloaded = co_await getTransactionDetails(true);
    // A failed reload has already been alerted by getTransactionDetails(), so only success is
    // reported here.
    if (reloaded && m_list)
        showToast(translate(QStringLiteral("eInvoice_statusRefreshed")),
                  ToastOptions().inContext(m_list).withType(ToastType::success));
}

QCoro::Task<void> ETransactionItem::open(LoadingOverlay* spinner)
{
    auto keep = shared_from_this();
    const quint64 ticket = takeTicket();
    std::optional<EInvoice> read;
    QString failure;
    try {
        read = co_await PosMwUtils::getETransaction(id(), m_type, false);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    std::optional<QByteArray> pdf;
    // The PDF is fetched only once the e-invoice has been read, and its failure does not stop the
    // page from opening.
    if (read) {
        try {
            pdf = co_await PosMwUtils::getETransactionPdf(id(), m_type);
        } catch (...) {
            pdf.reset();
        }
    }
    // The spinner is a plain pointer used after both waits, so the caller must keep it alive until
    // this point.
    if (spinner)
        spinner->hide();
    if (!read) {
        co_await showAlertDialog(failure, AlertOptions().inContext(context()));
        co_return;
    }
    m_invoice = *read;
    onChanged(m_invoice, ticket);
    // The list may have been closed during the waits. The item has its new copy, but there is
    // nothing left to open the page from.
    if (!m_list)
        co_return;
    PdfViewPage::Options options;
    // Without the PDF the page says so, and the actions stay at hand.
    options.bytes = pdf.value_or(QByteArray());
    options.menuItems = EInvoiceActions::getMenuItems(m_type, m_invoice);
    options.attachments = m_invoice.attachments;
    options.reportName = translateOr(QStringLiteral("eInvoice_") + m_invoice.type, QStringLiteral("eInvoice_Invoice"))
        + QLatin1Char(' ') + m_invoice.invoiceNumber;
    // Capturing `keep` ties the item's life to the page: the menu still works after the list has
    // dropped the row.
    options.onSelected = [keep](const QString& value, QWidget* page) {
        auto* viewer = qobject_cast<PdfViewPage*>(page);
        EInvoiceActions::onSelected(keep, value, viewer ? viewer->file() : QByteArray(), page);
    };
    // The attachments menu needs the page it belongs to, which exists only once it is made.
    auto pageRef = std::make_shared<QPointer<QWidget>>();
    // The callback shares the holder and reads it when an attachment is chosen, by which time it
    // has been set below. The QPointer inside does not keep the page alive and is null once the
    // page is gone.
    options.onSelectedAttachment = [keep, pageRef](int index) {
        startDetached(keep->openAttachment(*pageRef, index), QStringLiteral("e-invoice attachment"));
    };
    auto* page = new PdfViewPage(std::move(options));
    // The number comes from the e-invoice system: shown as it is, never as markup.
    page->appBar()->titleLabel()->setTextFormat(Qt::PlainText);
    *pageRef = page;
    page->setObjectName(QString::number(id()));
    AdaptiveLayoutRoute::instance().push(m_list, page, true);
}

QCoro::Task<void> ETransactionItem::openAttachment(QPointer<QWidget> page, int index)
{
    auto keep = shared_from_this();
    QByteArray bytes;
    try {
        bytes = co_await PosMwUtils::getETransactionAttachmentPdf(id(), m_type, index);
    } catch (...) {
        co_return; // nothing opens, and nothing is said
    }
    // The page can be closed during the download or during the short delay that follows, so it is
    // tested after each wait.
    if (!page)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(kAttachmentDelayMs));
    if (!page)
        co_return;
    // The index is checked again because a reload may have replaced m_invoice while this waited.
    // Index 2 with only two attachments left gives an empty id, and the title falls back to the
    // word for "document".
    const QString attachmentId = index >= 0 && index < m_invoice.attachments.size() ? m_invoice.attachments[index].id.value_or(QString()) : QString();
    PdfViewPage::Options options;
    options.bytes = bytes;
    options.reportName = attachmentId.isEmpty() ? translate(QStringLiteral("document")) : attachmentId;
    AdaptiveLayoutRoute& route = AdaptiveLayoutRoute::instance();
    const bool large = route.isLarge();
    if (large) {
        options.menuItems = { { { QStringLiteral("printSystem"), translate(QStringLiteral("printSystem")) } } };
        // The menu has a single entry, so the chosen value is ignored. The bytes are captured by
        // value because this function has ended by the time the entry is used.
        options.onSelected = [bytes](const QString&, QWidget* attachmentPage) {
            startDetached(EInvoiceActions::printSystem(attachmentPage, bytes), QStringLiteral("print attachment"));
        };
    }
    auto* attachmentPage = new PdfViewPage(std::move(options));
    attachmentPage->appBar()->titleLabel()->setTextFormat(Qt::PlainText);
    attachmentPage->setObjectName(QStringLiteral("attachment-%1").arg(index));
    route.push(page, attachmentPage, true, large);
}

QCoro::Task<void> ETransactionItem::showComment()
{
    auto keep = shared_from_this();
    // The title key is built from the status: "Rejected" gives "eInvoice_rejected_comment". The
    // text comes from the item's own copy, without a new request.
    const QString status = m_invoice.status.value_or(QString());
    co_await showMyDialog(context(), m_invoice.getComment(),
                          translate(QStringLiteral("eInvoice_") + status.toLower() + QStringLiteral("_comment")));
}
