/*
 * Fills the background of an item row by its state: selection wins over hover, and a row with
 * neither is left unpainted.
 */
#include "widgets/primitives/row_background.h"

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
