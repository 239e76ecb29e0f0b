#pragma once

#include <QString>

// The label of an initials avatar: the first letters of the first one or two words of `name`,
// with commas, exclamation marks, double quotes, points and hyphens removed first (so
// "Coca-Cola Zero" gives "CZ"). Letters keep their case. A name without any word left, the empty
// name included, gives the no-entry sign.
QString avatarInitials(const QString& name);
