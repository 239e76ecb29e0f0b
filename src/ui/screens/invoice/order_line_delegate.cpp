/*
 * Lays out, measures, paints and handles clicks for one row of the order list. All three overrides
 * take their rectangles from geometry, so the row height, the drawing and the click areas follow
 * one layout; a change of layout belongs there. Clicks are written to the model through setData,
 * and paint reads the state back through the model's roles.
 */
#include "screens/invoice/order_line_delegate.h"

#include "screens/invoice/order_lines_model.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

int pad()
{
    return Scale::px(8);
}

int mark()
{
    return Scale::px(20);
}

QFont titleFont(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QFont font = option.font;
    // Used for measuring as well as painting; bold text is wider, so a different font in either
    // place would wrap differently.
    font.setBold(index.data(OrderLinesModel::SelectAllRole).toBool());
    return font;
}

// The mark and its label side by side, `right` being the right edge.
QRect optionRect(const QFontMetrics& fm, const QString& label, int right, int top, int height)
{
    // With a mark of 20, a pad of 8 and a label 40 wide, the option is 20 + 4 + 40 = 64 wide.
    const int width = mark() + pad() / 2 + fm.horizontalAdvance(label);
    return QRect(right - width, top, width, height);
}

} // namespace

OrderLineDelegate::Geometry OrderLineDelegate::geometry(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Geometry g;
    const QRect r = option.rect;
    const int p = pad();
    g.check = QRect(r.left() + p, r.top() + p, mark(), mark());
    const int titleLeft = g.check.right() + p;
    // At least 1, so that a very narrow row still gives a valid width to wrap in.
    const int titleWidth = qMax(1, r.right() - p - titleLeft);
    const QFontMetrics titleMetrics(titleFont(option, index));
    // The height is practically unlimited, so the result is what the wrapped title really needs.
    const QRect bounds = titleMetrics.boundingRect(QRect(0, 0, titleWidth, 100000), Qt::TextWordWrap,
                                                   index.data(Qt::DisplayRole).toString());
    const int titleHeight = qMax(bounds.height(), mark());
    g.title = QRect(titleLeft, r.top() + p, titleWidth, titleHeight);

    const QFontMetrics fm(option.font);
    const int optionHeight = qMax(fm.height(), mark());
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1.
    const int optionTop = g.title.bottom() + 1 + p / 2;
    // Laid out from the right edge inwards: the kitchen's place depends on the width of the bar's
    // translated label.
    g.bar = optionRect(fm, translate(QStringLiteral("bar")), r.right() - p, optionTop, optionHeight);
    g.kitchen = optionRect(fm, translate(QStringLiteral("kitchen")), g.bar.left() - 2 * p, optionTop, optionHeight);
    // Must add up the same parts as above. With a pad of 8, and title and options 20 high each, it
    // is 8 + 20 + 4 + 20 + 8 = 60.
    g.height = p + titleHeight + p / 2 + optionHeight + p;
    return g;
}

QSize OrderLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.rect.width() <= 0)
        opt.rect.setWidth(Scale::px(400));
    return { opt.rect.width(), geometry(opt, index).height };
}

void OrderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const Geometry g = geometry(opt, index);
    // The widget's own style comes first, so that a style set on the list alone is respected.
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    painter->save();
    if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        QColor highlight = opt.palette.color(QPalette::Highlight);
        // Mostly transparent, so the text keeps its normal colour on a highlighted row.
        highlight.setAlpha(40);
        painter->fillRect(opt.rect, highlight);
    }
    const bool marked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    QStyleOptionButton box;
    box.rect = g.check;
    box.state = QStyle::State_Enabled | (marked ? QStyle::State_On : QStyle::State_Off);
    box.palette = opt.palette;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);

    painter->setPen(opt.palette.color(QPalette::Text));
    painter->setFont(titleFont(opt, index));
    painter->drawText(g.title, Qt::TextWordWrap | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());

    painter->setFont(opt.font);
    const QString destination = index.data(OrderLinesModel::DestinationRole).toString();
    const std::pair<QRect, QString> options[] = { { g.kitchen, order_lines::kKitchen }, { g.bar, order_lines::kBar } };
    for (const auto& [rect, key] : options) {
        QStyleOptionButton radio;
        // Centres the mark in the option's height: in 30 pixels a mark of 20 starts 5 down.
        radio.rect = QRect(rect.left(), rect.top() + (rect.height() - mark()) / 2, mark(), mark());
        radio.state = QStyle::State_Enabled | (marked && destination == key ? QStyle::State_On : QStyle::State_Off);
        radio.palette = opt.palette;
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, opt.widget);
        // The same offset that optionRect reserves, so the label fits its rectangle exactly.
        const QRect label = rect.adjusted(mark() + pad() / 2, 0, 0, 0);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, translate(key));
    }
    painter->restore();
}

bool OrderLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons, and a release that has left the row, change nothing.
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const Geometry g = geometry(option, index);
    const QPoint at = mouse->position().toPoint();
    // The options are tested before the row as a whole, or a click on them would toggle the check
    // mark.
    if (g.kitchen.contains(at))
        return model->setData(index, order_lines::kKitchen, OrderLinesModel::DestinationRole);
    if (g.bar.contains(at))
        return model->setData(index, order_lines::kBar, OrderLinesModel::DestinationRole);
    const bool marked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
