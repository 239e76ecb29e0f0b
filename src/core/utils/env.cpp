/*
 * Reads KEY=VALUE text into one process-wide table and answers lookups from it. load() finds the
 * path, loadFile() reads and checks the text, and loadText() replaces the table with what parse()
 * returns. Lookups before the first load find nothing, so loading has to come first. Loading
 * failures come back as a text, and an empty optional means success.
 */
#include "utils/env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcEnv, "esir.env")

struct State {
    // Kept apart from the table because loadText() counts as loaded even when its text holds no
    // key.
    bool loaded = false;
    QHash<QString, QString> values;
};

State& state()
{
    static State s;
    return s;
}

QString unquoted(const QString& value)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString Env::filePath()
{
    const QString fromVariable = qEnvironmentVariable("ESIR_ENV");
    if (!fromVariable.isEmpty())
        return fromVariable;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("env"));
}

std::optional<QString> Env::load()
{
    return loadFile(filePath());
}

std::optional<QString> Env::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("The environment file %1 does not exist.").arg(QDir::toNativeSeparators(path));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The environment file %1 cannot be read: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray text = file.readAll();
    // Parsed here only to test it: loadText() replaces the table outright, so a file without keys
    // must be turned away first.
    if (parse(text).isEmpty())
        return QStringLiteral("The environment file %1 is empty.").arg(QDir::toNativeSeparators(path));
    loadText(text);
    qCInfo(lcEnv).noquote() << "environment read from" << QDir::toNativeSeparators(path);
    return std::nullopt;
}

void Env::loadText(const QByteArray& text)
{
    State& s = state();
    s.values = parse(text);
    s.loaded = true;
}

void Env::clear()
{
    state() = State {};
}

bool Env::isLoaded()
{
    return state().loaded;
}

std::optional<QString> Env::value(const QString& key)
{
    const State& s = state();
    const auto it = s.values.constFind(key);
    if (it == s.values.cend())
        return std::nullopt;
    return *it;
}

QString Env::value(const QString& key, const QString& fallback)
{
    // "KEY=" is present with an empty value, so the fallback is not used for it, although has()
    // answers false.
    return value(key).value_or(fallback);
}

bool Env::has(const QString& key)
{
    const std::optional<QString> v = value(key);
    return v && !v->isEmpty();
}

QHash<QString, QString> Env::parse(const QByteArray& text)
{
    QHash<QString, QString> values;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Also drops the carriage return of Windows line ends.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        if (key.isEmpty()) {
            // The line itself is not logged: it may be a misplaced secret.
            qCWarning(lcEnv) << "environment line" << i + 1 << "is not of the form KEY=VALUE; skipped";
            continue;
        }
        // Blanks are trimmed before the quotes are removed, so blanks inside quotes survive: KEY="
        // a " gives " a ".
        values.insert(key, unquoted(line.mid(eq + 1).trimmed()));
    }
    return values;
}
