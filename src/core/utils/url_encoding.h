#pragma once

#include <QString>

// Every value put into a middleware address goes through one of these, so that what a cashier types
// (a receipt number "12/../settings", an e-mail "a@b.rs&print=true") stays one value and cannot
// change the path or add a parameter. Letters, digits and "-._~" go out unchanged, so ids, numbers
// and uuids are written exactly as before; everything else is percent-encoded as UTF-8.

// One path segment: "12/../settings" -> "12%2F..%2Fsettings". A value "." or ".." is written
// "%2E" / "%2E%2E"; the transport refuses an address with such a segment rather than let it climb.
QString encodePathSegment(const QString& value);

// One query value (or name): "a@b.rs&print=true" -> "a%40b.rs%26print%3Dtrue".
QString encodeQueryValue(const QString& value);
