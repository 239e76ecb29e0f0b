/*
 * Checks the translation files against each other, against the keys the C++ sources ask for,
 * against the glyphs of the application font and against spelling rules for Serbian Cyrillic. The
 * helpers in the unnamed namespace read a locale's file, pull out placeholders and scan sources;
 * the tests combine them and keep no state between runs. Most tests collect all offending keys
 * before failing, so one run lists them together. The scanner and the word finder also have tables
 * of small samples of their own, because the checks on the real files are only as good as those
 * two.
 */
#include "translation_key_scan.h"

#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTest>

namespace {

using Texts = QHash<QString, QString>;

// Several entries of the table may carry the same tag. Duplicates are dropped so that each file is
// checked once and row names stay unique.
QStringList localeTags()
{
    QStringList tags;
    for (const auto& [key, locale] : kSupportedLocales())
        tags.append(locale.tag());
    tags.removeDuplicates();
    return tags;
}

// A file that cannot be read or parsed gives a warning and an empty table, not a failure. A loop
// over an empty table passes without checking anything, so callers have to test for emptiness or
// look up something that must be there.
Texts embeddedTexts(const QString& tag)
{
    QString error;
    const auto texts = JsonTranslator::readFile(Localization::defaultDirectory() + "/" + tag + ".json", &error);
    if (!texts)
        qWarning("%s: %s", qPrintable(tag), qPrintable(error));
    return texts.value_or(Texts {});
}

// Returns the names without their braces, as a set, so order and repetition do not count: "{a} of
// {b}" and "{b}: {a}, {a}" are equal. A translation may move its placeholders around but not drop
// or rename them.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\w+)\})"));
    QSet<QString> names;
    for (const auto& match : placeholder.globalMatch(text))
        names.insert(match.captured(1));
    return names;
}

// QSet has no fixed order. Sorting gives messages that are the same on every run and lets two sets
// be compared as strings.
QString sorted(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(QStringLiteral(", "));
}

// Every key asked for by the C++ sources of the application.
TranslationKeyScan scanSources()
{
    // One scan object takes in the files one after another, so its keys and prefixes add up over
    // both folders.
    TranslationKeyScan scan;
    for (const QString& folder : { QStringLiteral("/src"), QStringLiteral("/simulator/src") }) {
        // ESIR_SOURCE_DIR has to be defined by the build as a string literal, since it is pasted
        // into QStringLiteral.
        QDirIterator it(QStringLiteral(ESIR_SOURCE_DIR) + folder, { "*.cpp", "*.h" }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that does not open is skipped silently. everyKeyTheCodeAsksForExists()
            // therefore first looks for a key that must turn up.
            if (file.open(QIODevice::ReadOnly))
                scan.scan(QString::fromUtf8(file.readAll()));
        }
    }
    return scan;
}

// The Latin acronyms that Serbian Cyrillic texts keep as they are; their case endings are Cyrillic
// ("PIN-ом").
const QStringList& serbianLatinAcronyms()
{
    // Matched whole and case-sensitively: "PIN" passes, "Pin" is reported. A new acronym in the
    // Serbian Cyrillic texts has to be added here.
    static const QStringList acronyms { "API", "DPI", "ESIR", "GTIN", "ID", "IPS", "LPFR",
                                        "PAK", "PDF", "PIN", "QR", "USB", "VPFR" };
    return acronyms;
}

// Digits, underscores and punctuation are not letters, so they count neither as Latin nor as
// Cyrillic.
bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

bool isCyrillicLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Cyrillic;
}

// The words of a Serbian Cyrillic text that hold Latin letters other than a whole acronym of the
// table: "LPFR-a" (Latin ending), "Рaчун" (a Latin look-alike), "Wi-Fi". Placeholders and web
// addresses are not words.
QStringList wordsOutOfCyrillic(QString text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\w+\\}"));
    static const QRegularExpression address(QStringLiteral("\\w+://\\S+"));
    // Without the Unicode option \w matches ASCII only, and Cyrillic words would be cut apart or
    // missed. Parts joined by hyphens count as one word, so an acronym stays together with its
    // ending.
    static const QRegularExpression word(QStringLiteral("\\w+(?:-\\w+)*"), QRegularExpression::UseUnicodePropertiesOption);
    // Placeholder names and addresses are written in Latin letters and would otherwise be reported
    // as words.
    text.remove(placeholder);
    text.remove(address);
    QStringList found;
    for (const auto& match : word.globalMatch(text)) {
        const QString w = match.captured();
        if (std::none_of(w.cbegin(), w.cend(), isLatinLetter))
            continue;
        // Only the first hyphen splits the word. A second one ends up in the ending, where it is
        // not a Cyrillic letter, so such a word is reported.
        const qsizetype dash = w.indexOf(u'-');
        const QString stem = dash < 0 ? w : w.left(dash);
        const QString ending = dash < 0 ? QString() : w.mid(dash + 1);
        // True for an empty ending as well, so a bare "PIN" passes. "PIN-ом" passes with a
        // Cyrillic ending; "LPFR-a" fails on its ending and "Wi-Fi" on its stem "Wi".
        const bool cyrillicEnding = std::all_of(ending.cbegin(), ending.cend(), isCyrillicLetter);
        if (!serbianLatinAcronyms().contains(stem) || !cyrillicEnding)
            found.append(w);
    }
    return found;
}

} // namespace

// The slots ending in _data fill the rows for the test of the same name. Those that walk
// localeTags() pick up a new locale by themselves, while the rows of
// articleRequiredFieldsNamesEveryField_data() are written out by hand.
class TestI18nFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyLocaleHasAFile();
    void keysAndPlaceholdersMatchTheStartLocale_data();
    void keysAndPlaceholdersMatchTheStartLocale();
    void scanFindsKeys_data();
    void scanFindsKeys();
    void everyKeyTheCodeAsksForExists();
    void everyTextHasGlyphs_data();
    void everyTextHasGlyphs();
    void latinWordsInCyrillicAreFound_data();
    void latinWordsInCyrillicAreFound();
    void serbianCyrillicWordsKeepOneScript();
    void articleRequiredFieldsNamesEveryField_data();
    void articleRequiredFieldsNamesEveryField();
};

void TestI18nFiles::everyLocaleHasAFile()
{
    const QStringList tags = localeTags();
    // A fixed list, because the loop below follows the table of locales and would not notice one
    // that had dropped out of it.
    for (const char* tag : { "sr-RS", "sr-Latn-RS", "en-US", "ru-RU", "zh-CN" })
        QVERIFY2(tags.contains(QLatin1String(tag)), tag);
    for (const QString& tag : tags) {
        const Texts texts = embeddedTexts(tag);
        // embeddedTexts() returns an empty table for a file that is absent or malformed, so this
        // one check covers both.
        QVERIFY2(!texts.isEmpty(), qPrintable(tag + " does not parse as a flat object of texts"));
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(tag + ": empty text for " + it.key()));
    }
}

void TestI18nFiles::keysAndPlaceholdersMatchTheStartLocale_data()
{
    QTest::addColumn<QString>("tag");
    const QString start = defaultLocale().tag();
    for (const QString& tag : localeTags()) {
        // The start locale is the reference; comparing it with itself would prove nothing.
        if (tag != start)
            QTest::newRow(qPrintable(tag)) << tag;
    }
}

void TestI18nFiles::keysAndPlaceholdersMatchTheStartLocale()
{
    QFETCH(QString, tag);
    const Texts reference = embeddedTexts(defaultLocale().tag());
    const Texts texts = embeddedTexts(tag);
    // With an unreadable reference every key of the other file would be reported as extra, which
    // would point at the wrong file.
    QVERIFY(!reference.isEmpty());

    QSet<QString> missing, extra;
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        if (!texts.contains(it.key()))
            missing.insert(it.key());
    }
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!reference.contains(it.key()))
            extra.insert(it.key());
    }
    QVERIFY2(missing.isEmpty(), qPrintable(tag + " lacks: " + sorted(missing)));
    QVERIFY2(extra.isEmpty(), qPrintable(tag + " has keys the start locale lacks: " + sorted(extra)));

    // Both files have the same keys by now, since QVERIFY2 leaves the test on failure. The lookup
    // by key below therefore finds a text for each.
    QStringList differing;
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        if (placeholders(it.value()) != placeholders(texts.value(it.key())))
            differing.append(it.key());
    }
    differing.sort();
    QVERIFY2(differing.isEmpty(), qPrintable(tag + ": other placeholders in " + differing.join(", ")));
}

// Each row is a piece of C++ source with the whole keys and the key prefixes the scanner must find
// in it. A literal that is the entire argument is a key; a literal with something joined to it
// inside the call is only a prefix.
void TestI18nFiles::scanFindsKeys_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("prefixes");

    QTest::newRow("wrapped literal")
        << QStringLiteral("label->setText(translate(QStringLiteral(\"close\")));")
        << QStringList { "close" } << QStringList {};
    QTest::newRow("plain and utf-16 literals, arguments")
        << QStringLiteral("translate(\"back\"); translate(u\"error\", { { \"p\", x } });")
        << QStringList { "back", "error" } << QStringList {};
    QTest::newRow("translator object")
        << QStringLiteral("Translator::instance().translate(QStringLiteral(\"total\"));")
        << QStringList { "total" } << QStringList {};
    QTest::newRow("composed key")
        << QStringLiteral("translate(QStringLiteral(\"printErr\") + code, { { \"p\", d } });")
        << QStringList {} << QStringList { "printErr" };
    // Both arguments count: the first literal is joined with a code and gives a prefix, the second
    // stands alone and gives a key.
    QTest::newRow("composed key with a fallback key")
        << QStringLiteral("translateOr(QStringLiteral(\"printErr\") + code, QStringLiteral(\"printError\"), { { \"p\", d } });")
        << QStringList { "printError" } << QStringList { "printErr" };
    QTest::newRow("plain literal plus code")
        << QStringLiteral("translate(\"wrongPIN_\" + status);")
        << QStringList {} << QStringList { "wrongPIN_" };
    // The plus sign comes after the closing bracket of the call, so "rest" is a whole key and not
    // a prefix.
    QTest::newRow("result of a call joined later")
        << QStringLiteral("translate(QStringLiteral(\"rest\")) + QStringLiteral(\": \");")
        << QStringList { "rest" } << QStringList {};
    QTest::newRow("either of two keys")
        << QStringLiteral("setToolTip(translate(back ? QStringLiteral(\"back\") : QStringLiteral(\"close\")));")
        << QStringList { "back", "close" } << QStringList {};
    // Only the leading literal is reported; the suffix "_name" is neither a key nor a prefix.
    QTest::newRow("prefix, code and suffix")
        << QStringLiteral("translate(QStringLiteral(\"eItem_search_\") + type + QStringLiteral(\"_name\"));")
        << QStringList {} << QStringList { "eItem_search_" };
    // The literal is an argument of the inner call, so it says nothing about the key that is asked
    // for.
    QTest::newRow("literal inside a nested call")
        << QStringLiteral("translate(names.value(QStringLiteral(\"x\")), {});")
        << QStringList {} << QStringList {};
    QTest::newRow("comments")
        << QStringLiteral("// translate(\"gone\")\n/* translate(\"gone2\") */ translate(\"kept\");")
        << QStringList { "kept" } << QStringList {};
    // Near misses: a qualified call with a context, a longer function name that ends in the same
    // word, a call without literals, the word inside a string, and a literal passed to another
    // function.
    QTest::newRow("other strings and Qt's context form")
        << QStringLiteral("QCoreApplication::translate(\"Ctx\", \"Text\"); mytranslate(\"no\"); painter.translate(1, 2); auto s = \"translate(\\\"quoted\\\")\"; setObjectName(\"close2\");")
        << QStringList {} << QStringList {};
    QTest::newRow("a key from a variable is not a literal")
        << QStringLiteral("translate(key); translate(m_title);")
        << QStringList {} << QStringList {};
}

void TestI18nFiles::scanFindsKeys()
{
    QFETCH(QString, source);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, prefixes);
    TranslationKeyScan scan;
    scan.scan(source);
    // Compared as sorted text, so the order of finding does not matter and a failure prints both
    // lists.
    QCOMPARE(sorted(scan.keys), sorted(QSet<QString>(keys.begin(), keys.end())));
    QCOMPARE(sorted(scan.prefixes), sorted(QSet<QString>(prefixes.begin(), prefixes.end())));
}

void TestI18nFiles::everyKeyTheCodeAsksForExists()
{
    const TranslationKeyScan scan = scanSources();
    // A wrong source folder would leave the scan empty and let both loops below pass. "error" is a
    // key the sources are known to use, so its absence means that the scan failed.
    QVERIFY2(scan.keys.contains("error"), "the scan of the sources found nothing");
    const Texts texts = embeddedTexts(defaultLocale().tag());

    QSet<QString> missing;
    for (const QString& key : scan.keys) {
        if (!texts.contains(key))
            missing.insert(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("keys missing from the translations: " + sorted(missing)));

    // A composed key needs at least one code: a prefix with no key at all is a misspelt prefix.
    QSet<QString> unknownPrefixes;
    for (const QString& prefix : scan.prefixes) {
        // keys() returns a new list on each call, so it is kept in a variable for both iterators
        // to come from the same list.
        const auto keys = texts.keys();
        if (std::none_of(keys.cbegin(), keys.cend(),
                         [&](const QString& key) { return key.startsWith(prefix) && key != prefix; }))
            unknownPrefixes.insert(prefix);
    }
    QVERIFY2(unknownPrefixes.isEmpty(), qPrintable("no composed keys for: " + sorted(unknownPrefixes)));
}

// Two rows per locale, because the bold weight may come from another font file with a different
// set of glyphs.
void TestI18nFiles::everyTextHasGlyphs_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("bold");
    for (const QString& tag : localeTags()) {
        QTest::newRow(qPrintable(tag + " regular")) << tag << false;
        QTest::newRow(qPrintable(tag + " bold")) << tag << true;
    }
}

// The application draws its texts in the application font (titles and buttons in its bold
// weight); fallback fonts must cover every script, Chinese included.
void TestI18nFiles::everyTextHasGlyphs()
{
    QFETCH(QString, tag);
    QFETCH(bool, bold);
    QFont font = QGuiApplication::font();
    font.setBold(bold);
    const Texts texts = embeddedTexts(tag);
    QVERIFY(!texts.isEmpty());
    QStringList uncovered;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QString text = it.value();
        // QTextLayout does not break lines at a newline character. Left in, it would be laid out
        // like any other character and could count as a missing glyph.
        text.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(text, font);
        layout.beginLayout();
        // Glyph runs exist only for text that has been put on lines, so lines are created until
        // the text is used up.
        while (layout.createLine().isValid()) { }
        layout.endLayout();
        // Fallback fonts show up as separate runs, so all runs are looked at. Glyph index 0 is by
        // convention a font's "missing character" glyph; a single one marks the whole text as
        // uncovered.
        const auto runs = layout.glyphRuns();
        const bool covered = std::all_of(runs.cbegin(), runs.cend(), [](const QGlyphRun& run) {
            const auto glyphs = run.glyphIndexes();
            return std::none_of(glyphs.cbegin(), glyphs.cend(), [](quint32 glyph) { return glyph == 0; });
        });
        if (!covered)
            uncovered.append(it.key());
    }
    uncovered.sort();
    QVERIFY2(uncovered.isEmpty(), qPrintable(tag + ": missing glyphs in " + uncovered.join(", ")));
}

void TestI18nFiles::latinWordsInCyrillicAreFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("acronym with a Cyrillic ending") << QString::fromUtf8("Пријава само PIN-ом, QR код") << QStringList {};
    QTest::newRow("Latin endings") << "Верзија LPFR-a, PIN-om" << QStringList { "LPFR-a", "PIN-om" };
    // The Latin "a" is a literal of its own between the Cyrillic parts, because in one string it
    // could not be told from the Cyrillic letter.
    QTest::newRow("Latin look-alike inside a word") << QString::fromUtf8("Р") + "a" + QString::fromUtf8("чун") << QStringList { QString::fromUtf8("Р") + "a" + QString::fromUtf8("чун") };
    QTest::newRow("acronym not in the table") << QString::fromUtf8("Мрежа Wi-Fi") << QStringList { "Wi-Fi" };
    // Only the first letter is Cyrillic here. The Latin "IN" makes the word a candidate, and the
    // stem does not equal the table's all-Latin "PIN", so it is reported.
    QTest::newRow("acronym spelt with Cyrillic letters") << QString::fromUtf8("РIN") << QStringList { QString::fromUtf8("РIN") };
    QTest::newRow("placeholders and addresses") << QString::fromUtf8("Рачун {invoiceId}, нпр. http://192.168.1.10:7555") << QStringList {};
}

void TestI18nFiles::latinWordsInCyrillicAreFound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    // Compares lists, so the words also have to come in the order in which they stand in the text.
    QCOMPARE(wordsOutOfCyrillic(text), words);
}

// Serbian Cyrillic texts keep the Latin acronyms of the table whole and write their endings in
// Cyrillic; no other word mixes in Latin letters.
void TestI18nFiles::serbianCyrillicWordsKeepOneScript()
{
    const Texts texts = embeddedTexts(QStringLiteral("sr-RS"));
    QVERIFY(!texts.isEmpty());
    QStringList mixed;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // A text with several such words gives one entry for each, all under the same key.
        for (const QString& w : wordsOutOfCyrillic(it.value()))
            mixed.append(it.key() + ": " + w);
    }
    mixed.sort();
    QVERIFY2(mixed.isEmpty(), qPrintable("words with Latin letters: " + mixed.join(", ")));
}

// The article form shows "articleRequiredFields" also when neither barcode nor article number is
// given: the text names every required field, the barcode and the number too.
void TestI18nFiles::articleRequiredFieldsNamesEveryField_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("barcode");
    // Most entries in the Slavic rows are word stems, so any case ending matches: "цен" is found
    // in "цена" and in "цену".
    QTest::addColumn<QStringList>("others"); // name, price, tax label, article number
    QTest::newRow("sr-RS") << "sr-RS" << QString::fromUtf8("бар-код")
                           << QStringList { QString::fromUtf8("назив"), QString::fromUtf8("цен"),
                                            QString::fromUtf8("пореск"), QString::fromUtf8("шифр") };
    QTest::newRow("sr-Latn-RS") << "sr-Latn-RS" << "bar-kod"
                                << QStringList { "naziv", "cen", "poresk", QString::fromUtf8("šifr") };
    QTest::newRow("en-US") << "en-US" << "barcode" << QStringList { "name", "price", "tax label", "code" };
    QTest::newRow("ru-RU") << "ru-RU" << QString::fromUtf8("штрихкод")
                           << QStringList { QString::fromUtf8("наименование"), QString::fromUtf8("цен"),
                                            QString::fromUtf8("налогов"), QString::fromUtf8("код") };
    QTest::newRow("zh-CN") << "zh-CN" << QString::fromUtf8("条形码")
                           << QStringList { QString::fromUtf8("名称"), QString::fromUtf8("价格"),
                                            QString::fromUtf8("税率标签"), QString::fromUtf8("编码") };
}

// The order of the two checks matters. In en-US "code" is also the end of "barcode", so the
// barcode is checked first and then cut out; only a separate "code" can satisfy the loop. The
// Russian "код" within "штрихкод" works the same way.
void TestI18nFiles::articleRequiredFieldsNamesEveryField()
{
    QFETCH(QString, tag);
    QFETCH(QString, barcode);
    QFETCH(QStringList, others);
    // An unreadable file or an absent key gives an empty string, which fails the barcode check
    // below.
    QString text = embeddedTexts(tag).value(QStringLiteral("articleRequiredFields"));
    QVERIFY2(text.contains(barcode, Qt::CaseInsensitive), qPrintable(text));
    // The article number's word may be part of the barcode's ("code" in "barcode").
    text.remove(barcode, Qt::CaseInsensitive);
    for (const QString& word : others)
        QVERIFY2(text.contains(word, Qt::CaseInsensitive), qPrintable(text + " lacks " + word));
}

// Creates the application object before the tests run; the font lookups in everyTextHasGlyphs()
// depend on it.
QTEST_MAIN(TestI18nFiles)
#include "test_i18n_files.moc"
