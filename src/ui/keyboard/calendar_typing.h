#pragma once

class QCalendarWidget;

namespace calendar_typing {

// Whether a date typed on the calendar's days shows in Qt's own editor over them: the keys that
// end or drop that date (Return, Escape) are the calendar's own until it has gone.
bool showsTypedDate(const QCalendarWidget* calendar);

} // namespace calendar_typing
