#pragma once

#include <QString>

// Whether `text`, exactly as typed (a blank before or after it counts), is an e-mail address: a
// local part of dot-separated runs (or a quoted text), "@", then a bracketed IPv4 address or
// dot-separated labels ending in at least two letters.
bool isEmailAddress(const QString& text);
