#pragma once

#include "utils/text_edit_value.h"

#include <QList>

#include <functional>

// An edit rule applied to every change of a field: it sees the value before and after the edit
// and returns what the field shows.
using InputFormatter = std::function<TextEditValue(const TextEditValue& oldValue, const TextEditValue& newValue)>;

// Wraps a formatter class of core (DecimalTextInputFormatter, UpperCaseTextFormatter).
template <typename Formatter>
InputFormatter inputFormatter(Formatter formatter)
{
    return [formatter](const TextEditValue& oldValue, const TextEditValue& newValue) {
        return formatter.formatEditUpdate(oldValue, newValue);
    };
}

// Keeps the digits of the edit and drops everything else.
InputFormatter digitsOnlyFormatter();
