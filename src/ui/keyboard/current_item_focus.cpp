/*
 * Each focus change in the application is narrowed down to an item view with a valid current index
 * while accessibility is active. One turn of the event loop later the view is announced with the
 * child number looked up through its accessible table.
 */
#include "keyboard/current_item_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QTimer>

void current_item_focus::install()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        auto* view = qobject_cast<QAbstractItemView*>(now);
        if (!view || !view->currentIndex().isValid() || !QAccessible::isActive())
            return;
        // After Qt has told the view itself.
        QTimer::singleShot(0, view, [view] {
            // The keyboard may have moved on during that turn.
            if (view->hasFocus())
                announce(view);
        });
    });
}

int current_item_focus::currentChild(QWidget* control)
{
    auto* view = qobject_cast<QAbstractItemView*>(control);
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    // The table is asked by row and column alone, so a nested row 2 would pass for the top-level
    // row 2.
    if (!current.isValid() || current.parent().isValid())
        return -1;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    return cell ? face->indexOfChild(cell) : -1;
}

void current_item_focus::announce(QWidget* control)
{
    if (!control)
        return;
    QAccessibleEvent event(control, QAccessible::Focus);
    // Without a child the event stands for the control itself.
    if (const int child = currentChild(control); child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}
