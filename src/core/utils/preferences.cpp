/*
 * Keeps typed values in one in-memory JSON object and mirrors it to a file. Getters check the
 * stored kind before converting; setters go through put(), which changes memory and has
 * scheduleWrite() queue a single deferred flush(). m_dirty means memory is ahead of the file,
 * m_writeScheduled that a timer is already queued; they are separate because a failed write clears
 * the second but leaves the first set. The deferred write needs a running event loop.
 */
#include "utils/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "esir.preferences")

// The stored values, or nullopt when the file exists but cannot be read as a store.
std::optional<Json> readStore(const QString& filePath)
{
    QFile file(filePath);
    // A missing file is a normal first start, so it yields an empty store rather than the nullopt
    // that makes open() remove the file.
    if (!file.exists())
        return Json::object();
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPrefs).noquote() << "cannot read" << filePath << ":" << file.errorString();
        return std::nullopt;
    }
    try {
        return json::parseObject(file.readAll());
    } catch (const FormatException& e) {
        qCWarning(lcPrefs).noquote() << "damaged preference file" << filePath << ":" << e.message();
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<Preferences> Preferences::open(const QString& filePath)
{
    std::optional<Json> values = readStore(filePath);
    if (!values) {
        // As on a first start: every key is gone and the first-start defaults are written again.
        if (QFile::remove(filePath))
            qCWarning(lcPrefs).noquote() << "removed the unreadable preference file; starting afresh";
        else
            qCWarning(lcPrefs).noquote()
                << "could not remove the unreadable preference file; it will be replaced";
        values = Json::object();
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Preferences>(new Preferences(filePath, std::move(*values)));
}

QString Preferences::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

Preferences::Preferences(QString filePath, Json values)
    : m_filePath(std::move(filePath))
    , m_values(std::move(values))
{
}

Preferences::~Preferences()
{
    // The queued timer is bound to this object and will not fire once it is gone, so changes still
    // waiting for it must be written here.
    if (m_dirty)
        flush();
}

const Json* Preferences::find(const QString& key) const
{
    const auto it = m_values.find(key.toStdString());
    return it == m_values.end() ? nullptr : &*it;
}

bool Preferences::contains(const QString& key) const
{
    return find(key) != nullptr;
}

std::optional<QString> Preferences::getString(const QString& key) const
{
    const Json* v = find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get<std::string>());
}

std::optional<int> Preferences::getInt(const QString& key) const
{
    const Json* v = find(key);
    if (!v || !v->is_number_integer())
        return std::nullopt;
    // The range is checked in the stored type before narrowing: 4294967297 would otherwise turn
    // into 1, but here it reads as absent.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(u);
    }
    const auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(i);
}

std::optional<double> Preferences::getDouble(const QString& key) const
{
    const Json* v = find(key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

std::optional<bool> Preferences::getBool(const QString& key) const
{
    const Json* v = find(key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const
{
    const Json* v = find(key);
    if (!v || !v->is_array())
        return std::nullopt;
    QStringList out;
    out.reserve(qsizetype(v->size()));
    for (const Json& entry : *v) {
        // One entry of another kind makes the whole list absent: ["1", 2] gives nullopt, not a
        // shortened list.
        if (!entry.is_string())
            return std::nullopt;
        out.append(json::toQString(entry.get<std::string>()));
    }
    return out;
}

void Preferences::setString(const QString& key, const QString& value)
{
    put(key, Json(value.toStdString()));
}

void Preferences::setInt(const QString& key, int value)
{
    put(key, Json(value));
}

void Preferences::setDouble(const QString& key, double value)
{
    // JSON has no notation for NaN or infinity, so such a value could not survive being written
    // and read back.
    if (!std::isfinite(value)) {
        qCWarning(lcPrefs).noquote() << "refused a value that is not a finite number for" << key;
        return;
    }
    put(key, Json(value));
}

void Preferences::setBool(const QString& key, bool value)
{
    put(key, Json(value));
}

void Preferences::setStringList(const QString& key, const QStringList& value)
{
    put(key, json::textList(value));
}

void Preferences::remove(const QString& key)
{
    // Removing a key that is not there changes nothing and causes no write.
    if (m_values.erase(key.toStdString()) > 0)
        scheduleWrite();
}

QString Preferences::get(PrefTextOr key) const
{
    return getString(QString::fromLatin1(key.name)).value_or(QString::fromUtf8(key.fallback));
}

bool Preferences::isOn(PrefSwitch key) const
{
    const std::optional<QString> value = getString(QString::fromLatin1(key.name));
    // An empty optional differs from every text, so an absent key is on here and off in the
    // comparison below. A stored "yes" likewise gives on here and off there.
    if (key.reading == SwitchReading::OffOnlyWhenDisabled)
        return value != QLatin1String(pref::switchDisabled);
    return value == QLatin1String(pref::switchEnabled);
}

void Preferences::set(PrefSwitch key, bool on)
{
    setString(
        QString::fromLatin1(key.name), QString::fromLatin1(on ? pref::switchEnabled : pref::switchDisabled));
}

void Preferences::put(const QString& key, Json value)
{
    m_values[key.toStdString()] = std::move(value);
    scheduleWrite();
}

void Preferences::scheduleWrite()
{
    // Set before the early return, so a change made while a timer is queued still counts as
    // pending.
    m_dirty = true;
    if (m_writeScheduled)
        return;
    m_writeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before flush(), so that even after a failed write the next change can queue a
        // new attempt.
        m_writeScheduled = false;
        flush();
    });
}

bool Preferences::flush()
{
    // Also ends the queued call quietly when someone has already flushed by hand.
    if (!m_dirty)
        return true;
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(m_filePath);
    const QByteArray text = json::dump(m_values, 2);
    // The order matters: commit() replaces the old file only after every byte was accepted. If any
    // step fails, the old file stays and m_dirty remains set for a later attempt.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcPrefs).noquote() << "cannot write" << m_filePath << ":" << file.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}
