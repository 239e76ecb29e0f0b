#pragma once

#include "localization/localization_utils.h"
#include "services/translator.h"

#include <QHash>
#include <QSet>

// The translations of one locale, read from a flat JSON object of key → text.
// A key the file lacks shows as the key itself and is logged once.
class JsonTranslator final : public Translator {
public:
    JsonTranslator(AppLocale locale, QHash<QString, QString> texts);

    // Reads `<directory>/<tag>.json`. A file that is missing or not a flat object of texts gives an
    // empty translator (every key shows as itself) and a warning in the log.
    static std::shared_ptr<JsonTranslator> load(const QString& directory, const AppLocale& locale);
    // The texts of one file; nullopt with `error` set when it cannot be read.
    static std::optional<QHash<QString, QString>> readFile(const QString& path, QString* error = nullptr);

    QString translate(const QString& key, const Args& args = {}) const override;
    bool contains(const QString& key) const override { return m_texts.contains(key); }
    const AppLocale& locale() const { return m_locale; }
    // Every key with its text, placeholders unfilled.
    const QHash<QString, QString>& texts() const { return m_texts; }

private:
    AppLocale m_locale;
    QHash<QString, QString> m_texts;
    mutable QSet<QString> m_reportedMissing;
};
