/*
 * Measures and paints the rows of the invoice list from the roles of InvoiceTableModel. sizeHint
 * and paint wrap the name through the same helpers, so the height reserved for a row matches the
 * lines drawn in it. The height depends on the view having passed its viewport width to
 * setRowWidth before it lays out. Each number cell starts where the one before it ended, at widths
 * taken from InvoiceColumns, which the header uses too.
 */
#include "screens/invoice/invoice_row_delegate.h"

#include "localization/theme_applier.h"
#include "screens/invoice/invoice_columns.h"
#include "screens/invoice/invoice_table_model.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "utils/wrapped_lines.h"
#include "widgets/article_row/shimmer_effect.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr double kPadding = 6;
constexpr double kNumbersHeight = 20;
constexpr double kRightPadding = 8;

// The name laid out in at most kMaxNameLines lines, the last one cut with an ellipsis.
QStringList nameLines(const QString& text, const QFont& font, double width)
{
    QStringList out = wrappedLines(text, font, width, InvoiceRowDelegate::kMaxNameLines);
    // A name without text still takes one blank line, so the numbers keep their place below it.
    if (out.isEmpty())
        out.append(QString());
    return out;
}

// The width left for name and numbers, in real pixels. InvoiceTableHeader::columns subtracts the
// same two margins; if they differ, the titles no longer stand over the numbers.
double contentWidth(int rowWidth)
{
    return rowWidth - Scale::exact(InvoiceColumns::kDelete) - Scale::exact(kRightPadding);
}

} // namespace

InvoiceRowDelegate::InvoiceRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect InvoiceRowDelegate::deleteRect(const QRect& rowRect)
{
    return QRect(rowRect.left(), rowRect.top(), Scale::px(InvoiceColumns::kDelete), rowRect.height());
}

QSize InvoiceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(InvoiceTableModel::NameRole).toString();
    // Only the name decides how tall a row is, so a new price or quantity reuses the entry.
    // Entries hold for one m_rowWidth; setRowWidth empties the cache when that changes.
    if (const auto it = m_heights.constFind(name); it != m_heights.constEnd())
        return QSize(m_rowWidth, *it);
    const qsizetype lines = nameLines(name, option.font, contentWidth(m_rowWidth)).size();
    const double lineHeight = QFontMetricsF(option.font).lineSpacing();
    // At a scale of 1, a name of two lines of 16 pixels gives 12 + 32 + 20 = 64.
    const double height = 2 * Scale::exact(kPadding) + lines * lineHeight + Scale::exact(kNumbersHeight);
    // Rounded up, as rounding down would cut a fraction of a pixel from the numbers at the bottom.
    const int rounded = int(std::ceil(height));
    m_heights.insert(name, rounded);
    return QSize(m_rowWidth, rounded);
}

void InvoiceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppTheme& theme = theme_applier::activeTheme();
    const QRect row = option.rect;
    painter->save();
    painter->setClipRect(row);

    const bool current = option.state & QStyle::State_HasFocus;
    if (option.state & QStyle::State_Selected || current) {
        QColor fill = theme.colorScheme.primary;
        // The fill is a faint tint of the primary colour, out of 255, and stronger on the focused
        // row than on one that is merely selected.
        fill.setAlpha(current ? 40 : 22);
        painter->fillRect(row, fill);
    }

    // The delete button.
    const QRect del = deleteRect(row);
    const QColor deleteColor = m_readOnly ? theme.disabledColor : theme.colorScheme.error;
    const QPixmap icon = Icons::pixmap(QStringLiteral("remove_circle"), deleteColor, 22);
    // The pixmap counts device pixels; divided by its ratio, the size fits the painter's logical
    // coordinates for centring.
    const QSizeF iconSize = QSizeF(icon.size()) / icon.devicePixelRatio();
    painter->drawPixmap(QPointF(del.center().x() - iconSize.width() / 2 + 1, del.center().y() - iconSize.height() / 2), icon);

    const double left = row.left() + Scale::exact(InvoiceColumns::kDelete);
    const double width = contentWidth(row.width());
    const double top = row.top() + Scale::exact(kPadding);
    const double lineHeight = QFontMetricsF(option.font).lineSpacing();

    // The name: error colour for an e-invoice line without category; otherwise the title colour,
    // swept by the highlight while the line is new.
    const QStringList lines = nameLines(index.data(InvoiceTableModel::NameRole).toString(), option.font, width);
    const QRectF nameRect(left, top, width, lines.size() * lineHeight);
    // The model answers -1 for a line that does not sweep and 0 to 1 while it does.
    const double sweep = index.data(InvoiceTableModel::ShimmerRole).toDouble();
    QPen namePen(theme.textColor);
    if (index.data(InvoiceTableModel::MissingCategoryRole).toBool()) {
        namePen = QPen(theme.colorScheme.error);
    } else if (sweep >= 0) {
        // New lines go to the top of a reversed bill: only the newest one lights up there.
        const bool highlighted = !m_highlightFirstOnly || index.data(InvoiceTableModel::NewestRole).toBool();
        const ShimmerEffect gradient(theme.textColor, highlighted ? theme.colorScheme.primary : theme.textColor);
        QLinearGradient g = gradient.gradientFor(nameRect.size(), sweep);
        // gradientFor knows only the size of the name, so both ends are moved to where this row
        // lies in the view.
        g.setStart(g.start() + nameRect.topLeft());
        g.setFinalStop(g.finalStop() + nameRect.topLeft());
        namePen = QPen(QBrush(g), 1);
    }
    painter->setFont(option.font);
    painter->setPen(namePen);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter->drawText(QRectF(left, top + i * lineHeight, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);

    // The numbers, right-aligned in their columns.
    const InvoiceColumns columns = InvoiceColumns::forWidth(width / Scale::factor(), m_showDiscount);
    const double numbersTop = nameRect.bottom();
    const double numbersHeight = Scale::exact(kNumbersHeight);
    double x = left;
    // Takes a logical width, scales it and moves x on, so the calls below must run in column
    // order.
    const auto cell = [&](double logicalWidth, const QString& text) {
        const double w = Scale::exact(logicalWidth);
        if (w > 0)
            painter->drawText(QRectF(x, numbersTop, w, numbersHeight), Qt::AlignRight | Qt::AlignVCenter, text);
        x += w;
    };
    painter->setPen(theme.textColor);
    cell(columns.price, index.data(InvoiceTableModel::PriceRole).toString());
    if (m_showDiscount)
        cell(columns.discount, index.data(InvoiceTableModel::DiscountRole).toString());
    cell(columns.quantity, index.data(InvoiceTableModel::QuantityRole).toString());
    cell(columns.total, index.data(InvoiceTableModel::TotalRole).toString());

    painter->setPen(QPen(theme.dividerColor, 1));
    painter->drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    painter->restore();
}
