/*
 * Judges a held key's repeat from its key code, modifiers and receiving widget, and keeps no state
 * between calls. mayRepeat settles Tab first, then requires the control of the first press, then
 * sorts keys into moving or erasing, line breaks and typed text. KeyJudge asks it about repeats,
 * and isModifier about releases.
 */
#include "keyboard/held_keys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool takesText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// A text of several lines takes Return as a new line.
bool takesLines(const QWidget* widget)
{
    // The receiver may be a child inside the editor, so its parents are tried too. Stopping at the
    // window keeps a dialog from counting as part of an editor that is its parent.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return !plain->isReadOnly();
        if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            return !rich->isReadOnly();
    }
    return false;
}

bool isPrintable(const QKeyEvent* key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

} // namespace

bool held_keys::mayRepeat(const QKeyEvent* key, const QWidget* receiver, bool firstPressedHere)
{
    const int code = key->key();
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab)
        return true;
    if (!receiver || !firstPressedHere)
        return false;
    // Shift is left out: a held Shift+A goes on typing, a held Ctrl+A acts once.
    const bool commanded = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (code) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !commanded && takesLines(receiver);
    // isPrintable refuses spaces, so Space needs its own case.
    case Qt::Key_Space:
        return !commanded && takesText(receiver);
    default:
        return !commanded && isPrintable(key) && takesText(receiver);
    }
}

bool held_keys::isModifier(const QKeyEvent* key)
{
    // KeyJudge lets these releases reach a control other than the one pressed, while the key's
    // layer is on top.
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}
