/*
 * Converts locales between their text forms and looks them up in two fixed tables. A language key,
 * a tag and a preference text are three different things: the key "sr-RS" stands for the Latin
 * locale, whose tag is "sr-Latn-RS", while the tag "sr-RS" belongs to the key "sr-Cyrl-RS". Keys
 * must therefore go through localeForLanguageKey and never be parsed as tags.
 */
#include "localization/localization_utils.h"

#include <QStringList>

QString AppLocale::tag() const
{
    QStringList parts { language };
    if (!script.isEmpty())
        parts << script;
    parts << country;
    return parts.join(QLatin1Char('-'));
}

QString AppLocale::preferenceText() const
{
    QStringList parts { language };
    if (!script.isEmpty())
        parts << script;
    parts << country;
    return parts.join(QLatin1Char('_'));
}

std::optional<AppLocale> AppLocale::fromPreferenceText(const QString& text)
{
    // Only the shape is checked, not whether the locale is supported. "en_US" gives two parts and
    // an empty script, "sr_Latn_RS" gives three; "sr__RS" is refused because its middle part is
    // empty.
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty())
        return AppLocale { parts[0], {}, parts[1] };
    if (parts.size() == 3 && !parts[0].isEmpty() && !parts[1].isEmpty() && !parts[2].isEmpty())
        return AppLocale { parts[0], parts[1], parts[2] };
    return std::nullopt;
}

QLocale AppLocale::toQLocale() const
{
    return QLocale(tag());
}

const std::vector<std::pair<QString, AppLocale>>& kSupportedLocales()
{
    // The order matters: defaultLocale and getApplicationLanguage both fall back to the first row,
    // so the table must not be empty and a new locale belongs further down.
    static const std::vector<std::pair<QString, AppLocale>> table {
        { QStringLiteral("sr-Cyrl-RS"), { QStringLiteral("sr"), {}, QStringLiteral("RS") } },
        { QStringLiteral("sr-RS"), { QStringLiteral("sr"), QStringLiteral("Latn"), QStringLiteral("RS") } },
        { QStringLiteral("en-US"), { QStringLiteral("en"), {}, QStringLiteral("US") } },
        { QStringLiteral("ru-RU"), { QStringLiteral("ru"), {}, QStringLiteral("RU") } },
        { QStringLiteral("zh-CN"), { QStringLiteral("zh"), {}, QStringLiteral("CN") } },
    };
    return table;
}

const std::vector<std::pair<QString, QString>>& kLanguages()
{
    // A row here does not make a language selectable: "DE" has a name but no entry among the
    // supported locales.
    static const std::vector<std::pair<QString, QString>> table {
        { QStringLiteral("RS"), QStringLiteral("Српски") },
        { QStringLiteral("RS-Latn"), QStringLiteral("Srpski") },
        { QStringLiteral("US"), QStringLiteral("English") },
        { QStringLiteral("DE"), QStringLiteral("Deutsch") },
        { QStringLiteral("RU"), QStringLiteral("Русский") },
        { QStringLiteral("CN"), QStringLiteral("中文") },
    };
    return table;
}

QString getApplicationLanguage(const AppLocale& locale)
{
    for (const auto& [key, supported] : kSupportedLocales()) {
        if (supported == locale)
            return key;
    }
    return kSupportedLocales().front().first;
}

AppLocale localeForLanguageKey(const QString& key)
{
    for (const auto& [name, locale] : kSupportedLocales()) {
        if (name == key)
            return locale;
    }
    return defaultLocale();
}

QString languageName(const AppLocale& locale)
{
    // The country comes first here, unlike in a tag: Serbian in Latin script looks up "RS-Latn",
    // the Cyrillic one plain "RS".
    const QString key = locale.script.isEmpty() ? locale.country : locale.country + QLatin1Char('-') + locale.script;
    for (const auto& [country, name] : kLanguages()) {
        if (country == key)
            return name;
    }
    return {};
}

AppLocale defaultLocale()
{
    return kSupportedLocales().front().second;
}
