#pragma once

#include "models/catalogue/category.h"

#include <QHash>
#include <QList>
#include <QString>

// Categories by uuid in the order they were first inserted, as category pickers list them.
class CategoryPathMap {
public:
    // Stores `category` under `key`; an existing entry is replaced in its place.
    void insert(const QString& key, const Category& category);

    bool contains(const QString& key) const { return m_index.contains(key); }
    // The entry under `key`, or nullptr.
    const Category* find(const QString& key) const;
    Category* find(const QString& key);

    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QStringList& keys() const { return m_keys; }
    const QList<Category>& values() const { return m_values; }

    QList<Category>::const_iterator begin() const { return m_values.cbegin(); }
    QList<Category>::const_iterator end() const { return m_values.cend(); }

private:
    QStringList m_keys;
    QList<Category> m_values;
    QHash<QString, qsizetype> m_index;
};
