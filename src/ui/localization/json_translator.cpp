/*
 * Loads one locale's texts from a JSON file and looks them up by key. readFile either returns the
 * complete table or fails with a reason; load turns a failure into a warning and an empty table,
 * so its callers get a usable translator in either case. Lookups are const but record missing keys
 * in a mutable set without locking, so one translator must not be used from several threads at
 * once.
 */
#include "localization/json_translator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "esir.translations")
}

JsonTranslator::JsonTranslator(AppLocale locale, QHash<QString, QString> texts)
    : m_locale(std::move(locale))
    , m_texts(std::move(texts))
{
}

std::optional<QHash<QString, QString>> JsonTranslator::readFile(const QString& path, QString* error)
{
    // Every failure leaves through here, so the reason is stored only when the caller asked for
    // one.
    const auto fail = [error](const QString& why) -> std::optional<QHash<QString, QString>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset));
    if (!doc.isObject())
        return fail(QStringLiteral("%1: not a JSON object").arg(path));
    QHash<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is a number, a nested object or null rejects the whole file; the texts
        // gathered so far are dropped.
        if (!it.value().isString())
            return fail(QStringLiteral("%1: the value of \"%2\" is not a text").arg(path, it.key()));
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

std::shared_ptr<JsonTranslator> JsonTranslator::load(const QString& directory, const AppLocale& locale)
{
    // The file is named after the tag, not the language key: Serbian in Latin script is read from
    // sr-Latn-RS.json.
    const QString path = QDir(directory).filePath(locale.tag() + QStringLiteral(".json"));
    QString error;
    auto texts = readFile(path, &error);
    if (!texts)
        qCWarning(lcTranslations).noquote() << "translations not loaded:" << error;
    return std::make_shared<JsonTranslator>(locale, texts.value_or(QHash<QString, QString> {}));
}

QString JsonTranslator::translate(const QString& key, const Args& args) const
{
    const auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return fill(*it, args);
    // Remembering the key keeps a widget that repaints often from flooding the log. The key is
    // returned as it stands, without filling in `args`.
    if (!m_reportedMissing.contains(key)) {
        m_reportedMissing.insert(key);
        qCWarning(lcTranslations).noquote() << "missing translation of" << key << "in" << m_locale.tag();
    }
    return key;
}
