#pragma once

class QCalendarWidget;

// Qt leaves the month arrows of a calendar nameless and lets its month and year buttons say only
// their value ("децембар", "2026"), so a screen reader hears a bare button or a bare word. This
// names them after what they do, in the interface language ("Претходни месец", "Месец: децембар"),
// and names the month and year again at every turn of the page and change of language.
void nameCalendarBar(QCalendarWidget* calendar);
