/*
 * Puts together the invoice table: a header, a divider and a list whose rows the delegate paints.
 * New lines enter through InvoiceTable::setLines, which updates the model first and then switches
 * the discount column in delegate and header together. Clicks and keys travel the other way: the
 * view reports a row, and InvoiceTable passes it on unless the bill is read-only. A resize of the
 * viewport sets the delegate's row width, lays the rows out again and refits the header, so that
 * titles and numbers stay aligned.
 */
#include "screens/invoice/invoice_table.h"

#include "localization/theme_applier.h"
#include "screens/invoice/invoice_columns.h"
#include "screens/invoice/invoice_row_delegate.h"
#include "screens/invoice/invoice_table_model.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Has to equal the right padding in the row delegate, or the titles shift against the numbers.
constexpr double kTableRightPadding = 8;
constexpr double kHeaderHeight = 26;
constexpr double kGap = 6;

} // namespace

// ---- InvoiceTableView ----------------------------------------------------------------------------

InvoiceTableView::InvoiceTableView(QWidget* parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("invoiceTableView"));
    setAccessibleName(translate(QStringLiteral("items")));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With pixel steps the scroll bar's value is a pixel offset, which lets the animation of
    // scrollToEnd glide; with item steps it would jump from row to row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void InvoiceTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The row under the release position counts. It is looked up before the base class handles the
    // event and emits its own signals.
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    // visualRect and the event position are both in viewport coordinates, so they compare
    // directly, also when the list is scrolled.
    if (InvoiceRowDelegate::deleteRect(visualRect(index)).contains(event->position().toPoint()))
        Q_EMIT deleteRequested(index.row());
    else
        Q_EMIT openRequested(index.row());
}

void InvoiceTableView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        // The keys handled here return without reaching QListView, which would otherwise also use
        // them for its own selection or activation.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Q_EMIT openRequested(index.row());
            event->accept();
            return;
        case Qt::Key_Delete:
            Q_EMIT deleteRequested(index.row());
            event->accept();
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

bool InvoiceTableView::viewportEvent(QEvent* event)
{
    // The delegate must know the new width before the rows are laid out, as its sizeHint wraps
    // names to it. The layout is only scheduled, so several resizes in a row cost one pass.
    if (event->type() == QEvent::Resize) {
        if (auto* delegate = qobject_cast<InvoiceRowDelegate*>(itemDelegate()))
            delegate->setRowWidth(viewport()->width());
        scheduleDelayedItemsLayout();
        Q_EMIT rowWidthChanged();
    }
    return QListView::viewportEvent(event);
}

void InvoiceTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // A step of the sweep changes no size: the row is repainted, and the list is not laid out
    // anew (QListView would, and repaint every visible row at every frame).
    if (roles.size() == 1 && roles.first() == InvoiceTableModel::ShimmerRole) {
        // Calls the grandparent on purpose, past QListView. The test needs ShimmerRole as the sole
        // role, just as the model's tick sends it; setLines sends no roles, which means everything
        // changed and takes the full path below.
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
    // A changed line may take more or fewer lines of text.
    scheduleDelayedItemsLayout();
}

// ---- InvoiceTableHeader ----------------------------------------------------------------------------

InvoiceTableHeader::InvoiceTableHeader(QListView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("invoiceTableHeader"));
}

void InvoiceTableHeader::setShowDiscount(bool show)
{
    if (show == m_showDiscount)
        return;
    m_showDiscount = show;
    relayout();
}

QFont InvoiceTableHeader::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// Returns the columns in logical pixels but sets `left` in real pixels, the same start as in the
// rows. The viewport's width is used rather than the header's own, because a visible scroll bar
// makes the rows narrower than the header.
InvoiceColumns InvoiceTableHeader::columns(double* left) const
{
    // m_view is null once the view has been destroyed; the header's own width then stands in.
    const int rowWidth = m_view ? m_view->viewport()->width() : width();
    *left = Scale::exact(InvoiceColumns::kDelete);
    const double content = rowWidth - *left - Scale::exact(kTableRightPadding);
    return InvoiceColumns::forWidth(content / Scale::factor(), m_showDiscount);
}

bool InvoiceTableHeader::nameOnItsOwnLine() const
{
    double left = 0;
    const InvoiceColumns c = columns(&left);
    const QFontMetricsF metrics(boldFont());
    // Name and price titles share the price column, one at its left edge and one at its right. At
    // a scale of 1, a viewport of 360 without discount leaves 316 of content, 80 for quantity and
    // 118 for price. Titles of 90 and 40 need 90 + 40 + 6 = 136, so the name moves to its own
    // line.
    const double needed = metrics.horizontalAdvance(translate(QStringLiteral("articleName")))
        + metrics.horizontalAdvance(translate(QStringLiteral("price"))) + Scale::exact(kGap);
    return needed > Scale::exact(c.price);
}

QSize InvoiceTableHeader::sizeHint() const
{
    const int line = std::max(Scale::px(kHeaderHeight), QFontMetrics(boldFont()).height() + Scale::px(6));
    return { Scale::px(200), nameOnItsOwnLine() ? 2 * line - Scale::px(6) : line };
}

void InvoiceTableHeader::relayout()
{
    // The name goes on a line of its own when it does not fit beside the price title, as in the
    // rows: nothing is cut.
    setFixedHeight(sizeHint().height());
    update();
}

void InvoiceTableHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont bold = boldFont();
    painter.setFont(bold);
    painter.setPen(theme_applier::activeTheme().textColor);
    double left = 0;
    const InvoiceColumns columns = this->columns(&left);
    const QFontMetricsF metrics(bold);
    const bool twoLines = nameOnItsOwnLine();
    const double lineHeight = twoLines ? height() / 2.0 : height();
    // On two lines the number titles move to the lower half, next to the divider and the rows.
    const double numbersTop = twoLines ? lineHeight : 0;

    double x = left;
    const auto cell = [&](double logicalWidth, const QString& key) {
        const double w = Scale::exact(logicalWidth);
        if (w > 0)
            painter.drawText(QRectF(x, numbersTop, w, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             metrics.elidedText(translate(key), Qt::ElideRight, w));
        x += w;
    };
    const QString name = translate(QStringLiteral("articleName"));
    if (twoLines) {
        const double all = Scale::exact(columns.content);
        painter.drawText(QRectF(left, 0, all, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(name, Qt::ElideRight, all));
    } else {
        // Needs no ellipsis: nameOnItsOwnLine has already found room for it beside the price
        // title.
        painter.drawText(QRectF(left, 0, Scale::exact(columns.price), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    cell(columns.price, QStringLiteral("price"));
    if (m_showDiscount)
        cell(columns.discount, QStringLiteral("shortDiscount"));
    cell(columns.quantity, QStringLiteral("quantityShort"));
    cell(columns.total, QStringLiteral("total"));
}

// ---- InvoiceTable ----------------------------------------------------------------------------------

InvoiceTable::InvoiceTable(QWidget* parent)
    : QWidget(parent)
    , m_model(new InvoiceTableModel(this))
    , m_delegate(new InvoiceRowDelegate(this))
    , m_view(new InvoiceTableView(this))
    , m_header(new InvoiceTableHeader(m_view, this))
{
    setObjectName(QStringLiteral("invoiceTable"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("invoiceTableDivider"));
    QPalette grey = divider->palette();
    grey.setColor(QPalette::WindowText, theme_applier::activeTheme().dividerColor);
    divider->setPalette(grey);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(divider);
    layout->addWidget(m_view, 1);

    // The view emits for clicks and keys alike, whether or not the bill can be edited; the
    // read-only rule is applied here for both.
    connect(m_view, &InvoiceTableView::deleteRequested, this, [this](int row) {
        if (!m_readOnly)
            Q_EMIT deleteRequested(row);
    });
    // The view emits this after it has its new viewport width, which the header reads back to
    // choose one line or two.
    connect(m_view, &InvoiceTableView::rowWidthChanged, m_header, &InvoiceTableHeader::relayout);
    connect(m_view, &InvoiceTableView::openRequested, this, [this](int row) {
        if (!m_readOnly)
            Q_EMIT openRequested(row);
    });

    m_scroll.setDuration(200);
    m_scroll.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_view->verticalScrollBar()->setValue(value.toInt()); });
}

void InvoiceTable::setLines(const QList<Item>& lines, bool eInvoice, bool discountAllowed, bool readOnly, bool reverse)
{
    m_readOnly = readOnly;
    m_delegate->setReadOnly(readOnly);
    m_delegate->setHighlightFirstOnly(reverse);
    // Read before the model changes, since a reset clears the current index. If row 4 was current
    // and three lines remain, min(4, 2) picks row 2; with no current row this is -1 and none is
    // picked.
    const int current = m_view->currentIndex().row();
    m_model->setLines(lines, eInvoice);
    // Asks the model for discounts, so it must follow the model's setLines.
    const bool showDiscount = discountAllowed && m_model->anyDiscount();
    if (showDiscount != m_delegate->showDiscount()) {
        m_delegate->setShowDiscount(showDiscount);
        m_header->setShowDiscount(showDiscount);
        // Row heights do not depend on the discount column, so a repaint is enough and no layout
        // is needed.
        m_view->viewport()->update();
    }
    // Keep a keyboard position after the current row was removed or replaced.
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0 && current >= 0)
        m_view->setCurrentIndex(m_model->index(std::min(current, m_model->rowCount() - 1)));
}

bool InvoiceTable::discountColumnShown() const
{
    return m_delegate->showDiscount();
}

void InvoiceTable::scrollToEnd()
{
    // After the layout of new rows, so that the end is where the last row really is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Runs the pending layout now; until then the bar's maximum still belongs to the old
            // rows.
            m_view->doItemsLayout();
            QScrollBar* bar = m_view->verticalScrollBar();
            if (bar->value() == bar->maximum())
                return;
            // A scroll still under way is stopped, and the new one starts from where the bar
            // stands, so quick additions do not make the list jump back.
            m_scroll.stop();
            m_scroll.setStartValue(bar->value());
            m_scroll.setEndValue(bar->maximum());
            m_scroll.start();
        },
        Qt::QueuedConnection);
}
