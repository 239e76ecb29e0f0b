#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

// The small circle at the corner of a navigation icon: a count ("7", "10+", "9+") or a bare dot.
struct NavigationBadge {
    QString text;
    QColor color;
    int fontSize = 11; // logical pixels

    bool operator==(const NavigationBadge&) const = default;
};

// A navigation icon drawn by name in `color`, with `badge` at its top-right corner when given.
// The icon paints itself at whatever size the button asks for, so the badge stays crisp.
QIcon badgedIcon(const QString& iconName, const QColor& color, const std::optional<NavigationBadge>& badge);
