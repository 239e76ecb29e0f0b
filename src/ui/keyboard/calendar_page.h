#pragma once

class QCalendarWidget;

namespace calendar_page {

// Once the calendar's page is turned (its year box, its month menu, its month arrows), the day the
// keyboard stands on there is the selected day, so what Return and the calendar's reader take is
// the day shown, not one left on a page no longer in sight. Qt itself moves only the keyboard.
void selectsTheDayShown(QCalendarWidget* calendar);

} // namespace calendar_page
