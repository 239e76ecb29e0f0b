#pragma once

// Escape held about a second, the X server repeating it, on an inner layer the keyboard crawl
// opens (a pick list's list, a menu, a calendar's own editors, a file dialog): that layer alone
// closes, what holds it stays open, and the keyboard is back on the control that opened it. The
// repeats that follow the first press belong to the layer the key was pressed on and must not
// close what lies beneath. Header-only: it needs the widgets, which only the widget suites link.

#include "keyboard/calendar_typing.h"
#include "support/crawl_frame_hooks.h"
#include "support/focus_walk.h"
#include "support/one_press_tally.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace keyboard_crawl {

// A layer open over a frame, with the server's keyboard on it.
struct InnerLayer {
    QString kind; // for the tally: "pick lists", "menus", ...
    QString path; // as faults name it
    std::function<bool()> shows;
    std::function<bool()> holderStands;
    std::function<bool()> keyboardBack; // on the control that opened it
    QString opener; // that control, by name
    std::function<QString()> lost; // what the key took from the holder (a value), empty when nothing
};

// Holds Escape on `layer` and records what went wrong.
inline void holdEscape(const FrameHooks& frame, const InnerLayer& layer, OnePressTally& tally)
{
    const int presses = frame.hold(Qt::Key_Escape);
    ++tally.heldEscapes[layer.kind];
    QStringList wrong;
    if (presses < 2)
        wrong << QStringLiteral("the server did not repeat Escape held 1 s (%1 presses read)").arg(presses);
    (void)QTest::qWaitFor([&] { return !layer.shows(); }, 600);
    frame.settle(100);
    if (layer.shows()) {
        wrong << QStringLiteral("Escape held 1 s leaves it open");
    } else if (!layer.holderStands()) {
        wrong << QStringLiteral("Escape held 1 s closes what holds it too");
    } else {
        (void)QTest::qWaitFor(layer.keyboardBack, 800);
        if (!layer.keyboardBack())
            wrong << QStringLiteral("after Escape held 1 s the keyboard is on %1, not on %2")
                         .arg(focus_walk::describe(QApplication::focusWidget()), layer.opener);
    }
    if (layer.lost) {
        if (const QString lost = layer.lost(); !lost.isEmpty())
            wrong << QStringLiteral("Escape held 1 s ") + lost;
    }
    tally.faults += int(wrong.size());
    for (const QString& text : std::as_const(wrong))
        frame.fault(layer.path + QStringLiteral(" (one press): ") + text);
}

// Opens the pick list `box` of the frame again by Alt+Down and holds Escape on its list: the list
// alone closes, with the box's value as it was and the keyboard back on it.
inline void holdEscapeOnList(const FrameHooks& frame, const QPointer<QComboBox>& box, const QString& path, OnePressTally& tally)
{
    if (!box || !frame.focus(box))
        return;
    const int index = box->currentIndex();
    frame.tap(Qt::Key_Down, Qt::AltModifier);
    if (!QTest::qWaitFor([&box] { return box && box->view()->isVisible(); }, 1000)) {
        frame.note(path + QStringLiteral(": did not open again to hold Escape on its list"));
        return;
    }
    (void)QTest::qWaitFor([&box] { return !box || box->view()->hasFocus(); }, 500);
    InnerLayer layer;
    layer.kind = QStringLiteral("pick lists");
    layer.path = path;
    layer.shows = [&box] { return box && box->view()->isVisible(); };
    layer.holderStands = frame.stands;
    layer.keyboardBack = [&box] { return box && QApplication::focusWidget() == box.data(); };
    layer.opener = frame.name(box);
    layer.lost = [&box, index] {
        return box && box->currentIndex() != index ? QStringLiteral("changes its value to \"%1\"").arg(box->currentText())
                                                   : QString();
    };
    holdEscape(frame, layer, tally);
    if (box && box->view()->isVisible())
        box->hidePopup();
}

// The editors of the calendar whose days are the frame's control known by `daysKey`: the date typed
// on its days (a digit opens it) and the year's spin box over its button (a click opens it), each
// closed by Escape held.
inline void holdEscapeOnCalendar(const FrameHooks& frame, const QString& daysKey, OnePressTally& tally)
{
    for (const bool year : { false, true }) {
        if (!frame.reset())
            return;
        const QPointer<QWidget> days = frame.find(daysKey);
        const QPointer<QCalendarWidget> calendar = days ? qobject_cast<QCalendarWidget*>(days->parentWidget()) : nullptr;
        if (!calendar || !frame.focus(days))
            return;
        const QDate date = calendar->selectedDate();
        const int shownYear = calendar->yearShown();
        const QPointer<QSpinBox> yearBox = calendar->findChild<QSpinBox*>();
        InnerLayer layer;
        layer.kind = year ? QStringLiteral("calendars' year boxes") : QStringLiteral("calendars' day editors");
        layer.path = frame.path + QStringLiteral(" > ") + frame.name(days)
            + (year ? QStringLiteral(" > its year (editor)") : QStringLiteral(" > a typed day (editor)"));
        layer.shows = [&] {
            return calendar && (year ? yearBox && yearBox->isVisible() : calendar_typing::showsTypedDate(calendar));
        };
        if (year) {
            auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
            if (!button || !yearBox)
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return !yearBox || yearBox->hasFocus(); }, 1000);
        } else {
            frame.tap(Qt::Key_1, Qt::NoModifier);
            (void)QTest::qWaitFor(layer.shows, 1000);
        }
        if (!layer.shows()) {
            frame.note(layer.path + QStringLiteral(": did not open"));
            continue;
        }
        layer.holderStands = [&] { return calendar && calendar->isVisible() && frame.stands(); };
        // The year's box hides with the keyboard on it: the calendar takes it back.
        layer.keyboardBack = [&] {
            QWidget* focus = QApplication::focusWidget();
            return calendar && focus && focus->isVisible()
                && (focus == days.data() || (year && calendar->isAncestorOf(focus)));
        };
        layer.opener = frame.name(days);
        layer.lost = [&] {
            if (!calendar)
                return QString();
            if (calendar->selectedDate() != date)
                return QStringLiteral("changes the date picked from %1 to %2")
                    .arg(date.toString(Qt::ISODate), calendar->selectedDate().toString(Qt::ISODate));
            if (calendar->yearShown() != shownYear)
                return QStringLiteral("changes the year shown from %1 to %2").arg(shownYear).arg(calendar->yearShown());
            return QString();
        };
        holdEscape(frame, layer, tally);
    }
    frame.reset();
}

} // namespace keyboard_crawl
