#include "keyboard/calendar_page.h"

#include <QCalendar>
#include <QCalendarWidget>

#include <algorithm>

namespace calendar_page {

void selectsTheDayShown(QCalendarWidget* calendar)
{
    // Heard while Qt turns the page, before it places the keyboard there by the same rule: the day
    // of the month it stood on, the month's last if the month is shorter, within the calendar's
    // range. The selected day is where the keyboard stood, so that day is known from it.
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar, [calendar](int year, int month) {
        const QCalendar system = calendar->calendar();
        const int day = std::min(calendar->selectedDate().day(system), system.daysInMonth(month, year));
        const QDate shown(year, month, day, system);
        if (shown.isValid())
            calendar->setSelectedDate(std::clamp(shown, calendar->minimumDate(), calendar->maximumDate()));
    });
}

} // namespace calendar_page
