#include "keyboard/current_item_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QTimer>

namespace {

// The accessible child of `view` that stands for its current item; -1 when there is none (no
// current item, or one nested in a tree).
int currentChild(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || current.parent().isValid())
        return -1;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    return cell ? face->indexOfChild(cell) : -1;
}

} // namespace

void current_item_focus::install()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        auto* view = qobject_cast<QAbstractItemView*>(now);
        if (!view || !view->currentIndex().isValid() || !QAccessible::isActive())
            return;
        // After Qt has told the view itself.
        QTimer::singleShot(0, view, [view] {
            if (view->hasFocus())
                announce(view);
        });
    });
}

void current_item_focus::announce(QWidget* control)
{
    if (!control)
        return;
    QAccessibleEvent event(control, QAccessible::Focus);
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        if (const int child = currentChild(view); child >= 0)
            event.setChild(child);
    }
    QAccessible::updateAccessibility(&event);
}
