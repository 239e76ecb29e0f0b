#pragma once

#include "utils/json.h"

#include <QList>
#include <QString>

#include <optional>

// The choices of the serial-port block that the customer display, scale and payment terminal
// forms share, and what their stored codes mean. Free of widgets.
namespace serial_port {

enum class Field { baudRate, dataBits, parity, stopBits, hardwareFlowControl };

// The five fields in the order the forms show them.
inline constexpr Field kFields[] = { Field::baudRate, Field::dataBits, Field::parity, Field::stopBits,
    Field::hardwareFlowControl };

// The word that follows a form's key prefix: "BaudRate", "DataBits", "Parity", "StopBits",
// "HardwareFlowControl".
QString word(Field field);
std::string settingKey(const char* prefix, Field field);

// The stop-bit codes 1, 2 and 3 mean 1, 1.5 and 2 stop bits for the customer display, but 1, 2
// and 1.5 for the scale and the payment terminal.
enum class StopBitCodes { display, device };

struct Choice {
    QString text; // shown as is, untranslated
    int code;     // the stored value
};

// The entries of a dropdown field in list order (none for the flow-control box).
QList<Choice> choices(Field field, StopBitCodes stopBits);

// The stored value read as a code: an integral number. Anything else (absent, "", text, a
// fraction) reads as none.
std::optional<int> storedCode(const Json& value);

// The position of the stored value among the field's entries; -1 when none matches. An absent
// parity (null or "") shows as "None", as it is read elsewhere.
int shownIndex(Field field, StopBitCodes stopBits, const Json& stored);

} // namespace serial_port
