#pragma once

// Tab through a form in the order a person reads it: top to bottom, and left to right within a
// row. Header-only, on top of the keyboard round of focus_walk.h.

#include "support/focus_walk.h"

namespace reading_order {

// Where a stop is drawn, in the form's coordinates.
inline QRect placeIn(QWidget* form, QWidget* stop)
{
    return QRect(stop->mapTo(form, QPoint(0, 0)), stop->size());
}

// Two stops stand on one row when their heights overlap.
inline bool sameRow(const QRect& a, const QRect& b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}

// The stops that Tab meets from `first` while the focus stays inside `form`.
inline focus_walk::Stops stopsInside(QWidget* form, QWidget* first, int maxPresses = 60)
{
    focus_walk::Stops stops { first };
    for (int i = 0; i < maxPresses; ++i) {
        focus_walk::press(false);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first || !form->isAncestorOf(now) || stops.contains(now))
            break;
        stops << now;
    }
    return stops;
}

// What is wrong with the way Tab goes through `form` from `first` until it leaves the form: a stop
// above the one before it, or left of it on the same row; and Shift+Tab from the last stop not
// meeting the same stops in reverse. An empty list when all is well.
inline QStringList check(QWidget* form, QWidget* first)
{
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([first] { return first->hasFocus(); }, 5000))
        return { QStringLiteral("the first stop takes no focus: ") + focus_walk::describe(first) };
    const focus_walk::Stops forward = stopsInside(form, first);
    QStringList faults;
    if (forward.size() < 2)
        faults << QStringLiteral("Tab leaves the form at once from ") + focus_walk::describe(first);
    for (qsizetype i = 1; i < forward.size(); ++i) {
        QWidget* before = forward.at(i - 1);
        QWidget* stop = forward.at(i);
        if (!before || !stop)
            continue;
        const QRect was = placeIn(form, before);
        const QRect is = placeIn(form, stop);
        const bool wrong = sameRow(was, is) ? is.left() < was.left() : is.top() < was.top();
        if (wrong)
            faults << QStringLiteral("%1 at (%2, %3) comes after %4 at (%5, %6)")
                          .arg(focus_walk::describe(stop))
                          .arg(is.left())
                          .arg(is.top())
                          .arg(focus_walk::describe(before))
                          .arg(was.left())
                          .arg(was.top());
    }
    QWidget* last = forward.constLast();
    if (last && forward.size() > 1) {
        // Back from the last stop as many times as Tab went forwards.
        last->setFocus(Qt::TabFocusReason);
        focus_walk::Stops backward { last };
        while (backward.size() < forward.size()) {
            focus_walk::press(true);
            backward.prepend(QApplication::focusWidget());
        }
        if (backward != forward)
            faults << QStringLiteral("Tab and Shift+Tab differ.\nTab:\n  ") + focus_walk::describe(forward)
                    + QStringLiteral("\nShift+Tab, reversed:\n  ") + focus_walk::describe(backward);
    }
    if (!faults.isEmpty())
        faults << QStringLiteral("stops:\n  ") + focus_walk::describe(forward);
    return faults;
}

} // namespace reading_order
