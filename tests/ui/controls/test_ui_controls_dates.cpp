/*
 * Drives the date widgets and their helper functions with simulated keys and clicks, and compares
 * the text, dates and callbacks that come out. The helper functions are called directly with
 * tables of rows; the widgets are shown, many of them as overlays of a MainWindow's navigator. A
 * picker test follows one path: open the overlay and keep the task it returns, send input, check
 * the overlay count, then await the task for its result. Two pieces of global state matter: the
 * time zone, set once before the first test, and the Clock source, which a test sets before it
 * builds its widgets and which is reset after each test.
 */
#include "screens/invoice/e_invoice_date_field.h"
#include "support/await_task.h"
#include "utils/builders_sheets.h"
#include "utils/clock.h"
#include "utils/date_presets.h"
#include "utils/date_reader.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "utils/text_controller.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/date_range_picker.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/time_selector.h"
#include "widgets/wheel_picker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <ctime>

// Qt Test runs these private slots in the order of their declaration. A slot ending in _data fills
// the table for the test of the same name, which then runs once per row; initTestCase runs once
// before them all, and cleanup after each test or row, also when a check has failed and left the
// test early.
class TestUiControlsDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void presets_data();
    void presets();
    void presetsAcrossDaylightSaving();
    void dateReader_data();
    void dateReader();
    void wheelNormalisation_data();
    void wheelNormalisation();
    void selectorSteps();
    void selectorCancelCallsNothing();
    void yearWheelRange();
    void dropdownWritesPresetAndCallsBack();
    void dropdownClearAndValidation();
    void dropdownMenuChecksTheRangeShown();
    void dropdownRangePicker();
    void enterOnTheDaysTakesTheRange_data();
    void enterOnTheDaysTakesTheRange();
    void escapeClosesACalendarsEditorFirst_data();
    void escapeClosesACalendarsEditorFirst();
    void escapeClosesTheEInvoiceCalendarsEditorFirst();
    void enterInTheYearBoxTakesTheYearAlone_data();
    void enterInTheYearBoxTakesTheYearAlone();
    void aTurnedPageTakesTheDayShown_data();
    void aTurnedPageTakesTheDayShown();
    void dateTimeDialogStartsAtTheFieldsDate();
};

namespace {

// The editor a calendar shows over itself, when one is shown: the frame with the date typed on
// its days, or the year's spin box.
QWidget* shownCalendarEditor(const QCalendarWidget* calendar)
{
    // The search goes through children at all depths, which the year's spin box needs, as it need
    // not be a direct child of the calendar. The typed date's frame has no class of its own, so it
    // is told apart by being exactly a QFrame: a label or an item view derives from QFrame but has
    // another meta-object. Its parent must also be the calendar itself, which leaves out plain
    // frames deeper down.
    for (QWidget* editor : calendar->findChildren<QWidget*>()) {
        const bool typedDate = editor->metaObject() == &QFrame::staticMetaObject && editor->parentWidget() == calendar;
        // Visibility decides, because Qt keeps the year's spin box as a hidden child while the
        // year button is shown in its place.
        if ((typedDate || qobject_cast<QSpinBox*>(editor)) && editor->isVisible())
            return editor;
    }
    return nullptr;
}

// A window with a page, shown and active, for a picker to open over.
bool showWithAPage(MainWindow& window)
{
    // Gives false when the window is not exposed in time, so callers wrap the call in QVERIFY.
    // Activation comes after exposure and matters to the key tests: QApplication::focusWidget()
    // reports a widget of the active window, and several tests send their keys to whatever it
    // returns.
    window.resize(1000, 800);
    window.navigator()->push(new QLabel("page"));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QApplication::setActiveWindow(&window);
    return true;
}

// Turns a calendar's page as a person does: "year N" types N in the year box and takes it with
// Return, "month N" takes month N from the month menu, "previous" and "next" are the month
// arrows, "PageUp" and "PageDown" the keys on the days.
bool turnCalendarPage(QCalendarWidget* calendar, const QString& turn)
{
    auto* days = calendar->findChild<QAbstractItemView*>();
    // Takes what follows the first blank: "year 2025" gives "2025" and "month 3" gives "3". A turn
    // of one word, such as "previous", gives an empty string, which the branches below do not
    // read.
    const QString number = turn.section(QLatin1Char(' '), 1);
    if (turn.startsWith(QLatin1String("year"))) {
        QTest::mouseClick(calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
        // The click should have put the keyboard in the year box. Any other focus means the box
        // did not open, and the turn is reported as failed instead of typing into some other
        // widget.
        auto* box = qobject_cast<QSpinBox*>(QApplication::focusWidget());
        if (!box)
            return false;
        // Selects the year already in the box, so that the digits typed next replace it and are
        // not added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
        // A box still in sight after Return means the year was not taken.
        return !box->isVisible();
    }
    if (turn.startsWith(QLatin1String("month"))) {
        QMenu* menu = calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->menu();
        for (QAction* action : menu->actions()) {
            // Matched by the month number that Qt stores in each action's data, from 1 to 12, and
            // not by the caption, which changes with the language.
            if (action->data().toInt() == number.toInt()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
    if (turn == QLatin1String("previous") || turn == QLatin1String("next")) {
        const char* arrow = turn == QLatin1String("next") ? "qt_calendar_nextmonth" : "qt_calendar_prevmonth";
        QTest::mouseClick(calendar->findChild<QToolButton*>(arrow), Qt::LeftButton);
        return true;
    }
    // A turn that matched no branch above is a key for the days, and whatever is not "PageUp"
    // counts as Page Down. The focus is set first, so that the keyboard stands on the days when
    // the caller looks for it afterwards.
    days->setFocus();
    QTest::keyClick(days, turn == QLatin1String("PageUp") ? Qt::Key_PageUp : Qt::Key_PageDown);
    return true;
}

} // namespace

void TestUiControlsDates::initTestCase()
{
    // Sends the standard paths to Qt's test locations, so that a run does not touch the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // A zone with daylight saving, so the presets meet a 23-hour day.
    qputenv("TZ", "Europe/Belgrade");
    // The C library reads TZ again here, so the call has to follow the change of the variable.
    tzset();
}

void TestUiControlsDates::cleanup()
{
    // Runs after failed tests too. Without it a date fixed by one test would still hold in the
    // next, and the result would depend on the order of the tests.
    Clock::setSource({});
}

void TestUiControlsDates::presets_data()
{
    // The names must match the QFETCH names in the test, and the values of a row follow the order
    // of the columns.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("range");
    const QDate dec13(2026, 12, 13);
    QTest::newRow("today is one date") << dec13 << "today" << "13.12.2026";
    QTest::newRow("yesterday") << dec13 << "yesterday" << "12.12.2026";
    QTest::newRow("yesterday over new year") << QDate(2027, 1, 1) << "yesterday" << "31.12.2026";
    // Today counts as one of the days: 13 - 6 = 7, so the range from the 7th to the 13th has seven
    // dates.
    QTest::newRow("last 7 days") << dec13 << "last7days" << "07.12.2026-13.12.2026";
    // 17 days of November, the 14th to the 30th, and 13 of December make 30.
    QTest::newRow("last 30 days") << dec13 << "last30days" << "14.11.2026-13.12.2026";
    // 16 days of September, 31 of October, 30 of November and 13 of December make 90.
    QTest::newRow("last 90 days") << dec13 << "last90days" << "15.09.2026-13.12.2026";
    // On the first of a month both ends are the same date and are still written as a range, unlike
    // "today", which is one date without a dash.
    QTest::newRow("this month on the first") << QDate(2026, 12, 1) << "thisMonth" << "01.12.2026-01.12.2026";
    QTest::newRow("previous month, leap February") << QDate(2024, 3, 15) << "prevMonth" << "01.02.2024-29.02.2024";
    // Starts from a 31st on purpose: February has no such day, and the range must still run from
    // its first day to its last, the 28th.
    QTest::newRow("previous month, common February") << QDate(2025, 3, 31) << "prevMonth" << "01.02.2025-28.02.2025";
    QTest::newRow("previous month in January") << QDate(2027, 1, 10) << "prevMonth" << "01.12.2026-31.12.2026";
    // The year's range ends today, not on 31.12.
    QTest::newRow("this year") << dec13 << "thisYear" << "01.01.2026-13.12.2026";
}

void TestUiControlsDates::presets()
{
    QFETCH(QDate, today);
    QFETCH(QString, key);
    QFETCH(QString, range);
    // The expected text is wrapped in an optional, so a key that gives no range fails the
    // comparison.
    QCOMPARE(datePresetRange(key, today), std::optional(range));
}

void TestUiControlsDates::presetsAcrossDaylightSaving()
{
    // The day after the spring change and after the autumn change in central Europe: counting
    // 24-hour blocks back from just after midnight would land two days back.
    QCOMPARE(datePresetRange("yesterday", QDate(2026, 3, 30)), std::optional<QString>("29.03.2026"));
    // The seven dates include 25.10.2026, which has 25 hours, so the count has to go by dates and
    // not by hours.
    QCOMPARE(datePresetRange("last7days", QDate(2026, 10, 26)), std::optional<QString>("20.10.2026-26.10.2026"));
    // "select" stands for the picker and has no range of its own, hence the empty result. It is
    // still one of the nine keys, and the last of them, an order that the dropdown's menu shares.
    QCOMPARE(datePresetRange("select", QDate(2026, 10, 26)), std::nullopt);
    QCOMPARE(datePresetKeys().size(), 9);
    QCOMPARE(datePresetKeys().constLast(), QString("select"));
}

void TestUiControlsDates::dateReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: none
    const QDateTime morning(QDate(2026, 12, 13), QTime(10, 5, 0));
    QTest::newRow("plain") << "13.12.2026 10:05:00" << morning;
    QTest::newRow("point after the year") << "13.12.2026. 10:05:00" << morning;
    QTest::newRow("blanks around") << "  13.12.2026 10:05:00 " << morning;
    QTest::newRow("single digits") << "1.2.2026 3:4:5" << QDateTime(QDate(2026, 2, 1), QTime(3, 4, 5));
    // Parts out of range are carried over, not refused: January has 31 days, so day 32 is 1
    // February.
    QTest::newRow("day carries into the month") << "32.01.2024 00:00:00" << QDateTime(QDate(2024, 2, 1), QTime(0, 0));
    QTest::newRow("month carries into the year") << "01.13.2024 00:00:00" << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    // Hour 24 is midnight at the start of the next day, which here carries through the day, the
    // month and the year to 01.01.2027.
    QTest::newRow("hour carries into the day") << "31.12.2026 24:00:00" << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    // Reading stops after the seconds, so the "Z" is neither an error nor a time zone: the moment
    // stays 10:05 local time.
    QTest::newRow("trailing text ignored") << "13.12.2026 10:05:00Z" << morning;
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("wrong separator") << "13/12/2026 10:05:00" << QDateTime();
    QTest::newRow("no time") << "13.12.2026" << QDateTime();
    QTest::newRow("letters") << "today" << QDateTime();
    // Eleven digits do not fit in a 32-bit integer. Such a day has to give no date, whereas the
    // small excesses above are carried over.
    QTest::newRow("absurd number") << "99999999999.12.2026 10:05:00" << QDateTime();
}

void TestUiControlsDates::dateReader()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    const auto read = checkDateFormat(TextController(text));
    // An invalid moment in the row means that nothing should be read. The return keeps such rows
    // away from the dereference below.
    if (!moment.isValid()) {
        QCOMPARE(read, std::nullopt);
        return;
    }
    // Ends the test on an empty result, so the next line can dereference it.
    QVERIFY(read);
    QCOMPARE(*read, moment);
}

void TestUiControlsDates::wheelNormalisation_data()
{
    QTest::addColumn<QDateTime>("start");
    // The part travels through the table as an int and is cast back to TimeSelector::Part in the
    // test.
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDateTime>("result");
    // The odd 250 milliseconds are there to be lost: no wheel shows them, so a result without them
    // means the moment was rebuilt from the wheels' parts alone.
    const QTime noon(12, 30, 15, 250);
    // April has 30 days, so day 31 runs one day over into May.
    QTest::newRow("31 April is 1 May") << QDateTime(QDate(2026, 4, 1), noon) << int(TimeSelector::Part::Day) << 31
                                       << QDateTime(QDate(2026, 5, 1), noon);
    // February 2025 has 28 days, so its 31st lies three days past the end: 3 March. The day is
    // carried over, not cut to the 28th.
    QTest::newRow("31 January to February is 3 March") << QDateTime(QDate(2025, 1, 31), noon)
                                                        << int(TimeSelector::Part::Month) << 2
                                                        << QDateTime(QDate(2025, 3, 3), noon);
    QTest::newRow("29 February to a common year") << QDateTime(QDate(2024, 2, 29), noon)
                                                  << int(TimeSelector::Part::Year) << 2025
                                                  << QDateTime(QDate(2025, 3, 1), noon);
    QTest::newRow("hour") << QDateTime(QDate(2026, 4, 1), noon) << int(TimeSelector::Part::Hour) << 7
                          << QDateTime(QDate(2026, 4, 1), QTime(7, 30, 15, 250));
    QTest::newRow("second keeps milliseconds") << QDateTime(QDate(2026, 4, 1), noon)
                                               << int(TimeSelector::Part::Second) << 59
                                               << QDateTime(QDate(2026, 4, 1), QTime(12, 30, 59, 250));
}

void TestUiControlsDates::wheelNormalisation()
{
    QFETCH(QDateTime, start);
    QFETCH(int, part);
    QFETCH(int, value);
    QFETCH(QDateTime, result);
    // The value is the number a person reads, not a position on the wheel: 2 for the month is
    // February. The select() calls in the other tests take a position counted from 0.
    QCOMPARE(TimeSelector::withPart(start, TimeSelector::Part(part), value), result);
}

void TestUiControlsDates::selectorSteps()
{
    // Fixes the current year, where the year wheel ends, so that the 2026 of the starting moment
    // is on the wheel whatever the real date is.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); });
    QList<QDateTime> selected;
    TimeSelectorOptions options;
    options.dateTitle = "selectDate";
    options.timeTitle = "selectTime";
    options.initialDateTime = QDateTime(QDate(2026, 4, 10), QTime(8, 15, 30));
    options.onSelected = [&](const QDateTime& moment) { selected.append(moment); };
    TimeSelector selector(options);
    selector.resize(500, 560);
    selector.show();
    // Day 31 while the month is April shows 1 May.
    selector.wheel(TimeSelector::Part::Day)->select(30);
    // The wheel's position 30 is day 31, as its first entry is "01". The overflow is already
    // carried in the text shown, before OK is pressed.
    QCOMPARE(selector.currentText(), QString("01.05.2026 08:15:30"));
    QPushButton* ok = selector.findChild<ActionButtons*>()->okButton();
    // The same OK button serves both steps. The first press moves from the date to the time and
    // must not call onSelected; the second, further down, delivers the moment.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(selector.isTimeStep());
    QVERIFY(selected.isEmpty());
    // The time step fades in, then drops its effect: under one its wheels' lists are not
    // repainted on a real screen.
    QWidget* timeStep = selector.wheel(TimeSelector::Part::Hour)->parentWidget();
    // The effect has to be there right after the step changes. The next line then waits for it to
    // go, since the fade takes some time.
    QVERIFY(timeStep->graphicsEffect());
    QTRY_VERIFY(!timeStep->graphicsEffect());
    selector.wheel(TimeSelector::Part::Hour)->select(23);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Compares the whole list, so a second call of onSelected would fail as well. The date comes
    // from the first step, the hour from the second, and the minutes and seconds from the starting
    // moment.
    QCOMPARE(selected, QList<QDateTime> { QDateTime(QDate(2026, 5, 1), QTime(23, 15, 30)) });
}

void TestUiControlsDates::selectorCancelCallsNothing()
{
    MainWindow window;
    window.resize(800, 700);
    window.navigator()->push(new QLabel("page"));
    window.show();
    int calls = 0;
    TimeSelectorOptions options;
    options.initialDateTime = QDateTime(QDate(2026, 4, 10), QTime(8, 15, 30));
    options.onSelected = [&](const QDateTime&) { ++calls; };
    auto* selector = new TimeSelector(options);
    window.navigator()->showOverlay(selector);
    QTest::mouseClick(selector->findChild<ActionButtons*>()->cancelButton(), Qt::LeftButton);
    // The overlay need not be gone as soon as the click returns, so the count is polled. The calls
    // are counted after that, which also catches one made while the overlay closes.
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QCOMPARE(calls, 0);
}

void TestUiControlsDates::yearWheelRange()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0)); });
    // No starting moment is given, so the selector has to start from the clock.
    TimeSelector selector({ "t", "d", { "day", "month", "year" }, { "hour", "minute", "second" }, std::nullopt, {} });
    WheelPicker* years = selector.wheel(TimeSelector::Part::Year);
    // Both ends count: 2018 to 2026 is 9 entries, and the current year stands at position 8, the
    // last.
    QCOMPARE(years->count(), 2026 - 2018 + 1);
    QCOMPARE(years->item(0)->text(), QString("2018"));
    QCOMPARE(years->item(years->count() - 1)->text(), QString("2026"));
    QCOMPARE(years->selectedIndex(), 2026 - 2018);
    // Position i is day i + 1, which is why selectorSteps picks day 31 with select(30).
    QCOMPARE(selector.wheel(TimeSelector::Part::Day)->count(), 31);
    QCOMPARE(selector.wheel(TimeSelector::Part::Day)->item(0)->text(), QString("01"));
}

void TestUiControlsDates::dropdownWritesPresetAndCallsBack()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(0, 30)); });
    TextController controller;
    QStringList changes;
    DateDropdownItem item(&controller, &controller, [&](const QString& text) { changes.append(text); });
    item.show();
    // One entry for each of the nine preset keys, in the same order, so the positions used below
    // are 0 for today, 1 for yesterday and 2 for the last 7 days.
    QCOMPARE(item.menu()->actions().size(), 9);
    // The menu lists the entries by their translated captions, in order.
    QCOMPARE(item.menu()->actions().at(2)->text(), QString("last7days"));
    item.menu()->actions().at(2)->trigger();
    QCOMPARE(controller.text(), QString("07.12.2026-13.12.2026"));
    // The controller and the visible field must agree after a choice.
    QCOMPARE(item.field()->text(), QString("07.12.2026-13.12.2026"));
    item.menu()->actions().at(0)->trigger();
    // Each choice calls back once with the new text, in the order of the clicks.
    QCOMPARE(changes, (QStringList { "07.12.2026-13.12.2026", "13.12.2026" }));

    // Half an hour after midnight on the day after the spring change: 24 hours back is still
    // two calendar days back, but yesterday is the 29th.
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 30), QTime(0, 30)); });
    // 24 hours before 00:30 on the 30th is 23:30 on the 28th, because the 29th has 23 hours.
    item.menu()->actions().at(1)->trigger();
    QCOMPARE(controller.text(), QString("29.03.2026"));
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 31), QTime(0, 30)); });
    item.menu()->actions().at(2)->trigger();
    // 31 - 6 = 25. Going back six times 24 hours from 00:30 on the 31st would give 23:30 on the
    // 24th, one day too many.
    QCOMPARE(controller.text(), QString("25.03.2026-31.03.2026"));
}

void TestUiControlsDates::dropdownClearAndValidation()
{
    TextController controller("13.12.2026");
    int calls = 0;
    DateDropdownItem item(&controller, &controller, [&](const QString&) { ++calls; });
    QCOMPARE(item.validate(), std::nullopt);
    // Clearing empties the controller without the callback, unlike a choice from the menu, so the
    // count stays at 0.
    item.clearAction()->trigger();
    QCOMPARE(controller.text(), QString());
    QCOMPARE(calls, 0);
    // The same item was valid with a date in it; an empty field is what makes validate() return a
    // message.
    QCOMPARE(item.validate(), std::optional<QString>("Please enter a value"));
    // The field takes no typing; its text comes from the menu's entries and the picker.
    QVERIFY(item.field()->isReadOnly());
}

// The menu opens with the entry that gives the days shown checked, the picker's for days no preset
// gives, and none on an empty field.
void TestUiControlsDates::dropdownMenuChecksTheRangeShown()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    TextController controller;
    DateDropdownItem item(&controller, &controller);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    // Puts a text in the field, opens the menu and collects the keys of the checked entries. The
    // result is a list, so two entries checked at once would fail the comparison. The menu is
    // hidden again so that the next call is a fresh opening, with its check marks worked out from
    // the new text.
    const auto checkedOnOpening = [&item](const QString& shown) {
        item.field()->setText(shown);
        item.openMenu();
        QStringList checked;
        for (const QAction* action : item.menu()->actions()) {
            if (action->isChecked())
                checked << action->data().toString();
        }
        item.menu()->hide();
        return checked;
    };
    QCOMPARE(checkedOnOpening("07.12.2026-13.12.2026"), QStringList { "last7days" });
    QCOMPARE(checkedOnOpening("13.12.2026"), QStringList { "today" });
    // A range that begins and ends today is the same day as the single date, so it checks "today"
    // too and not the picker's entry.
    QCOMPARE(checkedOnOpening("13.12.2026-13.12.2026"), QStringList { "today" });
    // No preset gives 2 to 20 November on this date, which leaves the picker's entry.
    QCOMPARE(checkedOnOpening("02.11.2026-20.11.2026"), QStringList { "select" });
    QCOMPARE(checkedOnOpening(QString()), QStringList());
}

void TestUiControlsDates::dropdownRangePicker()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    MainWindow window;
    window.resize(1000, 800);
    window.navigator()->push(new QLabel("page"));
    window.show();
    TextController controller("13.12.2026");
    QStringList changes;
    auto* item = new DateDropdownItem(&controller, &controller, [&](const QString& text) { changes.append(text); });
    window.navigator()->push(item);

    // Dismissed: nothing changes.
    auto dismissed = item->choose("select");
    // The picker is already open when choose() returns, while its task is still pending until the
    // picker is answered.
    QCOMPARE(window.navigator()->overlayCount(), 1);
    auto* picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);
    QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2020, 1, 1));
    // The last day that can be picked is the clock's today; later days are out of range.
    QCOMPARE(picker->startCalendar()->maximumDate(), QDate(2026, 12, 13));
    QTest::mouseClick(picker->buttons()->cancelButton(), Qt::LeftButton);
    // Waits for the choice to finish before looking at the text, so a late write by the task would
    // be seen.
    awaitTask(std::move(dismissed));
    QCOMPARE(controller.text(), QString("13.12.2026"));
    QVERIFY(changes.isEmpty());

    auto confirmed = item->choose("select");
    // Looked up again, since the pointer from the first round belongs to the picker that was
    // cancelled.
    picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);
    // The first day is set before the last. Both calendars start on 13.12.2026, and a last day
    // earlier than the first is not kept as it is: see the row "last day, before the first day"
    // further down.
    picker->startCalendar()->setSelectedDate(QDate(2026, 11, 2));
    picker->endCalendar()->setSelectedDate(QDate(2026, 11, 20));
    QTest::mouseClick(picker->buttons()->okButton(), Qt::LeftButton);
    awaitTask(std::move(confirmed));
    QCOMPARE(controller.text(), QString("02.11.2026-20.11.2026"));
    QCOMPARE(changes, QStringList { "02.11.2026-20.11.2026" });
}

// Enter on a month's days takes the range, as on the rest of the picker: the days keep the key to
// themselves, so the picker hears it there. A date typed on the days is taken first, alone.
void TestUiControlsDates::enterOnTheDaysTakesTheRange_data()
{
    QTest::addColumn<bool>("onLastDay");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("typed");
    for (const bool onLastDay : { false, true }) {
        const char* days = onLastDay ? "last day" : "first day";
        // Two calendars with three rows each make six rows. The "%s" puts the calendar into the
        // row's name, which keeps the names distinct.
        QTest::addRow("%s, Return", days) << onLastDay << int(Qt::Key_Return) << false;
        QTest::addRow("%s, keypad Enter", days) << onLastDay << int(Qt::Key_Enter) << false;
        QTest::addRow("%s, a date typed, Return", days) << onLastDay << int(Qt::Key_Return) << true;
    }
}

void TestUiControlsDates::enterOnTheDaysTakesTheRange()
{
    QFETCH(bool, onLastDay);
    QFETCH(int, key);
    QFETCH(bool, typed);
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    MainWindow window;
    QVERIFY(showWithAPage(window));
    // The picker is opened straight from the navigator here, without a dropdown, so the task gives
    // the range itself.
    auto range = showDateRangePicker(window.navigator());
    auto* picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);
    // Leaves room between the two ends: the last day can go back to the 12th and still come after
    // the first.
    picker->startCalendar()->setSelectedDate(QDate(2026, 12, 1));
    QCalendarWidget* calendar = onLastDay ? picker->endCalendar() : picker->startCalendar();
    auto* days = calendar->findChild<QAbstractItemView*>();
    days->setFocus();
    // A real keypad sends Enter with this modifier, so the simulated key carries it too.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    if (typed) {
        // One digit is enough to open the editor. The first Enter then closes the editor and must
        // leave the picker open; the Enter further down takes the range.
        QTest::keyClick(days, Qt::Key_1);
        QVERIFY(shownCalendarEditor(calendar));
        QTest::keyClick(days, Qt::Key(key), modifiers);
        QVERIFY(!shownCalendarEditor(calendar));
        QCOMPARE(window.navigator()->overlayCount(), 1);
    } else {
        // Left goes one day back: the last day from 13.12 to 12.12, or the first day from 01.12
        // over the month's edge to 30.11.
        QTest::keyClick(days, Qt::Key_Left);
    }
    // Read before the last Enter, because that key closes the picker. With a typed date this is
    // the expected value itself, whatever day the digit led to.
    const DateRange shown { picker->startCalendar()->selectedDate(), picker->endCalendar()->selectedDate() };
    if (!typed)
        QCOMPARE(shown, onLastDay ? DateRange(QDate(2026, 12, 1), QDate(2026, 12, 12)) : DateRange(QDate(2026, 11, 30), QDate(2026, 12, 13)));
    QTest::keyClick(days, Qt::Key(key), modifiers);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QCOMPARE(awaitTask(std::move(range)), std::optional<DateRange>(shown));
}

// A digit typed on a calendar's days opens Qt's own editor of the date, the year button its spin
// box: Escape there closes that editor alone, with the keyboard still on the calendar and the days
// picked so far kept; the next Escape leaves the picker.
void TestUiControlsDates::escapeClosesACalendarsEditorFirst_data()
{
    QTest::addColumn<bool>("onLastDay");
    QTest::addColumn<bool>("year");
    QTest::newRow("typed date, first day") << false << false;
    QTest::newRow("typed date, last day") << true << false;
    QTest::newRow("year, first day") << false << true;
    QTest::newRow("year, last day") << true << true;
}

void TestUiControlsDates::escapeClosesACalendarsEditorFirst()
{
    QFETCH(bool, onLastDay);
    QFETCH(bool, year);
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    MainWindow window;
    QVERIFY(showWithAPage(window));
    auto range = showDateRangePicker(window.navigator());
    QCOMPARE(window.navigator()->overlayCount(), 1);
    auto* picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);

    // The days, picked by keys: a week back, then a day back.
    auto* firstDays = picker->startCalendar()->findChild<QAbstractItemView*>();
    auto* lastDays = picker->endCalendar()->findChild<QAbstractItemView*>();
    // Both calendars start on today, 13.12: Up takes the first day to the 6th, Left takes the last
    // day to the 12th. These two dates must survive the first Escape.
    firstDays->setFocus();
    QTest::keyClick(firstDays, Qt::Key_Up);
    lastDays->setFocus();
    QTest::keyClick(lastDays, Qt::Key_Left);
    QCOMPARE(picker->startCalendar()->selectedDate(), QDate(2026, 12, 6));
    QCOMPARE(picker->endCalendar()->selectedDate(), QDate(2026, 12, 12));

    QCalendarWidget* calendar = onLastDay ? picker->endCalendar() : picker->startCalendar();
    if (year) {
        QTest::mouseClick(calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
        // Leaves a half-typed year in the box, so that Escape has something to drop; the year
        // shown is checked further down.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    } else {
        QWidget* days = calendar->findChild<QAbstractItemView*>();
        days->setFocus();
        QTest::keyClick(days, Qt::Key_1);
    }
    // A QPointer turns null when its widget is destroyed, so the check after Escape accepts an
    // editor that was deleted as well as one that was hidden.
    QPointer<QWidget> editor = shownCalendarEditor(calendar);
    QVERIFY(editor);
    if (year)
        QCOMPARE(QApplication::focusWidget(), editor.data());

    // Sent to the widget with the focus, as a real key would be, so the test covers the way Escape
    // takes from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(window.navigator()->overlayCount(), 1);
    QWidget* focus = QApplication::focusWidget();
    // The keyboard must not be left on a hidden editor or outside this calendar, because the next
    // Escape goes to this same widget.
    QVERIFY(focus && focus->isVisible() && calendar->isAncestorOf(focus));
    // The "2" typed in the year box was not taken as a year.
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(picker->startCalendar()->selectedDate(), QDate(2026, 12, 6));
    QCOMPARE(picker->endCalendar()->selectedDate(), QDate(2026, 12, 12));

    QTest::keyClick(focus, Qt::Key_Escape);
    // Leaving the picker gives an empty optional, not the days picked so far.
    QCOMPARE(awaitTask(std::move(range)), std::optional<DateRange>());
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
}

// Return in a calendar's year box takes the year typed and closes the box alone: the picker stays,
// the keyboard is back on the calendar, and the release, which reaches the calendar (where the
// keyboard went), takes no range.
void TestUiControlsDates::enterInTheYearBoxTakesTheYearAlone_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestUiControlsDates::enterInTheYearBoxTakesTheYearAlone()
{
    QFETCH(int, key);
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    MainWindow window;
    QVERIFY(showWithAPage(window));
    auto range = showDateRangePicker(window.navigator());
    auto* picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);
    QCalendarWidget* calendar = picker->startCalendar();
    QTest::mouseClick(calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
    QPointer<QWidget> box = shownCalendarEditor(calendar);
    QVERIFY(box);
    QCOMPARE(QApplication::focusWidget(), box.data());
    // Replaces the whole year: without the selection the digits would be added to 2026.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("2025"));

    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Press and release are sent apart because the press closes the box and moves the focus. A
    // keyClick would send both to the box and miss the release that lands on the calendar.
    QTest::keyPress(box, Qt::Key(key), modifiers);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyRelease(focus ? focus : box.data(), Qt::Key(key), modifiers);

    QVERIFY(!box->isVisible());
    // Checked after the release, so neither half of the key may have closed the picker.
    QCOMPARE(window.navigator()->overlayCount(), 1);
    QCOMPARE(calendar->yearShown(), 2025);
    focus = QApplication::focusWidget();
    QVERIFY(focus && focus->isVisible() && calendar->isAncestorOf(focus));
    // A day picked on that year's page, then the next Return takes the range from it.
    QTest::keyClick(focus, Qt::Key_Left);
    // The typed year took the day along from 13.12.2026 to 13.12.2025, and Left goes one day back
    // from there.
    QCOMPARE(calendar->selectedDate(), QDate(2025, 12, 12));
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    const std::optional<DateRange> taken = awaitTask(std::move(range));
    // Keeps the next line from reading a range that was not given.
    QVERIFY(taken);
    QCOMPARE(taken->first.year(), 2025);
}

// A calendar takes the page it shows: once its page is turned, the day the keyboard stands on
// there is the day picked, so Return at once takes it into the range and the field. Today is
// 13.12.2026, the last day starts there.
void TestUiControlsDates::aTurnedPageTakesTheDayShown_data()
{
    QTest::addColumn<bool>("onLastDay");
    QTest::addColumn<QDate>("firstDay"); // the first day picked before the page is turned
    QTest::addColumn<QStringList>("turns");
    // The text expected in the field. The test also cuts the expected day of the turned calendar
    // out of it.
    QTest::addColumn<QString>("shown");
    const QDate dec13(2026, 12, 13);
    // An early first day, so that the pages turned on the last day's calendar still lie after it.
    const QDate jan1(2025, 1, 1);
    QTest::newRow("year typed") << false << dec13 << QStringList { "year 2025" } << "13.12.2025-13.12.2026";
    QTest::newRow("month menu") << false << dec13 << QStringList { "month 3" } << "13.03.2026-13.12.2026";
    QTest::newRow("previous month") << false << dec13 << QStringList { "previous" } << "13.11.2026-13.12.2026";
    // December, November, October and back to November: the day stays the 13th through all three
    // turns.
    QTest::newRow("two back, one on") << false << dec13 << QStringList { "previous", "previous", "next" }
                                      << "13.11.2026-13.12.2026";
    QTest::newRow("Page Up twice, Page Down") << false << dec13 << QStringList { "PageUp", "PageUp", "PageDown" }
                                              << "13.11.2026-13.12.2026";
    // February 2026 has no 31st, so the day is cut to its last, the 28th. The wheels of
    // TimeSelector do otherwise and carry the excess into March.
    QTest::newRow("31st into February") << false << QDate(2026, 1, 31) << QStringList { "next" }
                                        << "28.02.2026-13.12.2026";
    QTest::newRow("29 February into a common year") << false << QDate(2024, 2, 29) << QStringList { "year 2025" }
                                                    << "28.02.2025-13.12.2026";
    QTest::newRow("last day, year typed") << true << jan1 << QStringList { "year 2025" } << "01.01.2025-13.12.2025";
    QTest::newRow("last day, month menu") << true << jan1 << QStringList { "month 2" } << "01.01.2025-13.02.2026";
    QTest::newRow("last day, previous month") << true << jan1 << QStringList { "previous" }
                                              << "01.01.2025-13.11.2026";
    // One page back from 13.12 would be 13.11, before the first day. The last day stops at the
    // first, 20.11, and the range is that single day written twice.
    QTest::newRow("last day, before the first day") << true << QDate(2026, 11, 20) << QStringList { "previous" }
                                                    << "20.11.2026-20.11.2026";
}

void TestUiControlsDates::aTurnedPageTakesTheDayShown()
{
    QFETCH(bool, onLastDay);
    QFETCH(QDate, firstDay);
    QFETCH(QStringList, turns);
    QFETCH(QString, shown);
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)); });
    MainWindow window;
    QVERIFY(showWithAPage(window));
    TextController controller;
    auto* item = new DateDropdownItem(&controller, &controller);
    window.navigator()->push(item);
    auto chosen = item->choose("select");
    auto* picker = qobject_cast<DateRangePicker*>(window.navigator()->overlays().constFirst());
    QVERIFY(picker);
    // Set before the turns, which start from the page of this day.
    picker->startCalendar()->setSelectedDate(firstDay);
    QCalendarWidget* calendar = onLastDay ? picker->endCalendar() : picker->startCalendar();
    calendar->findChild<QAbstractItemView*>()->setFocus();

    for (const QString& turn : turns)
        QVERIFY2(turnCalendarPage(calendar, turn), qPrintable(turn));
    // The text is two dates joined by a dash, so part 0 is the first day and part 1 the last:
    // "01.01.2025-13.12.2025" gives 13.12.2025 for the last day's calendar.
    const QDate day = QDate::fromString(shown.section(QLatin1Char('-'), onLastDay ? 1 : 0, onLastDay ? 1 : 0), "dd.MM.yyyy");
    QCOMPARE(calendar->selectedDate(), day);
    QCOMPARE(std::pair(calendar->yearShown(), calendar->monthShown()), std::pair(day.year(), day.month()));
    // The day picked is the one under the keyboard's frame.
    const QAbstractItemView* days = calendar->findChild<QAbstractItemView*>();
    // Exactly one cell may be selected, and it has to be the current one. Two cells, or a
    // selection left on another day, would show one day and take another.
    QCOMPARE(days->selectionModel()->selectedIndexes(), QModelIndexList { days->currentIndex() });

    // Return goes to wherever the turn left the keyboard. It is not put back on the days first, so
    // a turn that leaves the focus outside the calendar fails here.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && calendar->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Return);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    awaitTask(std::move(chosen));
    // Read after the task has ended, and compared as a whole, so the calendar that was not turned
    // must have kept its day too.
    QCOMPARE(controller.text(), shown);
}

// The e-invoice form's calendar, an overlay of its own that Escape closes, alike; and, as the
// range picker, it takes the day on the page shown.
void TestUiControlsDates::escapeClosesTheEInvoiceCalendarsEditorFirst()
{
    MainWindow window;
    window.resize(1000, 800);
    // The days in this test follow from this text, the date on which the calendar opens, so no
    // clock is fixed.
    TextController controller("13.12.2026");
    auto* field = new EInvoiceDateField(&controller, "date");
    window.navigator()->push(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    field->openCalendar();
    auto* calendar = window.findChild<QCalendarWidget*>("eInvoiceCalendar");
    QVERIFY(calendar);
    QWidget* days = calendar->findChild<QAbstractItemView*>();
    days->setFocus();
    // Moves the selection to the 12th before the editor opens, so there is a picked day to keep
    // and it differs from the field's.
    QTest::keyClick(days, Qt::Key_Left);
    QTest::keyClick(days, Qt::Key_1);
    QPointer<QWidget> editor = shownCalendarEditor(calendar);
    QVERIFY(editor);

    QTest::keyClick(days, Qt::Key_Escape);
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(window.navigator()->overlayCount(), 1);
    QCOMPARE(QApplication::focusWidget(), days);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 12));
    // Picking a day does not write it: the field keeps the 13th while the calendar has the 12th
    // selected, and still does after the second Escape closes the overlay.
    QCOMPARE(controller.text(), QString("13.12.2026"));

    QTest::keyClick(days, Qt::Key_Escape);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    QCOMPARE(controller.text(), QString("13.12.2026"));

    // Opened again, its page turned by the arrow: Return takes the day on the page in sight.
    const QPointer<QCalendarWidget> closed(calendar);
    // Waits until the first calendar is destroyed. Both carry the same object name, so an earlier
    // lookup could return the one that was closed.
    QTRY_VERIFY(!closed);
    field->openCalendar();
    calendar = window.findChild<QCalendarWidget*>("eInvoiceCalendar");
    QVERIFY(calendar);
    auto* next = calendar->findChild<QToolButton*>("qt_calendar_nextmonth");
    QVERIFY(next);
    next->click();
    days = calendar->findChild<QAbstractItemView*>();
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
    // The calendar opens on the field's 13.12.2026 again, and one page on is 13.01.2027. The 12th
    // selected before the Escape has left no trace.
    QCOMPARE(controller.text(), QString("13.01.2027"));
}

void TestUiControlsDates::dateTimeDialogStartsAtTheFieldsDate()
{
    MainWindow window;
    window.resize(1000, 800);
    window.navigator()->push(new QLabel("page"));
    window.show();
    // Written with a point after the year, a form that the dateReader test accepts as well. The
    // selector shows the same moment without that point.
    TextController controller("13.12.2026. 10:05:00");
    QList<QDateTime> picked;
    auto task = showDateTimeDialog(window.navigator(), &controller, [&](const QDateTime& m) { picked.append(m); });
    QCOMPARE(window.navigator()->overlayCount(), 1);
    QWidget* card = window.navigator()->overlays().constFirst();
    QCOMPARE(card->size(), QSize(500, 560));
    auto* selector = card->findChild<TimeSelector*>();
    QVERIFY(selector);
    QCOMPARE(selector->currentText(), QString("13.12.2026 10:05:00"));
    // The first ok() goes from the date to the time, the second accepts the moment. Nothing is
    // turned in between, so the field's own date comes back.
    selector->ok();
    selector->ok();
    const auto result = awaitTask(std::move(task));
    QCOMPARE(result, std::optional(QDateTime(QDate(2026, 12, 13), QTime(10, 5))));
    // The moment arrives both as the task's result and through the callback, which must have run
    // exactly once.
    QCOMPARE(picked.size(), 1);
    QTRY_COMPARE(window.navigator()->overlayCount(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The include that follows brings in
// moc's code for the class, necessary because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TestUiControlsDates)
#include "test_ui_controls_dates.moc"
