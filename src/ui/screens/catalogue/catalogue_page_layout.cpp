/*
 * Arranges widgets the caller has already created into a page, which becomes their owner through
 * its layouts. Both shapes centre the content between two stretches and pass the page's focus on
 * to it.
 */
#include "screens/catalogue/catalogue_page_layout.h"

#include "utils/scale.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

void layOutEditPage(QWidget* page, QWidget* bar, QWidget* form, double maxWidth, const QString& scrollName)
{
    form->setMaximumWidth(Scale::px(maxWidth));
    auto* content = new QWidget;
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    // Stretches rather than an alignment: an aligned item loses the form's height-for-width.
    centred->addStretch(0);
    // Only the form has a stretch factor, so it grows to its maximum first and the side stretches
    // share the rest: at scale 1, a 1000 pixel viewport with a maximum of 600 leaves 200 on each
    // side.
    centred->addWidget(form, 1);
    centred->addStretch(0);
    auto* scroll = new QScrollArea;
    // It only holds controls: the keyboard goes to them, and the frame shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(scrollName);
    // Makes the content follow the viewport's width; otherwise the form would not adapt to the
    // page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(scroll, 1);
    page->setFocusProxy(form);
}

void layOutListPage(QWidget* page, QWidget* bar, QWidget* list)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(list, 1);
    centred->addStretch(0);
    column->addLayout(centred, 1);
    page->setFocusProxy(list);
}
