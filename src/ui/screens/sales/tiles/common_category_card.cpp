/*
 * Draws a category tile through the group tile's painter and reports a left click on it.
 * paintEvent() goes through the same static paint() that other code can call without a widget, so
 * both give the same picture.
 */
#include "screens/sales/tiles/common_category_card.h"

#include "screens/sales/tiles/common_group_card.h"

#include <QMouseEvent>
#include <QPainter>

CommonCategoryCard::CommonCategoryCard(Shortcut shortcut, QWidget* parent)
    : QWidget(parent)
    , m_shortcut(std::move(shortcut))
{
    setObjectName(QStringLiteral("commonCategoryCard"));
}

void CommonCategoryCard::paint(QPainter& painter, const QRectF& rect, const Shortcut& shortcut)
{
    // The group face with the tree icon and without a subtitle.
    CommonGroupCard::Face face;
    face.name = shortcut.name.value_or(QString());
    face.color = shortcut.color;
    face.icon = QStringLiteral("account_tree");
    CommonGroupCard::paint(painter, rect, face);
}

void CommonCategoryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_shortcut);
}

void CommonCategoryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the widget is ignored, so dragging off the tile cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_shortcut);
}
