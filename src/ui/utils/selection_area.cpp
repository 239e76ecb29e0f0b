#include "utils/selection_area.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

const char* const kAreaProperty = "selectionArea";
const char* const kTapTargetProperty = "tapTarget";

} // namespace

SelectionArea& SelectionArea::instance()
{
    // Watches the polish of every widget (sent once, before a widget first shows) for labels that
    // land inside an area later. Lives as long as the process.
    static auto* area = [] {
        auto* created = new SelectionArea;
        qApp->installEventFilter(created);
        return created;
    }();
    return *area;
}

void SelectionArea::mark(QWidget* root)
{
    if (!root)
        return;
    instance();
    root->setProperty(kAreaProperty, true);
    for (QLabel* label : root->findChildren<QLabel*>())
        makeSelectable(label);
}

bool SelectionArea::isInside(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kAreaProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void SelectionArea::markTapTarget(QWidget* widget)
{
    if (!widget)
        return;
    widget->setProperty(kTapTargetProperty, true);
    // Labels the area made selectable before the widget was marked give the press back.
    for (QLabel* label : widget->findChildren<QLabel*>())
        label->setTextInteractionFlags(label->textInteractionFlags() & ~Qt::TextSelectableByMouse);
}

bool SelectionArea::isTapTarget(const QWidget* widget)
{
    return widget && (qobject_cast<const QAbstractButton*>(widget) || widget->property(kTapTargetProperty).toBool());
}

bool SelectionArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && isInside(label))
            makeSelectable(label);
    }
    return false;
}

void SelectionArea::makeSelectable(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label || label->property("selectable") == QVariant(false))
        return;
    // A label inside a button or a tapped row is part of its face: a press there must reach it.
    for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
        if (isTapTarget(w))
            return;
        if (w->property(kAreaProperty).toBool() || w->isWindow())
            break;
    }
    const Qt::TextInteractionFlags flags = label->textInteractionFlags();
    if (!(flags & Qt::TextSelectableByMouse))
        label->setTextInteractionFlags(flags | Qt::TextSelectableByMouse);
}
