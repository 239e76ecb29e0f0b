/*
 * Reformats the whole new text on each edit, without looking at the old one; when formatting gives
 * nothing, the field is emptied.
 */
#include "utils/decimal_text_input_formatter.h"

#include "utils/formats.h"

TextEditValue DecimalTextInputFormatter::formatEditUpdate(
    const TextEditValue&, const TextEditValue& newValue) const
{
    const std::optional<QString> shown
        = m_decimals == 2 ? getPriceInFormat(newValue.text) : getQuantityInFormat(newValue.text);
    return TextEditValue::withCursorAtEnd(shown.value_or(QString()));
}
