#pragma once

#include <QString>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QWidget;

// The accessible name of a control that shows no caption of its own (a field under a heading, a
// check box in a table, a search field over its list). A placeholder is only a hint: it goes away
// as soon as the field holds text, and Qt hands it to a screen reader as a description. Where a
// caption stands beside the control in the same parent, a QLabel buddy names it and follows the
// caption by itself; these calls serve the other cases. The name is set at once and again at every
// change of language (the application sends each widget a LanguageChange), so it never lags
// behind the texts on screen.
namespace spoken_name {

// "<first>: <second>": a control in a table, row then column (the box of the row "Готовина" in
// the column "Активни": "Готовина: Активни"), or an action and what it acts on ("Претрага:
// Категорије").
QString joined(const QString& first, const QString& second);

// Names `control` by `text()`.
void follow(QWidget* control, std::function<QString()> text);
// Names `control` by the translation of `key`.
void fromKey(QWidget* control, const QString& key);
// Names `control` by the translations of `firstKey` and `secondKey`, joined.
void fromKeys(QWidget* control, const QString& firstKey, const QString& secondKey);

// Names a pick list that stands without a caption of its own by `text()`. A screen reader on Linux
// hears a pick list by its chosen entry, and what it chooses by the label it is labelled by; with
// no entry chosen, by its name. Both are given: the name, and a caption that labels the box but
// stays hidden, since the screen shows none.
void labelPickList(QComboBox* box, std::function<QString()> text);

// Names the parts of `calendar` that Qt leaves nameless or names by a bare value: its grid of days
// by `daysName()` (what the date is for), the year field that its year button opens, and its month
// arrows and month and year buttons (nameCalendarBar). Every calendar the application shows calls it.
void nameCalendar(QCalendarWidget* calendar, std::function<QString()> daysName);

} // namespace spoken_name
