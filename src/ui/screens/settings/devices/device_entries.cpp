/*
 * Turns listed and stored names into dropdown entries, comparing them as text.
 */
#include "screens/settings/devices/device_entries.h"

namespace device_entries {

QString text(const Json& value)
{
    return value.is_null() ? QString() : json::valueText(value);
}

QStringList offered(const Json& available, const Json& stored)
{
    QStringList out;
    if (!available.is_array())
        return out;
    for (const Json& entry : available) {
        const QString name = text(entry);
        if (!out.contains(name))
            out << name;
    }
    // A null becomes "", so the list "A", 5, "5" with nothing stored gives "A", "5", "".
    const QString current = text(stored);
    if (!out.contains(current))
        out << current;
    return out;
}

} // namespace device_entries
