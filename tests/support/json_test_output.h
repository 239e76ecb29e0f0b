#pragma once

// JSON values in QtTest: as data-table columns, and shown as JSON text when a QCOMPARE fails.

#include "utils/json.h"

#include <QMetaType>
#include <QTest>

Q_DECLARE_METATYPE(Json)

template <>
char* QTest::toString(const Json& value);
