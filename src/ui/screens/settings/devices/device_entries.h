#pragma once

#include "utils/json.h"

#include <QString>
#include <QStringList>

// The entries of the scale's and the payment terminal's device and protocol dropdowns, which the
// middleware lists by name in the settings map. Free of widgets.
namespace device_entries {

// A listed or stored name as the dropdown shows and stores it: a text as itself, a number as its
// decimal text, nothing as "".
QString text(const Json& value);

// Without a list (absent, or not a list) nothing to choose; otherwise each listed name once, in
// order, then the stored one (or "" when none is stored) when it is not among them, so that a
// stored name is never lost from view.
QStringList offered(const Json& available, const Json& stored);

} // namespace device_entries
