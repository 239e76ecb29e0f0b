/*
 * Paints the parts that list rows share, taking every colour from the option's palette and
 * choosing by its state. The edge draws the divider first and the focus ring after it, so the ring
 * lies on top. Background and ring must agree on the fill, with selection winning over hover, or
 * the ring would be matched to a colour that is not on screen.
 */
#include "widgets/primitives/row_painting.h"

#include "localization/focus_ring_colour.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

QColor chosenRowFill(const QPalette& palette)
{
    // 170 multiplies the HSV value by 1.7; what exceeds the maximum is taken off the saturation,
    // so a bright highlight turns pale.
    return palette.color(QPalette::Highlight).lighter(170);
}

void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, chosenRowFill(option.palette));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, option.palette.color(QPalette::AlternateBase));
}

void paintRowEdge(QPainter* painter, const QStyleOptionViewItem& option)
{
    const QRect& rect = option.rect;
    painter->setPen(option.palette.color(QPalette::Mid));
    // QRect::bottom() is top + height - 1: a row 30 high starting at 0 gets its line at 29, inside
    // the row.
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    paintRowFocus(painter, option);
}

void paintRowFocus(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    // The ring covers the row's fill (the light highlight of a chosen row) and its divider.
    const QPalette& palette = option.palette;
    // An unselected row without the mouse gets no fill of its own, so the view's base colour is
    // taken to be behind it.
    QColor fill = palette.color(QPalette::Base);
    if (option.state & QStyle::State_Selected)
        fill = chosenRowFill(palette);
    else if (option.state & QStyle::State_MouseOver)
        fill = palette.color(QPalette::AlternateBase);
    focus_ring::paint(*painter, QRectF(option.rect), focus_ring::ringOver({ fill, palette.color(QPalette::Mid) }));
}
