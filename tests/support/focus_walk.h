#pragma once

// The keyboard's round through a window: Tab from a stop until the focus comes back to it, then
// Shift+Tab the same way, with what a person and a screen reader meet at each stop. Header-only:
// it needs the widgets, which only the widget suites link.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

// The part of `widget` that shows: its rectangle cut by every ancestor's, in window coordinates.
inline QRect shownPart(const QWidget* widget)
{
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        shown &= QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return shown;
}

// A stop is in view when it shows whole, or, when it is larger than the area that holds it, when
// it fills that area.
inline bool inView(const QWidget* widget)
{
    const QRect shown = shownPart(widget);
    if (shown.isEmpty())
        return false;
    if (shown.size() == widget->size())
        return true;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            const QRect viewport(area->viewport()->mapTo(w->window(), QPoint(0, 0)), area->viewport()->size());
            return shown.width() >= std::min(widget->width(), viewport.width()) - 1
                && shown.height() >= std::min(widget->height(), viewport.height()) - 1;
        }
    }
    return false;
}

struct Round {
    Stops stops; // from the first stop until the focus came back to it (not repeated)
    QString fault; // empty when the round closed
    QStringList outOfView; // stops that took the keyboard outside the visible part of the window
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
        if (!inView(now))
            round.outOfView << describe(now);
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

// WCAG contrast ratio of two opaque colours, 1 to 21.
inline double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that most of `face` shows: the ground the control stands on or is filled with. Close
// shades count as one, so that a gradient ground outweighs a plain icon drawn on it.
inline QRgb groundOf(const QImage& face)
{
    struct Shade {
        int count = 0;
        QRgb colour = 0;
    };
    QHash<QRgb, Shade> shades;
    for (int y = 0; y < face.height(); y += 2) {
        for (int x = 0; x < face.width(); x += 2) {
            const QRgb colour = face.pixel(x, y) | 0xFF000000;
            Shade& shade = shades[colour & 0xFFF0F0F0];
            if (shade.count++ == 0)
                shade.colour = colour;
        }
    }
    QRgb ground = 0xFFFFFFFF;
    int most = 0;
    for (const Shade& shade : std::as_const(shades)) {
        if (shade.count > most) {
            most = shade.count;
            ground = shade.colour;
        }
    }
    return ground;
}

// What a person sees of `stop`: the window's pixels over it, so that a control that paints only
// its ring shows on the ground it stands on.
inline QImage faceOf(QWidget* stop)
{
    QWidget* window = stop->window();
    return window->grab(QRect(stop->mapTo(window, QPoint(0, 0)), stop->size())).toImage();
}

// The pixels of `focused` that stand out as a ring: changed from `plain` and standing 3:1 apart
// both from what they showed before (the outline or fill they cover) and from `ground`, and lying
// in a band at least 2 pixels thick (each in a 2 by 2 block of such pixels). A line of one pixel,
// or pixels that stand out from one of the two only, do not count.
inline qint64 ringPixels(const QImage& plain, const QImage& focused, QRgb ground)
{
    const int w = plain.width();
    const int h = plain.height();
    QList<bool> strong(qsizetype(w) * h, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb before = plain.pixel(x, y) | 0xFF000000;
            const QRgb after = focused.pixel(x, y) | 0xFF000000;
            strong[qsizetype(y) * w + x] = contrast(after, before) >= 3.0 && contrast(after, ground) >= 3.0;
        }
    }
    QList<bool> inBand(strong.size(), false);
    for (int y = 0; y + 1 < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) {
            const qsizetype at = qsizetype(y) * w + x;
            if (strong[at] && strong[at + 1] && strong[at + w] && strong[at + w + 1])
                inBand[at] = inBand[at + 1] = inBand[at + w] = inBand[at + w + 1] = true;
        }
    }
    return std::count(inBand.cbegin(), inBand.cend(), true);
}

// The stop draws its focus so that it can be seen: a band of ring pixels (ringPixels, against the
// colour that most of the face shows) as many as a ring 2 pixels wide along three quarters of its
// edge (or of its current item's), or the fill that replaces it. A caret alone does not do.
inline bool showsFocus(QWidget* stop, const QImage& focusedFace)
{
    const QImage plain = faceOf(stop).convertToFormat(QImage::Format_RGB32);
    const QImage focused = focusedFace.convertToFormat(QImage::Format_RGB32);
    if (plain.size() != focused.size())
        return plain != focused;
    const qint64 strong = ringPixels(plain, focused, groundOf(plain));
    // A control that rings only its current item (a swatch, a row) needs as many as a ring around
    // an item of a finger's size, 48 by 48.
    const double ratio = focused.devicePixelRatio();
    const int ringedWidth = std::min(stop->width(), 48);
    const int ringedHeight = std::min(stop->height(), 48);
    const qint64 needed = static_cast<qint64>(3 * (ringedWidth + ringedHeight) * ratio * ratio / 2);
    return strong >= std::min<qint64>(needed, qint64(plain.width()) * plain.height() / 3);
}

// A stop that can be on or off says so to a screen reader: checkable in its state, and checked
// as it shows. A row whose switch is a check box that the keyboard never reaches must say it
// itself.
inline QString stateFault(QWidget* stop)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
    if (!face)
        return {};
    const QAccessible::State state = face->state();
    if (auto* button = qobject_cast<QAbstractButton*>(stop); button && button->isCheckable()) {
        if (!state.checkable || bool(state.checked) != button->isChecked())
            return QStringLiteral("on or off not told: ") + describe(stop);
        return {};
    }
    for (QAbstractButton* inner : stop->findChildren<QAbstractButton*>()) {
        if (inner->isCheckable() && inner->isVisibleTo(stop) && !(inner->focusPolicy() & Qt::TabFocus)) {
            if (!state.checkable || bool(state.checked) != inner->isChecked())
                return QStringLiteral("on or off only on an inner box: ") + describe(stop);
            return {};
        }
    }
    return {};
}

// The form that holds `widget` for the reading order: the content of its nearest scroll area.
inline QWidget* formOf(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area->widget() && area->widget()->isAncestorOf(widget) ? area->widget() : nullptr;
    }
    return nullptr;
}

// Within one form Tab reads as the form is drawn: down the page, and left to right in a row.
// `stops` is one round, so its last stop leads back to its first; where the whole round lies in
// one form (a dialog keeps Tab inside), one step back to its top is the way round.
inline QStringList orderFaults(const Stops& stops)
{
    QStringList faults;
    QHash<QWidget*, QStringList> backSteps;
    for (qsizetype i = 0; i < stops.size() && stops.size() > 1; ++i) {
        QWidget* a = stops.at(i);
        QWidget* b = stops.at((i + 1) % stops.size());
        if (!a || !b)
            continue;
        QWidget* form = formOf(a);
        if (!form || form != formOf(b))
            continue;
        const QRect ra(a->mapTo(form, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(form, QPoint(0, 0)), b->size());
        // One row: the two overlap by half the lower one's height.
        const int overlap = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
        const bool sameRow = overlap >= std::min(ra.height(), rb.height()) / 2;
        const bool back = sameRow ? rb.left() < ra.left() && rb.right() < ra.right() : rb.top() < ra.top();
        // A control inside the other (a field's own button) follows it in either order.
        if (back && !ra.contains(rb) && !rb.contains(ra))
            backSteps[form] << describe(a) + QStringLiteral(" then ") + describe(b);
    }
    for (auto it = backSteps.cbegin(); it != backSteps.cend(); ++it) {
        const bool roundInForm = std::all_of(stops.cbegin(), stops.cend(), [form = it.key()](const QPointer<QWidget>& stop) {
            return !stop || formOf(stop) == form;
        });
        if (it.value().size() > (roundInForm ? 1 : 0)) {
            for (const QString& step : it.value())
                faults << QStringLiteral("against the reading order: ") + step;
        }
    }
    return faults;
}

// Both rounds from the control that the first Tab reaches, checked: the same stops both ways,
// each named and a control, in view when it takes the keyboard, telling its on or off, in the
// reading order of its form, and each drawn with a ring that can be seen while it holds the
// keyboard. An empty list when all is well.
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
        if (stop) {
            faults << faultsOf(stop);
            if (const QString state = stateFault(stop); !state.isEmpty())
                faults << state;
        }
    }
    for (const QString& stop : forward.outOfView + backward.outOfView)
        faults << QStringLiteral("out of view: ") + stop;
    if (forward.fault.isEmpty())
        faults << orderFaults(forward.stops);

    // Each stop once more, now looking at it: focused, then with the keyboard taken away (not
    // given to the next stop, which could scroll this one elsewhere).
    for (qsizetype i = 0; i < forward.stops.size() && forward.fault.isEmpty(); ++i) {
        QPointer<QWidget> stop = forward.stops.at(i);
        if (!stop)
            continue;
        stop->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage focused = faceOf(stop);
        // Drawn at once, before events run: a window's focus guard would give the keyboard back.
        stop->clearFocus();
        if (!stop->hasFocus() && !showsFocus(stop, focused))
            faults << QStringLiteral("shows no focus: ") + describe(stop);
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace focus_walk
