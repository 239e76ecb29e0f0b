#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// A locale as the translations know it: language, optional script and country codes
// ("sr", "Latn", "RS"). Serbian without a script is the Cyrillic one.
struct AppLocale {
    QString language;
    QString script;
    QString country;

    bool operator==(const AppLocale&) const = default;

    // "sr-Latn-RS", "en-US": the name of the locale's translation file, without ".json".
    QString tag() const;
    // "sr_Latn_RS", "en_US": the form stored in the preference "locale".
    QString preferenceText() const;
    static std::optional<AppLocale> fromPreferenceText(const QString& text);
    // The Qt locale for number and date formats.
    QLocale toQLocale() const;
};

// The language keys that the middleware stores ("applicationLanguage"), in table order, with
// their locales. The first entry is the start and fallback locale.
const std::vector<std::pair<QString, AppLocale>>& kSupportedLocales();

// Language names in their own script, keyed by country code ("-" and the script code when the
// locale has one).
const std::vector<std::pair<QString, QString>>& kLanguages();

// The key of kSupportedLocales whose locale equals `locale`; "sr-Cyrl-RS" when none does.
QString getApplicationLanguage(const AppLocale& locale);

// The locale of a language key; the Serbian Cyrillic one for an unknown or empty key.
AppLocale localeForLanguageKey(const QString& key);

// The language name of a locale from kLanguages; empty when the table lacks it.
QString languageName(const AppLocale& locale);

// Serbian for Serbia without a script: where the application starts and falls back to.
AppLocale defaultLocale();
