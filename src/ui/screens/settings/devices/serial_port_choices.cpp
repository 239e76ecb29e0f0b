/*
 * Maps each serial-port field to its key, its list of choices and the entry a stored value
 * selects. Stored values arrive as loosely typed JSON: storedCode() reduces one to an int or none,
 * and shownIndex() looks that up in the list from choices(). Codes and list positions are separate
 * numbers, so a position must go through the list before it is stored.
 */
#include "screens/settings/devices/serial_port_choices.h"

#include <cmath>
#include <limits>

namespace serial_port {

QString word(Field field)
{
    switch (field) {
    case Field::baudRate: return QStringLiteral("BaudRate");
    case Field::dataBits: return QStringLiteral("DataBits");
    case Field::parity: return QStringLiteral("Parity");
    case Field::stopBits: return QStringLiteral("StopBits");
    case Field::hardwareFlowControl: return QStringLiteral("HardwareFlowControl");
    }
    return {};
}

std::string settingKey(const char* prefix, Field field)
{
    // For example, "scaleDeviceRs232" and Field::baudRate give "scaleDeviceRs232BaudRate".
    return std::string(prefix) + word(field).toStdString();
}

QList<Choice> choices(Field field, StopBitCodes stopBits)
{
    QList<Choice> out;
    switch (field) {
    case Field::baudRate:
        // The code is the rate itself, so a rate added here needs no mapping elsewhere.
        for (int rate : { 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 })
            out.append({ QString::number(rate), rate });
        break;
    case Field::dataBits:
        for (int bits : { 5, 6, 7, 8 })
            out.append({ QString::number(bits), bits });
        break;
    case Field::parity: {
        int code = 0;
        // The order of the names sets the stored codes: None 0, Odd 1, Even 2, Mark 3, Space 4.
        // Reordering them would change the meaning of values already stored.
        for (const char* name : { "None", "Odd", "Even", "Mark", "Space" })
            out.append({ QString::fromLatin1(name), code++ });
        break;
    }
    case Field::stopBits:
        // Both lists number their entries 1 to 3 but order the texts differently: a stored 2 shows
        // as "1.5" for the display and as "2" for a device.
        if (stopBits == StopBitCodes::display)
            out = { { QStringLiteral("1"), 1 }, { QStringLiteral("1.5"), 2 }, { QStringLiteral("2"), 3 } };
        else
            out = { { QStringLiteral("1"), 1 }, { QStringLiteral("2"), 2 }, { QStringLiteral("1.5"), 3 } };
        break;
    case Field::hardwareFlowControl:
        break;
    }
    return out;
}

std::optional<int> storedCode(const Json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<qint64>();
        // Checked before narrowing: 3000000000 fits in 64 bits but not in an int, and gives none
        // instead of a wrapped number.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Accepts 9600.0 as 9600 and rejects 1.5. The bound of 1e9 lies below the largest int, so
        // the cast cannot overflow.
        if (std::isfinite(number) && std::floor(number) == number && std::abs(number) < 1e9)
            return int(number);
    }
    return std::nullopt;
}

int shownIndex(Field field, StopBitCodes stopBits, const Json& stored)
{
    std::optional<int> code = storedCode(stored);
    // Only a missing parity gets this default; a text such as "Odd" still has no code and gives
    // -1.
    if (!code && field == Field::parity && (stored.is_null() || stored == Json("")))
        code = 0;
    if (!code)
        return -1;
    const QList<Choice> list = choices(field, stopBits);
    for (int i = 0; i < list.size(); ++i) {
        // Compares codes, not positions: a stored baud rate of 9600 is found at index 4, and a
        // rate not in the list, such as 14400, ends in -1.
        if (list.at(i).code == *code)
            return i;
    }
    return -1;
}

} // namespace serial_port
