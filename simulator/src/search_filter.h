#pragma once

#include "sim_json.h"

#include <QMap>
#include <QString>
#include <QVariantList>

namespace mwsim {

// Turns the middleware's SearchRequest ({"filter": {"type", "conditions": [{"property", "op",
// "value"}]}, "order": [...], "limit"}) into SQL over a table of JSON records. Values are always
// bound, never written into the statement; property names outside the column map must be plain
// identifiers and are read with json_extract.
struct SearchFilter
{
    QString where = QStringLiteral("1 = 1");
    QString orderBy;
    QVariantList bindings;
    int limit = -1;

    // `columns` maps record properties to indexed columns ("gtin" -> "gtin"); `integerColumns`
    // lists the columns whose values are compared as numbers, `foldedColumns` those that hold
    // case-folded text (the value is folded too, so "кафа" finds "Кафа").
    static bool build(const Json& request, const QMap<QString, QString>& columns, const QStringList& integerColumns,
                      SearchFilter* out, QString* error, const QStringList& foldedColumns = {});
};

} // namespace mwsim
