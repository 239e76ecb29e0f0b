#pragma once

#include "models/api_request/condition.h"
#include "utils/json.h"

#include <QList>
#include <QString>

// The conditions of a search, joined by "AND" (all must hold) or "OR" (any one suffices).
struct Filter {
    QString type = QStringLiteral("AND");
    QList<Condition> conditions;

    // "conditions" is left out when there are none.
    Json toJson() const;
};
