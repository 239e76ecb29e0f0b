#pragma once

#include "utils/json.h"
#include "utils/preference_keys.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <type_traits>

// The terminal's own choices: a typed key-value store kept as one JSON object in a file of the
// application-data folder. Values keep their kind (text, integer, number, truth value, list of
// texts: an empty list stays an empty list). Changes apply to memory at once; the file is rewritten
// on the next turn of the event loop (so a burst of changes costs one write), atomically through
// QSaveFile: a crash or power cut leaves the old file or the new one, never half of one.
class Preferences final : public QObject {
    Q_OBJECT

public:
    // Opens the store kept at `filePath`. A file that cannot be read (not JSON, not an object,
    // unreadable) is removed and the store starts empty, as on a first start.
    static std::unique_ptr<Preferences> open(const QString& filePath);
    // "preferences.json" in the application-data folder.
    static QString defaultFilePath();

    ~Preferences() override; // writes what is still pending

    const QString& filePath() const { return m_filePath; }

    // ---- By key name. Reading a key that holds another kind of value answers absent. ----------
    bool contains(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<int> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const; // integers read as numbers too
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, int value);
    // A value that is not finite is refused (logged) and the key keeps its value.
    void setDouble(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);

    // Writes pending changes now. False when the file could not be written; the changes stay
    // pending and the next change tries again.
    bool flush();

    // ---- By typed key (preference_keys.h) ---------------------------------------------------------
    template <class T> std::optional<T> get(PrefKey<T> key) const;
    template <class T> T get(PrefKeyOr<T> key) const
    {
        return get(PrefKey<T> { key.name }).value_or(key.fallback);
    }
    QString get(PrefTextOr key) const;
    // Whether a switch is on, by the key's own reading.
    bool isOn(PrefSwitch key) const;

    // The key alone decides the kind: set(pref::homeTabIndex, 2), set(pref::lastLoggedIn, name).
    template <class T> void set(PrefKey<T> key, const std::type_identity_t<T>& value);
    template <class T> void set(PrefKeyOr<T> key, const std::type_identity_t<T>& value)
    {
        set(PrefKey<T> { key.name }, value);
    }
    void set(PrefTextOr key, const QString& value) { setString(QString::fromLatin1(key.name), value); }
    // Writes "enabled" or "disabled".
    void set(PrefSwitch key, bool on);

    template <class K> bool contains(K key) const { return contains(QString::fromLatin1(key.name)); }
    template <class K> void remove(K key) { remove(QString::fromLatin1(key.name)); }

private:
    explicit Preferences(QString filePath, Json values);
    const Json* find(const QString& key) const;
    void put(const QString& key, Json value);
    void scheduleWrite();

    QString m_filePath;
    Json m_values; // always an object
    bool m_dirty = false;
    bool m_writeScheduled = false;
};

template <class T> std::optional<T> Preferences::get(PrefKey<T> key) const
{
    const QString name = QString::fromLatin1(key.name);
    if constexpr (std::is_same_v<T, QString>)
        return getString(name);
    else if constexpr (std::is_same_v<T, int>)
        return getInt(name);
    else if constexpr (std::is_same_v<T, double>)
        return getDouble(name);
    else if constexpr (std::is_same_v<T, bool>)
        return getBool(name);
    else if constexpr (std::is_same_v<T, QStringList>)
        return getStringList(name);
    else
        static_assert(!sizeof(T), "preferences hold texts, integers, numbers, truth values and text lists");
}

template <class T> void Preferences::set(PrefKey<T> key, const std::type_identity_t<T>& value)
{
    const QString name = QString::fromLatin1(key.name);
    if constexpr (std::is_same_v<T, QString>)
        setString(name, value);
    else if constexpr (std::is_same_v<T, int>)
        setInt(name, value);
    else if constexpr (std::is_same_v<T, double>)
        setDouble(name, value);
    else if constexpr (std::is_same_v<T, bool>)
        setBool(name, value);
    else if constexpr (std::is_same_v<T, QStringList>)
        setStringList(name, value);
    else
        static_assert(!sizeof(T), "preferences hold texts, integers, numbers, truth values and text lists");
}
