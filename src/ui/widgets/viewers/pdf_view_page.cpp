/*
 * Shows a PDF held in memory below a title bar with optional attachments and actions menus. The
 * data passes along a chain, from m_file through m_buffer and m_document to m_view, where each
 * link reads from the one before; the constructor connects it in that order and the destructor
 * starts from the view. A document that cannot be shown is replaced by an error label. fitPages()
 * sets the zoom again on each show and resize.
 */
#include "widgets/viewers/pdf_view_page.h"

#include "services/translator.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QBuffer>
#include <QLabel>
#include <QLoggingCategory>
#include <QPdfDocument>
#include <QAccessibleWidget>
#include <QPdfView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcPdfView, "esir.ui.pdfview")

// The pages are a document to a screen reader (it scrolls them by the keys), not a bare pane.
QAccessibleInterface* pdfPagesFactory(const QString& key, QObject* object)
{
    auto* view = qobject_cast<QWidget*>(object);
    // The key is a class name. Null leaves other objects to the other accessibility factories.
    if (key != QLatin1String("QPdfView") || !view)
        return nullptr;
    return new QAccessibleWidget(view, QAccessible::Document);
}
}

PdfViewPage::PdfViewPage(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_file(m_options.bytes)
    , m_bar(new ViewerAppBar(this, m_options.reportName))
    , m_buffer(new QBuffer(&m_file, this))
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    setObjectName(QStringLiteral("pdfViewPage"));
    setAutoFillBackground(true);

    // A missing list and an empty one are treated alike: no button.
    if (m_options.attachments && !m_options.attachments->isEmpty()) {
        m_attachmentsButton = makeAttachmentsMenuButton(
            *m_options.attachments, [this](int index) { _onSelectedAttachment(index); }, m_bar);
        m_bar->addTrailing(m_attachmentsButton);
    }
    if (!m_options.menuItems.isEmpty()) {
        m_bar->addTrailingSpacing(15);
        m_actions = makeActionsMenuButton(
            m_options.menuItems,
            [this](const QString& value) {
                if (m_options.onSelected)
                    m_options.onSelected(value, this);
            },
            m_bar);
        m_bar->addTrailing(m_actions);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);

    // The document reads through this device, so it has to be open before load().
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    // A static initialiser runs once, so the first page installs the factory and later pages find
    // it in place.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pdfPagesFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    m_view->setObjectName(QStringLiteral("pdfPages"));
    m_view->setAccessibleName(m_options.reportName.isEmpty() ? translate(QStringLiteral("imageFormatPreview"))
                                                               : m_options.reportName);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    // In this mode the view keeps the factor that fitPages() sets; the fitting modes would work
    // out their own.
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    column->addWidget(m_view, 1);

    // A document without pages counts as unreadable too. The view is hidden, not deleted, because
    // fitPages() and the destructor still use it.
    if (m_document->status() != QPdfDocument::Status::Ready || m_document->pageCount() == 0) {
        qCWarning(lcPdfView) << "the document is not a readable PDF:" << m_document->error();
        m_view->hide();
        m_error = new QLabel(translate(QStringLiteral("pdfNotReadable")), this);
        m_error->setObjectName(QStringLiteral("pdfError"));
        m_error->setAlignment(Qt::AlignCenter);
        m_error->setWordWrap(true);
        column->addWidget(m_error, 1);
    }
}

PdfViewPage::~PdfViewPage()
{
    // The view must let go of the document before the buffer under it closes.
    m_view->setDocument(nullptr);
    m_document->close();
}

void PdfViewPage::_onSelectedAttachment(int index)
{
    // Calling an empty std::function throws, so without a handler the choice is ignored.
    if (m_options.onSelectedAttachment)
        m_options.onSelectedAttachment(index);
}

void PdfViewPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPages();
}

void PdfViewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window around the page may differ from the one at the last resize, so the width is
    // measured again.
    fitPages();
}

void PdfViewPage::fitPages()
{
    if (m_document->pageCount() == 0)
        return;
    // Pages as they are, but none wider than 0.8 of the window.
    double widestPoints = 0;
    for (int page = 0; page < m_document->pageCount(); ++page)
        widestPoints = qMax(widestPoints, m_document->pagePointSize(page).width());
    // A width of zero would otherwise end up as the divisor below.
    if (widestPoints <= 0)
        return;
    const double naturalWidth = widestPoints * logicalDpiX() / 72.0;
    // The limit is a share of the whole window, which may be wider than this page.
    const QWidget* frame = window() ? window() : this;
    const double maxWidth = frame->width() * kMaxPageWidthShare;
    // One factor, taken from the widest page, serves the whole document. At 96 dpi a page of 595
    // points is about 793 pixels wide; a window of 800 allows 640, so the zoom is about 0.81,
    // while a window of 1200 allows 960 and the zoom stays at 1.
    m_view->setZoomFactor(qMin(1.0, maxWidth / naturalWidth));
}
