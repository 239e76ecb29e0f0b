#include "utils/input_formatter.h"

InputFormatter digitsOnlyFormatter()
{
    return [](const TextEditValue& oldValue, const TextEditValue& newValue) {
        QString digits;
        for (const QChar c : newValue.text) {
            if (c.isDigit() && c.unicode() < 128)
                digits.append(c);
        }
        if (digits == newValue.text)
            return newValue;
        // Something was dropped: keep the old value where it was.
        return digits.size() == oldValue.text.size() ? oldValue : TextEditValue::withCursorAtEnd(digits);
    };
}
