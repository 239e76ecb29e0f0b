#include "widgets/primitives/row_painting.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight).lighter(170));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, option.palette.color(QPalette::AlternateBase));
}

void paintRowEdge(QPainter* painter, const QStyleOptionViewItem& option)
{
    const QRect& rect = option.rect;
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    paintRowFocus(painter, option);
}

void paintRowFocus(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_HasFocus)
        paintFocusFrame(painter, option.rect, option.palette.color(QPalette::Highlight));
}

void paintFocusFrame(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->save();
    QPen focus(color);
    focus.setWidth(2);
    painter->setPen(focus);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
