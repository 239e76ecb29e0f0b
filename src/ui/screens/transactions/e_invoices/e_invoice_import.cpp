/*
 * Shows what importing an e-invoice would bring and, after a confirmation, runs the import. The
 * constructor only builds three pages (progress, error, rows); getData() has to be started from
 * outside and fills either the model or the error state. importData() then repeats the same
 * request with its second argument false. Both are coroutines that may outlive the widget, so they
 * check a QPointer after waiting before they touch members. showState() derives the visible page,
 * the button and the keyboard focus from the members, and has to be called after these change.
 */
#include "screens/transactions/e_invoices/e_invoice_import.h"

#include "keyboard/escape_route.h"
#include "screens/transactions/e_invoices/import_result_delegate.h"
#include "screens/transactions/e_invoices/import_results_model.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/progress_ring.h"
#include "widgets/viewers/page_closer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

EInvoiceImport::EInvoiceImport(qint64 invoiceId, std::function<void()> onImported, QWidget* parent)
    : QWidget(parent)
    , m_invoiceId(invoiceId)
    , m_onImported(std::move(onImported))
    , m_model(new ImportResultsModel(this))
    , m_pages(new QStackedWidget(this))
    , m_progress(new ProgressRing(48, 5, this))
    , m_errorPage(new QWidget(this))
    , m_errorText(new QLabel(m_errorPage))
    , m_close(new QPushButton(translate(QStringLiteral("close")), m_errorPage))
    , m_resultsPage(new QWidget(this))
    , m_import(new QPushButton(translate(QStringLiteral("importResultsButton")), m_resultsPage))
    , m_view(new QListView(m_resultsPage))
{
    setObjectName(QStringLiteral("eInvoiceImport"));
    // Named for the keyboard that rests on the page while its rows load.
    setAccessibleName(translate(QStringLiteral("importResults")));
    m_progress->setSpinning(true);
    auto* progressPage = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(progressPage);
    progressColumn->addStretch(1);
    progressColumn->addWidget(m_progress, 0, Qt::AlignCenter);
    progressColumn->addStretch(1);

    m_errorText->setObjectName(QStringLiteral("importError"));
    // A failure text may contain characters that look like markup; they are shown as they are.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setStyleSheet(QStringLiteral("color:#f44336;"));
    m_close->setObjectName(QStringLiteral("closeImport"));
    m_close->setAutoDefault(true); // Enter presses the focused button
    connect(m_close, &QPushButton::clicked, this, &EInvoiceImport::closeView);
    auto* errorColumn = new QVBoxLayout(m_errorPage);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_errorText);
    errorColumn->addSpacing(Scale::px(12));
    errorColumn->addWidget(m_close, 0, Qt::AlignCenter);
    errorColumn->addStretch(1);

    auto* title = new QLabel(translate(QStringLiteral("importResults")), m_resultsPage);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_import->setAutoDefault(true);
    m_import->setIcon(Icons::icon(QStringLiteral("file_download"), palette().color(QPalette::ButtonText)));
    QPointer<EInvoiceImport> self(this);
    // The press starts a coroutine and returns at once; importData() itself turns away a press
    // that comes too early or twice.
    connect(m_import, &QPushButton::clicked, this, [self] {
        if (self)
            startDetached(self->importData(), QStringLiteral("e-invoice import"));
    });
    m_view->setObjectName(QStringLiteral("importRows"));
    m_view->setAccessibleName(translate(QStringLiteral("importResults")));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new ImportResultDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(m_import);
    auto* resultsColumn = new QVBoxLayout(m_resultsPage);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->addLayout(header);
    resultsColumn->addWidget(m_view, 1);

    // The progress page must be added first, because showState() selects it by index 0.
    m_pages->addWidget(progressPage);
    m_pages->addWidget(m_errorPage);
    m_pages->addWidget(m_resultsPage);
    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(15);
    column->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(m_pages, 1);
    setMinimumHeight(Scale::px(320));
    escape_route::onEscape(this, [this] {
        closeView();
        return true;
    });
    // No rows and no error yet, so this opens on the progress page.
    showState();
}

// An error comes before rows, and rows before progress.
void EInvoiceImport::showState()
{
    if (m_error || m_failure) {
        // An answered error is looked up by its code: 409 gives "importError_409", a missing code
        // "importError_0", with "importFailed" as the fallback. Without such an answer, m_failure
        // holds finished text and is shown directly.
        m_errorText->setText(m_error ? translateOr(QStringLiteral("importError_") + QString::number(m_error->statusCode.value_or(0)),
                                                   QStringLiteral("importFailed"))
                                     : *m_failure);
        m_pages->setCurrentWidget(m_errorPage);
        setFocusProxy(m_close);
        return;
    }
    if (m_model->rowCount() == 0) {
        m_pages->setCurrentIndex(0);
        // The progress page has nothing to focus, so the widget keeps the keyboard itself and
        // Escape still reaches it.
        setFocusProxy(nullptr);
        return;
    }
    m_import->setVisible(m_canImport);
    m_import->setEnabled(!m_importing);
    m_pages->setCurrentWidget(m_resultsPage);
    // The cast is needed because the two pointer types have no common type for the conditional.
    // Without an importable row the button is hidden, so the list takes the focus.
    setFocusProxy(m_canImport ? static_cast<QWidget*>(m_import) : m_view);
}

// Ends in one of three states: rows in the model, an error answer in m_error, or a text in
// m_failure. A thrown exception is caught and turned into text, so it does not leave the
// coroutine.
QCoro::Task<void> EInvoiceImport::getData()
{
    QPointer<EInvoiceImport> self(this);
    std::optional<OrError<QList<ImportResult>>> answer;
    QString failure;
    try {
        answer = co_await PosMwUtils::getImportFromEInvoice(m_invoiceId, true);
    } catch (...) {
        // Only a local is written here, since the widget may be gone by now.
        failure = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!answer) {
        // No answer the view can read: say so, and stay closable.
        m_failure = failure.isEmpty() ? translate(QStringLiteral("genericError")) : failure;
    } else if (const auto* error = std::get_if<ErrorResponse>(&*answer)) {
        m_error = *error;
    } else {
        m_model->setRows(std::get<QList<ImportResult>>(*answer));
    }
    // Has to follow setRows(), as it asks the rows now in the model.
    m_canImport = m_model->hasImportableRow();
    showState();
    // Also emitted after a failed load: it tells that loading is over, not that there are rows.
    Q_EMIT dataLoaded();
}

QCoro::Task<void> EInvoiceImport::importData()
{
    // One import at a time: a second press while one is asked for or running does nothing.
    if (m_importing || !m_canImport)
        co_return;
    // Set before the question opens, so a second press cannot open another one. Each way out on
    // which the widget still exists has to reset it.
    m_importing = true;
    QPointer<EInvoiceImport> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator)
        navigator = Navigator::root();
    // Stays false when there is no navigator to show the question on, so nothing is imported
    // unasked.
    bool confirmed = false;
    if (navigator) {
        // Shared between the dialog's callback and this coroutine, so the value can still be read
        // after the dialog is destroyed.
        auto answer = std::make_shared<bool>(false);
        YesNoOptions options;
        options.text = translate(QStringLiteral("importEInvoiceData"));
        options.onConfirm = [answer] { *answer = true; };
        auto* dialog = new YesNoDialog(std::move(options));
        dialog->setObjectName(QStringLiteral("importQuestion"));
        SignalLatch closed;
        // Waiting for the dialog's destruction covers every way of closing it; closing without a
        // confirmation leaves the answer false. The connection is made before the dialog is shown,
        // so the signal cannot be missed.
        QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
        navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
        co_await closed.wait();
        confirmed = *answer;
    }
    if (!self)
        co_return;
    if (!confirmed) {
        m_importing = false;
        co_return;
    }
    // Disabled only while the import runs: during the question the button stays where the
    // keyboard comes back to when the question closes.
    showState();
    // Copied because the widget, and m_onImported with it, may be destroyed while the import runs.
    const std::function<void()> onImported = m_onImported;
    bool imported = false;
    try {
        const auto answer = co_await PosMwUtils::getImportFromEInvoice(m_invoiceId, false);
        imported = !isError(answer);
    } catch (...) {
        // An exception is treated like an error answer: both end in the "importFailed" message
        // below.
        imported = false;
    }
    // Runs before the check on the widget: a finished import has to be reported even if the view
    // was closed meanwhile.
    if (imported && onImported)
        onImported();
    if (!self)
        co_return;
    m_importing = false;
    if (imported) {
        showToast(translate(QStringLiteral("importSuccess")), ToastOptions().withType(ToastType::success));
        // Emitted while the view is still open, before closeView() takes it away.
        Q_EMIT importFinished(true);
        closeView();
        co_return;
    }
    showToast(translate(QStringLiteral("importFailed")), ToastOptions().inContext(this).withType(ToastType::error));
    // m_importing is false again, so this re-enables the button and the import can be tried once
    // more.
    showState();
    Q_EMIT importFinished(false);
}

// Shared by the close button, Escape and a successful import; it closes the route around the
// widget, not just the widget.
void EInvoiceImport::closeView()
{
    closeEnclosingRoute(this);
}
