#pragma once

#include <QString>

#include <functional>

class MainInput;
class QWidget;
class TextController;

// A field of the transaction search forms: Enter in it submits the form, and it shares the form's
// width (at least 120) instead of the keypad field's fixed one. An `amount` field takes numbers
// with at most two decimals.
MainInput* searchField(TextController* controller, const QString& label, const QString& hint, const QString& icon,
    std::function<void()> onSubmitted, QWidget* parent, bool numeric, bool amount);
