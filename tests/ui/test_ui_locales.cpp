/*
 * Checks the conversions between a locale's three spellings: the language key, the hyphenated tag
 * and the underscore-joined preference text. Except for the check of the ordered table, each slot
 * takes its rows from its _data() partner and compares one conversion per row. The spelling
 * "sr-RS" is the trap throughout: as a key it means Latin Serbian, as a tag it means Cyrillic, so
 * a key and a tag can't stand in for each other.
 */
#include "localization/localization_utils.h"

#include <QTest>

class TestUiLocales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void supportedLocalesInOrder();
    void applicationLanguage_data();
    void applicationLanguage();
    void languageKeyToLocale_data();
    void languageKeyToLocale();
    void preferenceText_data();
    void preferenceText();
    void languageNames_data();
    void languageNames();
};

void TestUiLocales::supportedLocalesInOrder()
{
    QStringList keys;
    QStringList tags;
    // Keys and tags are gathered in table order and compared as whole lists, so adding, dropping
    // or reordering a locale fails here until both lists are updated.
    for (const auto& [key, locale] : kSupportedLocales()) {
        keys << key;
        tags << locale.tag();
    }
    QCOMPARE(keys, QStringList({ "sr-Cyrl-RS", "sr-RS", "en-US", "ru-RU", "zh-CN" }));
    // The tags name the translation files; plain Serbian is the Cyrillic one.
    QCOMPARE(tags, QStringList({ "sr-RS", "sr-Latn-RS", "en-US", "ru-RU", "zh-CN" }));
    QCOMPARE(defaultLocale().tag(), QString("sr-RS"));
}

void TestUiLocales::applicationLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("key");
    QTest::newRow("Serbian Latin") << "sr" << "Latn" << "RS" << "sr-RS";
    QTest::newRow("Serbian without a script") << "sr" << "" << "RS" << "sr-Cyrl-RS";
    QTest::newRow("English") << "en" << "" << "US" << "en-US";
    QTest::newRow("Russian") << "ru" << "" << "RU" << "ru-RU";
    QTest::newRow("Chinese") << "zh" << "" << "CN" << "zh-CN";
    // A match needs language, script and country together: en with GB shares its language with
    // en-US but still ends at the Cyrillic default, just as German does.
    QTest::newRow("German falls back") << "de" << "" << "DE" << "sr-Cyrl-RS";
    QTest::newRow("British English falls back") << "en" << "" << "GB" << "sr-Cyrl-RS";
    QTest::newRow("Serbian with Cyrl spelled out falls back") << "sr" << "Cyrl" << "RS" << "sr-Cyrl-RS";
}

void TestUiLocales::applicationLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, country);
    QFETCH(QString, key);
    QCOMPARE(getApplicationLanguage({ language, script, country }), key);
}

void TestUiLocales::languageKeyToLocale_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tag");
    QTest::newRow("en-US") << "en-US" << "en-US";
    QTest::newRow("sr-RS is Latin") << "sr-RS" << "sr-Latn-RS";
    QTest::newRow("sr-Cyrl-RS") << "sr-Cyrl-RS" << "sr-RS";
    QTest::newRow("German code") << "de-DE" << "sr-RS";
    QTest::newRow("no value") << "" << "sr-RS";
}

void TestUiLocales::languageKeyToLocale()
{
    QFETCH(QString, key);
    QFETCH(QString, tag);
    QCOMPARE(localeForLanguageKey(key).tag(), tag);
}

void TestUiLocales::preferenceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("tag");
    QTest::newRow("with script") << "sr_Latn_RS" << true << "sr-Latn-RS";
    QTest::newRow("without script") << "zh_CN" << true << "zh-CN";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("language only") << "sr" << false << "";
    QTest::newRow("empty part") << "sr__RS" << false << "";
    QTest::newRow("too many parts") << "a_b_c_d" << false << "";
}

void TestUiLocales::preferenceText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, tag);
    const auto locale = AppLocale::fromPreferenceText(text);
    QCOMPARE(locale.has_value(), valid);
    // The rejected rows stop here, because the optional is empty and must not be dereferenced.
    if (valid) {
        QCOMPARE(locale->tag(), tag);
        // The text has to survive a round trip: "sr_Latn_RS" gives the tag "sr-Latn-RS" with
        // hyphens, yet is written back with underscores.
        QCOMPARE(locale->preferenceText(), text);
    }
}

void TestUiLocales::languageNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("sr-Cyrl-RS") << "sr-Cyrl-RS" << "Српски";
    QTest::newRow("sr-RS") << "sr-RS" << "Srpski";
    QTest::newRow("en-US") << "en-US" << "English";
    QTest::newRow("ru-RU") << "ru-RU" << "Русский";
    QTest::newRow("zh-CN") << "zh-CN" << "中文";
}

void TestUiLocales::languageNames()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    // The name is reached through the key's locale: "sr-RS" becomes the tag sr-Latn-RS and so
    // yields the Latin "Srpski", not "Српски".
    QCOMPARE(languageName(localeForLanguageKey(key)), name);
    // "DE" has a name but no locale.
    QCOMPARE(kLanguages().size(), size_t(6));
}

QTEST_MAIN(TestUiLocales)
#include "test_ui_locales.moc"
