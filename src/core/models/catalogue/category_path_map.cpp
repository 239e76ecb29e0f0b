/*
 * Keeps categories in insertion order with lookup by key. The hash holds each key's index into the
 * parallel key and value lists; entries are never removed, so the indexes stay right.
 */
#include "models/catalogue/category_path_map.h"

void CategoryPathMap::insert(const QString& key, const Category& category)
{
    const auto it = m_index.constFind(key);
    if (it != m_index.cend()) {
        m_values[*it] = category;
        return;
    }
    // The size must be read before the appends, when it equals the new entry's index.
    m_index.insert(key, m_values.size());
    m_keys.append(key);
    m_values.append(category);
}

const Category* CategoryPathMap::find(const QString& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_values[*it];
}

// A later insert() can move the entries, so the pointer must not be kept across one.
Category* CategoryPathMap::find(const QString& key)
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_values[*it];
}
