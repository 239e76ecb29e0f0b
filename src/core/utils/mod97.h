#pragma once

#include <QString>

// Control-number checks of ISO 7064 MOD 97-10.

// A bank account number: its digits (anything else is ignored), read as one number, leave 1 when
// divided by 97. "98" and "9-8" pass; "97", and a text without digits, do not.
bool validateMod97(const QString& text);

// A payment reference number of model 97: two control digits, then up to 20 digits or letters
// (A = 10 ... Z = 35); blanks and "-" are ignored and case does not matter. "20123", "20 123" and
// "20-123" pass.
bool validateMod97ReferenceNumber(const QString& text);
