#pragma once

// The keyboard's round through a window: Tab from a stop until the focus comes back to it, then
// Shift+Tab the same way, with what a person and a screen reader meet at each stop. Header-only:
// it needs the widgets, which only the widget suites link.

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace focus_walk {

// How a stop shows in a failure: class, object name (or its nearest named parent's) and name.
inline QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<no focus>");
    QString where;
    for (const QWidget* w = widget; w && where.isEmpty(); w = w->parentWidget())
        where = w->objectName();
    QString name;
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget)))
        name = face->text(QAccessible::Name);
    return QStringLiteral("%1 \"%2\" [%3]")
        .arg(QString::fromLatin1(widget->metaObject()->className()), where, name);
}

// A stop can go while the walk runs (a page replaced in the pane): it shows as gone.
using Stops = QList<QPointer<QWidget>>;

inline QString describe(const Stops& stops)
{
    QStringList lines;
    for (const QPointer<QWidget>& stop : stops)
        lines << (stop ? describe(stop.data()) : QStringLiteral("<gone>"));
    return lines.join(QStringLiteral("\n  "));
}

inline void press(bool backwards)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (backwards)
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(target, Qt::Key_Tab);
    // The keys are posted the way a person types; a control that answers on the next turn has it.
    QCoreApplication::processEvents();
}

struct Round {
    Stops stops; // from the first stop until the focus came back to it (not repeated)
    QString fault; // empty when the round closed
};

// Tab (or Shift+Tab) from `first` until the focus is back on it. A stop met twice before that is
// a trap: the keyboard can no longer leave the circle.
inline Round walk(QWidget* first, bool backwards, int maxPresses = 120)
{
    Round round;
    round.stops << first;
    for (int pressCount = 0; pressCount < maxPresses; ++pressCount) {
        press(backwards);
        QWidget* now = QApplication::focusWidget();
        if (now == first)
            return round;
        if (!now) {
            round.fault
                = QStringLiteral("the focus went nowhere after ") + describe(round.stops.constLast().data());
            return round;
        }
        if (round.stops.contains(now)) {
            round.fault = QStringLiteral("trapped: back at ") + describe(now)
                + QStringLiteral(" without passing ") + describe(first);
            return round;
        }
        round.stops << now;
    }
    round.fault = QStringLiteral("no way back after %1 presses").arg(maxPresses);
    return round;
}

// Roles of widgets that only hold others: a stop wearing one tells a screen reader nothing it can do.
inline bool isBareContainer(QWidget* widget)
{
    const QByteArray cls = widget->metaObject()->className();
    if (cls == "QWidget" || cls == "QFrame" || cls == "QScrollArea" || cls == "QStackedWidget")
        return true;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return true;
    switch (face->role()) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::Window:
    case QAccessible::Whitespace:
    case QAccessible::LayeredPane:
        return true;
    default:
        return false;
    }
}

// What is wrong with `stop` for a keyboard or screen-reader user: no name, or nothing but a frame.
inline QStringList faultsOf(QWidget* stop)
{
    QStringList faults;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
    if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
        faults << QStringLiteral("unnamed: ") + describe(stop);
    if (isBareContainer(stop))
        faults << QStringLiteral("a bare container: ") + describe(stop);
    return faults;
}

// The stop draws its focus: its face with the keyboard differs from its face without it.
inline bool showsFocus(QWidget* stop, const QImage& focusedFace)
{
    return stop->grab().toImage() != focusedFace;
}

// Both rounds from the control that the first Tab reaches, checked: the same stops both ways,
// each named and a control, and each drawn otherwise while it holds the keyboard. An empty list
// when all is well.
inline QStringList check(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QApplication::focusWidget())
        window->setFocus(Qt::OtherFocusReason);
    press(false);
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return { QStringLiteral("Tab gave the focus to nothing") };

    QStringList faults;
    const Round forward = walk(first, false);
    if (!forward.fault.isEmpty())
        faults << QStringLiteral("Tab: ") + forward.fault + QStringLiteral("\n  ") + describe(forward.stops);
    if (QApplication::focusWidget() != first)
        first->setFocus(Qt::TabFocusReason);
    const Round backward = walk(first, true);
    if (!backward.fault.isEmpty())
        faults << QStringLiteral("Shift+Tab: ") + backward.fault + QStringLiteral("\n  ")
                + describe(backward.stops);
    if (faults.isEmpty()) {
        Stops reversed = backward.stops.mid(1);
        std::reverse(reversed.begin(), reversed.end());
        if (forward.stops.mid(1) != reversed)
            faults << QStringLiteral("Tab and Shift+Tab differ.\nTab:\n  ") + describe(forward.stops)
                    + QStringLiteral("\nShift+Tab:\n  ") + describe(backward.stops);
    }

    Stops all = forward.stops;
    for (const QPointer<QWidget>& stop : backward.stops) {
        if (!all.contains(stop))
            all << stop;
    }
    for (const QPointer<QWidget>& stop : all) {
        if (stop)
            faults << faultsOf(stop);
    }

    // Each stop once more, now looking at it: focused, then with the keyboard on the next one.
    for (qsizetype i = 0; i < forward.stops.size() && forward.fault.isEmpty(); ++i) {
        QPointer<QWidget> stop = forward.stops.at(i);
        if (!stop)
            continue;
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage focused = stop->grab().toImage();
        if (QWidget* next = forward.stops.at((i + 1) % forward.stops.size()))
            next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (stop && !stop->hasFocus() && !showsFocus(stop, focused))
            faults << QStringLiteral("shows no focus: ") + describe(stop);
    }
    return faults;
}

} // namespace focus_walk
