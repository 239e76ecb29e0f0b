#pragma once

#include "utils/text_edit_value.h"

// Cash-register entry: typed digits shift in from the right as hundredths (2 decimals) or
// thousandths (any other count; callers pass 3). Typing 1, 2, 3 into an empty price field shows
// 0,01, then 0,12, then 1,23; deleting the last character of 1,23 shows 0,12. The cursor stays at
// the end.
class DecimalTextInputFormatter {
public:
    explicit DecimalTextInputFormatter(int decimals)
        : m_decimals(decimals)
    {
    }

    int decimals() const { return m_decimals; }
    TextEditValue formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue) const;

private:
    int m_decimals;
};
