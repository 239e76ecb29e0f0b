/*
 * Puts one shared set of view settings on a list; uniform sizes let Qt measure one row for all, so
 * row heights must not differ.
 */
#include "widgets/primitives/row_list.h"

#include <QListView>

void setUpRowList(QListView* list)
{
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
