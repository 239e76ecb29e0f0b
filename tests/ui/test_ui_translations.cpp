#include "localization/json_translator.h"
#include "localization/localization.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class MapLocaleStore final : public LocaleStore {
public:
    std::optional<QString> saved;
    std::optional<QString> loadLocale() const override { return saved; }
    void saveLocale(const QString& text) override { saved = text; }
};

// Counts warnings of the translation category while it lives.
class WarningCounter {
public:
    WarningCounter()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString&)
    {
        if (type == QtWarningMsg && QByteArray(context.category) == "esir.translations")
            ++s_count;
    }
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// The script of the first letter of a text Qt writes itself, its shortcut marks left out.
QChar::Script scriptOf(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.isEmpty() ? QChar::Script_Unknown : text.front().script();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestUiTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void missingKeyShowsKeyAndIsLoggedOnce();
    void composedKeyFallsBackWhenTheLocaleLacksIt();
    void unreadableFiles_data();
    void unreadableFiles();
    void localizationRestoresAndSavesLocale();
    void unsupportedLocaleFallsBackToSerbianCyrillic();
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
};

void TestUiTranslations::lookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "hello" << QVariantMap {} << "Zdravo";
    QTest::newRow("one argument") << "greet" << QVariantMap { { "name", "Ana" } } << "Zdravo, Ana!";
    QTest::newRow("argument used twice")
        << "twice" << QVariantMap { { "n", "3" } } << "3 + 3";
    QTest::newRow("argument missing stays") << "greet" << QVariantMap {} << "Zdravo, {name}!";
    QTest::newRow("unknown argument ignored")
        << "greet" << QVariantMap { { "name", "Ana" }, { "other", "x" } } << "Zdravo, Ana!";
}

void TestUiTranslations::lookup()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, args);
    QFETCH(QString, expected);
    JsonTranslator translator({ "sr", "Latn", "RS" },
                              { { "hello", "Zdravo" }, { "greet", "Zdravo, {name}!" }, { "twice", "{n} + {n}" } });
    Translator::Args textArgs;
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        textArgs.insert(it.key(), it.value().toString());
    QCOMPARE(translator.translate(key, textArgs), expected);
}

void TestUiTranslations::missingKeyShowsKeyAndIsLoggedOnce()
{
    JsonTranslator translator({ "en", "", "US" }, { { "error", "Error" } });
    WarningCounter warnings;
    QCOMPARE(translator.translate("noSuchKey"), QString("noSuchKey"));
    QCOMPARE(translator.translate("noSuchKey", { { "x", "1" } }), QString("noSuchKey"));
    QCOMPARE(translator.translate("error"), QString("Error"));
    QCOMPARE(warnings.count(), 1);
    QCOMPARE(translator.translate("otherKey"), QString("otherKey"));
    QCOMPARE(warnings.count(), 2);
}

void TestUiTranslations::composedKeyFallsBackWhenTheLocaleLacksIt()
{
    Translator::install(std::make_shared<JsonTranslator>(
        AppLocale { "en", "", "US" },
        QHash<QString, QString> { { "printErr3", "Printer: {p}" }, { "printError", "Printing failed: {p}" } }));
    WarningCounter warnings;
    QCOMPARE(translateOr("printErr3", "printError", { { "p", "Paper" } }), QString("Printer: Paper"));
    QCOMPARE(translateOr("printErr503", "printError", { { "p", "Busy" } }), QString("Printing failed: Busy"));
    QCOMPARE(warnings.count(), 0);
    Translator::install(nullptr);
}

void TestUiTranslations::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("{ \"a\": ");
    QTest::newRow("an array") << QByteArray("[\"a\"]");
    QTest::newRow("a value that is not a text") << QByteArray("{\"a\": \"b\", \"n\": 1}");
    QTest::newRow("nested object") << QByteArray("{\"a\": {\"b\": \"c\"}}");
}

void TestUiTranslations::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    writeFile(dir.filePath("en-US.json"), content);
    QString error;
    QVERIFY(!JsonTranslator::readFile(dir.filePath("en-US.json"), &error));
    QVERIFY(!error.isEmpty());
    // Loading such a file still gives a translator: keys show as they are.
    WarningCounter warnings;
    const auto translator = JsonTranslator::load(dir.path(), { "en", "", "US" });
    QCOMPARE(translator->translate("a"), QString("a"));
    QVERIFY(warnings.count() >= 1);
}

void TestUiTranslations::localizationRestoresAndSavesLocale()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("sr-RS.json"), R"({"error": "Грешка"})");
    writeFile(dir.filePath("sr-Latn-RS.json"), R"({"error": "Greška"})");
    writeFile(dir.filePath("en-US.json"), R"({"error": "Error"})");
    auto store = std::make_shared<MapLocaleStore>();
    store->saved = "en_US";

    Localization localization(dir.path(), store);
    localization.initialize();
    QCOMPARE(localization.locale().tag(), QString("en-US"));
    QCOMPARE(translate("error"), QString("Error"));

    QSignalSpy changed(&localization, &Localization::localeChanged);
    localization.setLocale({ "sr", "Latn", "RS" });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store->saved, std::optional<QString>("sr_Latn_RS"));
    QCOMPARE(translate("error"), QString("Greška"));

    localization.setLocale({ "sr", "Latn", "RS" });
    QCOMPARE(changed.count(), 1);
    Translator::install(nullptr);
}

void TestUiTranslations::unsupportedLocaleFallsBackToSerbianCyrillic()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("sr-RS.json"), R"({"error": "Грешка"})");
    auto store = std::make_shared<MapLocaleStore>();
    store->saved = "de_DE";
    Localization localization(dir.path(), store);
    localization.initialize();
    QCOMPARE(localization.locale(), defaultLocale());
    QCOMPARE(translate("error"), QString("Грешка"));
    localization.setLocale({ "de", "", "DE" });
    QCOMPARE(store->saved, std::optional<QString>("sr_RS"));
    Translator::install(nullptr);
}

void TestUiTranslations::qtOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("qtFile");
    QTest::addColumn<int>("script");
    // The platform ships Qt's own texts in Russian and Chinese; none in Serbian, where Qt's English
    // stays, also right after a language that had them.
    QTest::newRow("Russian") << "sr-Cyrl-RS" << "ru-RU" << "qtbase_ru.qm" << int(QChar::Script_Cyrillic);
    QTest::newRow("Chinese after Russian") << "ru-RU" << "zh-CN" << "qtbase_zh_CN.qm" << int(QChar::Script_Han);
    QTest::newRow("Serbian Cyrillic after Russian") << "ru-RU" << "sr-Cyrl-RS" << "" << int(QChar::Script_Latin);
    QTest::newRow("Serbian Latin after Chinese") << "zh-CN" << "sr-RS" << "" << int(QChar::Script_Latin);
}

void TestUiTranslations::qtOwnTextsFollowTheLanguage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, qtFile);
    QFETCH(int, script);
    Localization localization;
    localization.setLocale(localeForLanguageKey(from));
    localization.setLocale(localeForLanguageKey(to));
    QCOMPARE(QFileInfo(localization.toolkit().translationFile()).fileName(), qtFile);

    // A text field's context menu and the buttons of Qt's file dialog.
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    const QString undo = menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(int(scriptOf(undo)), script);
    if (qtFile.isEmpty())
        QCOMPARE(undo, QStringLiteral("&Undo"));
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = files.findChild<QDialogButtonBox*>();
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
    QCOMPARE(int(scriptOf(buttons->button(QDialogButtonBox::Cancel)->text())), script);
    Translator::install(nullptr);
}

// The embedded files themselves (same keys and placeholders, every key the code asks for, glyphs)
// are checked by test_i18n_files.
QTEST_MAIN(TestUiTranslations)
#include "test_ui_translations.moc"
