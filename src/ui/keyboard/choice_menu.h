#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;

// A menu that chooses one of several (a language, a buyer's ID code, a date range): its entries are
// checkable in one group and the current choice is checked, so that a screen reader says which is
// current and a menu opened by the keyboard starts on it (MenuKeyboardStart), where Return keeps it.
namespace choice_menu {

// Adds the choice `value` (kept as the entry's data) to `menu`.
QAction* add(QMenu* menu, const QString& text, const QVariant& value, const QIcon& icon = {});

// Checks the entry whose data is `current`, and no other; none when no entry has it.
void mark(QMenu* menu, const QVariant& current);

} // namespace choice_menu
