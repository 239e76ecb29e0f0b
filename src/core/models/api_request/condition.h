#pragma once

#include "utils/json.h"

#include <QString>

// One test of a search filter: `property` `op` `value`. "~" matches a pattern in which "%"
// stands for any run of characters; "==" tests equality.
struct Condition {
    QString property;
    QString op;
    QString value;

    Json toJson() const;
};
