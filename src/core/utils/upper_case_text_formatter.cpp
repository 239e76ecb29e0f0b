#include "utils/upper_case_text_formatter.h"

#include <algorithm>

TextEditValue UpperCaseTextFormatter::formatEditUpdate(
    const TextEditValue&, const TextEditValue& newValue) const
{
    TextEditValue out = newValue;
    out.text = newValue.text.toUpper();
    // Upper case may be longer or shorter ("ß" -> "SS"): keep the selection inside the text.
    out.selectionStart = std::clamp<qsizetype>(out.selectionStart, 0, out.text.size());
    out.selectionEnd = std::clamp<qsizetype>(out.selectionEnd, 0, out.text.size());
    return out;
}
