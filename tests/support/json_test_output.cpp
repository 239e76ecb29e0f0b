/*
 * Turns a Json value into text QtTest can print.
 */
#include "support/json_test_output.h"

template <>
char* QTest::toString(const Json& value)
{
    // QtTest releases this with delete[], so it must outlive the temporary.
    return qstrdup(json::dump(value).constData());
}
