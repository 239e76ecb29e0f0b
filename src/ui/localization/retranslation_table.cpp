/*
 * Builds a map from shown text to its new reading by joining two translation tables on their keys,
 * and marks ambiguous texts.
 */
#include "localization/retranslation_table.h"

#include <QRegularExpression>

RetranslationTable::RetranslationTable(const QHash<QString, QString>& previous, const QHash<QString, QString>& next)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
    for (auto it = previous.constBegin(); it != previous.constEnd(); ++it) {
        const QString& shown = it.value();
        const auto reading = next.constFind(it.key());
        if (shown.isEmpty() || reading == next.constEnd() || placeholder.match(shown).hasMatch())
            continue;
        const auto known = m_next.constFind(shown);
        if (known == m_next.constEnd())
            m_next.insert(shown, *reading);
        else if (*known && **known != *reading)
            m_next[shown] = std::nullopt;
    }
}

std::optional<QString> RetranslationTable::replacement(const QString& shown) const
{
    // Unknown and ambiguous texts both come back as nullopt.
    return m_next.value(shown, std::nullopt);
}
