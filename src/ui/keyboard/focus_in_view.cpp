#include "keyboard/focus_in_view.h"

#include <QApplication>
#include <QScrollArea>

#include <algorithm>

namespace {

// Innermost first: each outer area then sees the control where the inner one left it.
void bringIntoView(QWidget* control)
{
    if (!control || !control->isVisible())
        return;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        // A small margin, so that the ring drawn around the control shows too.
        const int margin = std::min(area->viewport()->height() / 4, control->fontMetrics().height());
        area->ensureWidgetVisible(control, margin, margin);
    }
}

} // namespace

void focus_in_view::install()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { bringIntoView(now); });
}
