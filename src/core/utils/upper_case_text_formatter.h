#pragma once

#include "utils/text_edit_value.h"

// Shows whatever is typed in upper case, keeping the selection where it was.
class UpperCaseTextFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue) const;
};
