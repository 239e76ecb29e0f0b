/*
 * Puts the content in a row between two stretches and makes that row the page of a frameless
 * scroll area, which resizes it to the viewport.
 */
#include "widgets/primitives/centred_scroll_column.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QWidget>

QScrollArea* centredScrollColumn(QWidget* content, int maxWidth, const QString& objectName, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    content->setMaximumWidth(maxWidth);
    // At 100 against 1 on each side the content gets nearly all the width until its maximum stops
    // it; the two stretches then share the rest equally.
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll->setWidget(centring);
    return scroll;
}
