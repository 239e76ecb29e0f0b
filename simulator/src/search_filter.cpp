/*
 * Translates a JSON search request into the pieces of an SQL query: a condition, its bound values,
 * a sort order and a limit. The build function resolves each property to a column or a
 * json_extract expression and adds a placeholder together with its value, so that bindings follow
 * the order of the question marks. The caller puts the pieces into its own statement, and should
 * use them only when build returns true.
 */
#include "search_filter.h"

#include <QRegularExpression>

namespace mwsim {

namespace {
// The pattern is anchored because the name goes into the SQL text: without that, any text merely
// containing an identifier would pass.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return identifier.match(name).hasMatch();
}

// "%" is the only wildcard: "_" and the escape character are taken literally.
QString likePattern(QString value)
{
    // Backslashes are doubled first; done later, this would also double those added before "_".
    // For example, a_b% becomes a\_b%.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return value;
}

// Integers are tested before numbers in general, since is_number holds for both. Null, arrays and
// objects give no text.
QString valueText(const Json& value)
{
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer()) return QString::number(value.get<qlonglong>());
    if (value.is_number()) return QString::number(value.get<double>(), 'g', 17);
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}
} // namespace

// On failure, error holds the message and out may already contain bindings without their
// condition. The integer and folded lists name columns such as "name_fold", not request
// properties.
bool SearchFilter::build(const Json& request, const QMap<QString, QString>& columns, const QStringList& integerColumns,
                         SearchFilter* out, QString* error, const QStringList& foldedColumns)
{
    *out = SearchFilter();
    // An empty body parses to a discarded value, so it means a search without filter, order or
    // limit.
    if (request.is_null() || request.is_discarded()) return true;
    if (!request.is_object()) {
        *error = QStringLiteral("The search must be a JSON object");
        return false;
    }
    // Mapped properties come first; others must be identifiers and are read from the JSON as text,
    // which lets a stored number 5 match the bound text "5".
    auto columnFor = [&](const QString& property, QString* expression, bool* integer) {
        if (columns.contains(property)) {
            *expression = columns.value(property);
            *integer = integerColumns.contains(*expression);
            return true;
        }
        if (!isIdentifier(property)) return false;
        *expression = QStringLiteral("CAST(json_extract(data, '$.%1') AS TEXT)").arg(property);
        *integer = false;
        return true;
    };

    const Json filter = request.value("filter", Json(nullptr));
    if (filter.is_object()) {
        // The type is written into the SQL as the joining word, so only these two are let through.
        // Lower case is accepted.
        const QString type = js::str(filter, "type", QStringLiteral("AND")).toUpper();
        if (type != QLatin1String("AND") && type != QLatin1String("OR")) {
            *error = QStringLiteral("Unknown filter type");
            return false;
        }
        QStringList parts;
        for (const Json& condition : filter.value("conditions", Json::array())) {
            const QString property = js::str(condition, "property");
            const QString op = js::str(condition, "op", QStringLiteral("=="));
            QString value = valueText(condition.value("value", Json(nullptr)));
            QString column;
            bool integer = false;
            if (!columnFor(property, &column, &integer)) {
                *error = QStringLiteral("Unknown property: ") + property;
                return false;
            }
            // Folding comes before the choice of operator, so it applies to patterns and exact
            // matches alike.
            if (foldedColumns.contains(column)) value = value.toCaseFolded();
            // "~" is a pattern match only if the value contains "%": "caf%" becomes LIKE, while
            // "cafe" falls through to plain equality.
            if (op == QLatin1String("~") && value.contains(QLatin1Char('%'))) {
                parts << (integer ? QStringLiteral("CAST(%1 AS TEXT)").arg(column) : column)
                             + QStringLiteral(" LIKE ? ESCAPE '\\'");
                out->bindings << likePattern(value);
            } else if (op == QLatin1String("~") || op == QLatin1String("==")) {
                parts << column + QStringLiteral(" = ?");
                bool ok = false;
                // A value for an integer column is bound as a number if it parses as one,
                // otherwise as text.
                const qlonglong number = value.toLongLong(&ok);
                out->bindings << (integer && ok ? QVariant(number) : QVariant(value));
            } else {
                *error = QStringLiteral("Unknown operator: ") + op;
                return false;
            }
        }
        // With no conditions, where keeps its default "1 = 1" and stays valid after WHERE. The
        // parentheses let a caller add further conditions without splitting an OR.
        if (!parts.isEmpty()) out->where = QLatin1Char('(') + parts.join(QLatin1Char(' ') + type + QLatin1Char(' ')) + QLatin1Char(')');
    }

    QStringList order;
    for (const Json& entry : request.value("order", Json::array())) {
        QString column;
        bool integer = false;
        if (!columnFor(js::str(entry, "property", QStringLiteral("uuid")), &column, &integer)) {
            *error = QStringLiteral("Unknown order property");
            return false;
        }
        // Only "-" sorts downwards; any other direction sorts upwards.
        order << column + (js::str(entry, "direction", QStringLiteral("+")) == QLatin1String("-") ? QStringLiteral(" DESC")
                                                                                                  : QStringLiteral(" ASC"));
    }
    out->orderBy = order.join(QStringLiteral(", "));
    const Json limit = request.value("limit", Json(nullptr));
    // A negative or non-integer limit is ignored and leaves -1, meaning no limit.
    if (limit.is_number_integer() && limit.get<int>() >= 0) out->limit = limit.get<int>();
    return true;
}

} // namespace mwsim
