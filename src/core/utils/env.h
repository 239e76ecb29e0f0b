#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The process environment of the application: the "env" file of KEY=VALUE lines (middleware
// address, serial number, API key, title, theme...). It is read once at start from outside the
// program, because it holds the API key: from the path in the ESIR_ENV variable, or else from the
// file "env" beside the executable. Values are looked up by whoever needs them, when they need them.
//
// Format: one KEY=VALUE per line, split at the first "="; blanks around key and value are dropped,
// one pair of matching quotes around a value is removed; blank lines and lines starting with "#" are
// skipped. There are no inline comments: everything after "=" belongs to the value.
class Env {
public:
    // Where the file is read from: $ESIR_ENV when set, else "env" beside the executable.
    static QString filePath();

    // Reads the file at filePath(). Returns an error text (for the log and the user) when the file
    // is missing, unreadable or holds no key; the previous values are then left as they were.
    static std::optional<QString> load();
    static std::optional<QString> loadFile(const QString& path);

    // Replaces the values with those of `text` (tests, and loadFile itself).
    static void loadText(const QByteArray& text);
    // Forgets every value: the environment counts as not loaded.
    static void clear();

    static bool isLoaded();
    // The value of `key`; absent when the key is not in the file (or nothing is loaded).
    static std::optional<QString> value(const QString& key);
    static QString value(const QString& key, const QString& fallback);
    // Present and not empty.
    static bool has(const QString& key);

    // Parses KEY=VALUE lines; later lines win over earlier ones with the same key.
    static QHash<QString, QString> parse(const QByteArray& text);
};
