#include "utils/selection_area.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

const char* const kAreaProperty = "selectionArea";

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
    // A label inside a button is the button's face: a press there must reach the button.
    for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(w))
            return;
        if (w->property(kAreaProperty).toBool() || w->isWindow())
            break;
    }
    const Qt::TextInteractionFlags flags = label->textInteractionFlags();
    if (!(flags & Qt::TextSelectableByMouse))
        label->setTextInteractionFlags(flags | Qt::TextSelectableByMouse);
}
