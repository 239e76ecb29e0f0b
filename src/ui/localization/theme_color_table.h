#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The three colours from which a whole theme is derived.
struct ThemeColorTriple {
    QColor primary;
    QColor secondary;
    QColor tertiary;

    bool operator==(const ThemeColorTriple&) const = default;
};

// The theme keys (the environment value THEME) with their colours, in table order.
const std::vector<std::pair<QString, ThemeColorTriple>>& themeColorTable();

// The colours of `key`; nullopt for a key the table lacks.
std::optional<ThemeColorTriple> themeColorsFor(const QString& key);
