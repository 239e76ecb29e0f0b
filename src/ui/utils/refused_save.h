#pragma once

#include <QList>

class QWidget;
class SettingsField;

// Where the keyboard goes when a form refuses its save (a check failed, a value is taken, the
// middleware said no): on the field to correct, so that the cashier types on at once. Without such
// a field it stays on the button that was pressed; a button disabled while it worked is given
// back by the focus guard. Either way a second Return never reaches a button that deletes or
// closes the form.
namespace refused_save {

// The keyboard to `field` (a field holding its line edit counts as that edit), unless it cannot
// take it (gone, hidden or disabled). True when it went there.
bool pointAt(QWidget* field);

// The keyboard to the first of `fields` whose check shows a message (they have been validated);
// false when none does.
bool pointAtFirstInvalid(const QList<SettingsField*>& fields);

} // namespace refused_save
