#pragma once

#include <QHash>
#include <QString>

#include <optional>

// What a text shown in one locale reads in another: for every text of the previous locale's
// translations, the next locale's text of the same key. A text with a {placeholder} only ever
// shows filled, so it has no entry; nor has a text that two keys share when the next locale reads
// them differently, as the key it came from cannot be told.
class RetranslationTable {
public:
    RetranslationTable(const QHash<QString, QString>& previous, const QHash<QString, QString>& next);

    // The next locale's text for `shown`, or nullopt when `shown` is no text of the previous
    // locale with a single reading in the next one.
    std::optional<QString> replacement(const QString& shown) const;

private:
    // A null value marks a text with more than one reading.
    QHash<QString, std::optional<QString>> m_next;
};
