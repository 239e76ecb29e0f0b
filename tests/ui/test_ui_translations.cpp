/*
 * Checks how texts reach the screen in the chosen language: lookup and file loading in
 * JsonTranslator, the choice and saving of the locale in Localization, Qt's own texts, and the
 * replacement of texts that widgets already show. Several tests write small JSON files into a
 * temporary folder and pass a MapLocaleStore, so neither the embedded texts nor a stored setting
 * plays a part. translate() and translateOr() read one process-wide Translator, which is in place
 * once Localization has set a locale; tests that put one there remove it at their end.
 */
#include "localization/json_translator.h"
#include "localization/localization.h"
#include "localization/retranslation_table.h"
#include "localization/screen_retranslator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Keeps the locale in memory. A test fills saved before initialize() to play an earlier choice and
// reads it after setLocale() to see what was stored; empty means nothing was ever saved. It is
// held by shared_ptr, so the test and the Localization look at the same object.
class MapLocaleStore final : public LocaleStore {
public:
    std::optional<QString> saved;
    std::optional<QString> loadLocale() const override { return saved; }
    void saveLocale(const QString& text) override { saved = text; }
};

// Counts warnings of the translation category while it lives.
class WarningCounter {
public:
    // The count is static, so two counters must not live at once: the second would reset the first
    // one's number. While one lives, messages that it does not count are dropped, not passed on.
    WarningCounter()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    // Puts the earlier handler back, so QTest sees messages again once the counter's scope ends.
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString&)
    {
        // Wrapping the category in a QByteArray compares the characters rather than the pointers,
        // and a null category becomes an empty one that does not match.
        if (type == QtWarningMsg && QByteArray(context.category) == "esir.translations")
            ++s_count;
    }
    // Static because a Qt message handler is a plain function with no pointer to an object.
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// The script of the first letter of a text Qt writes itself, its shortcut marks left out.
QChar::Script scriptOf(QString text)
{
    // The mark has no script of its own and would hide the letter behind it: "&Undo" has to be
    // judged by its U. An empty text has no first letter to read, hence the check below.
    text.remove(QLatin1Char('&'));
    return text.isEmpty() ? QChar::Script_Unknown : text.front().script();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed, and so fully written, when this local goes out of scope, before the test
    // reads it back.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A caption made of a translation and a value, made again by the label itself on a change of language.
class CountCaption : public QLabel {
public:
    CountCaption() { compose(); }

protected:
    void changeEvent(QEvent* event) override
    {
        // The label's own handling comes first, then the caption is put together from the new
        // translation.
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            compose();
    }

private:
    // The result, for example "Items: 3", is not the text of any key, so it cannot be found by
    // comparing shown texts with the translations. That is why the label has to do it itself.
    void compose() { setText(translate("count") + QStringLiteral(": 3")); }
};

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
    void retranslationTable_data();
    void retranslationTable();
    void textsSetOnceFollowALanguageChange();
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
    // A placeholder without an argument stays visible with its braces rather than turning into a
    // gap.
    QTest::newRow("argument missing stays") << "greet" << QVariantMap {} << "Zdravo, {name}!";
    QTest::newRow("unknown argument ignored")
        << "greet" << QVariantMap { { "name", "Ana" }, { "other", "x" } } << "Zdravo, Ana!";
}

void TestUiTranslations::lookup()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, args);
    QFETCH(QString, expected);
    // Built straight from a table and asked directly, so this test needs no file and leaves the
    // installed translator alone.
    JsonTranslator translator({ "sr", "Latn", "RS" },
                              { { "hello", "Zdravo" }, { "greet", "Zdravo, {name}!" }, { "twice", "{n} + {n}" } });
    Translator::Args textArgs;
    // The rows keep the arguments in a QVariantMap; here they are turned one by one into the text
    // pairs that translate() takes.
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        textArgs.insert(it.key(), it.value().toString());
    QCOMPARE(translator.translate(key, textArgs), expected);
}

void TestUiTranslations::missingKeyShowsKeyAndIsLoggedOnce()
{
    JsonTranslator translator({ "en", "", "US" }, { { "error", "Error" } });
    WarningCounter warnings;
    QCOMPARE(translator.translate("noSuchKey"), QString("noSuchKey"));
    // A second request for the same key, even with arguments, shows the key again but adds no
    // warning. The count goes to 1 for noSuchKey and to 2 only with otherKey.
    QCOMPARE(translator.translate("noSuchKey", { { "x", "1" } }), QString("noSuchKey"));
    QCOMPARE(translator.translate("error"), QString("Error"));
    QCOMPARE(warnings.count(), 1);
    QCOMPARE(translator.translate("otherKey"), QString("otherKey"));
    QCOMPARE(warnings.count(), 2);
}

void TestUiTranslations::composedKeyFallsBackWhenTheLocaleLacksIt()
{
    // translateOr() is a free function that uses the installed translator, so this one has to be
    // installed and not merely created.
    Translator::install(std::make_shared<JsonTranslator>(
        AppLocale { "en", "", "US" },
        QHash<QString, QString> { { "printErr3", "Printer: {p}" }, { "printError", "Printing failed: {p}" } }));
    WarningCounter warnings;
    QCOMPARE(translateOr("printErr3", "printError", { { "p", "Paper" } }), QString("Printer: Paper"));
    // printErr503 is not in the table, so the second key is used with the same arguments: {p}
    // becomes Busy in "Printing failed: {p}".
    QCOMPARE(translateOr("printErr503", "printError", { { "p", "Busy" } }), QString("Printing failed: Busy"));
    // Unlike translate(), a missing first key is no mistake here and is not logged.
    QCOMPARE(warnings.count(), 0);
    Translator::install(nullptr);
}

void TestUiTranslations::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("{ \"a\": ");
    QTest::newRow("an array") << QByteArray("[\"a\"]");
    // One bad value spoils the whole file: "a" has a proper text, yet the test below expects the
    // key "a" and not "b".
    QTest::newRow("a value that is not a text") << QByteArray("{\"a\": \"b\", \"n\": 1}");
    QTest::newRow("nested object") << QByteArray("{\"a\": {\"b\": \"c\"}}");
}

void TestUiTranslations::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    writeFile(dir.filePath("en-US.json"), content);
    QString error;
    // The reason is handed back through the error argument, which must not stay empty when reading
    // fails.
    QVERIFY(!JsonTranslator::readFile(dir.filePath("en-US.json"), &error));
    QVERIFY(!error.isEmpty());
    // Loading such a file still gives a translator: keys show as they are.
    WarningCounter warnings;
    // The file name comes from the locale: language en, no script and region US lead to en-US.json
    // in the given folder.
    const auto translator = JsonTranslator::load(dir.path(), { "en", "", "US" });
    QCOMPARE(translator->translate("a"), QString("a"));
    // Only a lower bound: the missing key alone accounts for one warning, and a failed load may
    // add its own.
    QVERIFY(warnings.count() >= 1);
}

void TestUiTranslations::localizationRestoresAndSavesLocale()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("sr-RS.json"), R"({"error": "Грешка"})");
    writeFile(dir.filePath("sr-Latn-RS.json"), R"({"error": "Greška"})");
    writeFile(dir.filePath("en-US.json"), R"({"error": "Error"})");
    auto store = std::make_shared<MapLocaleStore>();
    // The store uses underscores, en_US, while tags and file names use hyphens, en-US.
    store->saved = "en_US";

    Localization localization(dir.path(), store);
    localization.initialize();
    QCOMPARE(localization.locale().tag(), QString("en-US"));
    QCOMPARE(translate("error"), QString("Error"));

    // Created after initialize(), so it counts only the changes made by setLocale().
    QSignalSpy changed(&localization, &Localization::localeChanged);
    localization.setLocale({ "sr", "Latn", "RS" });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store->saved, std::optional<QString>("sr_Latn_RS"));
    QCOMPARE(translate("error"), QString("Greška"));

    // Setting the locale that is already in use is not a change: the signal count stays at 1.
    localization.setLocale({ "sr", "Latn", "RS" });
    QCOMPARE(changed.count(), 1);
    Translator::install(nullptr);
}

void TestUiTranslations::unsupportedLocaleFallsBackToSerbianCyrillic()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("sr-RS.json"), R"({"error": "Грешка"})");
    auto store = std::make_shared<MapLocaleStore>();
    // A language the program does not offer, as an old or foreign setting might hold.
    store->saved = "de_DE";
    Localization localization(dir.path(), store);
    localization.initialize();
    QCOMPARE(localization.locale(), defaultLocale());
    QCOMPARE(translate("error"), QString("Грешка"));
    // An unsupported locale passed directly ends the same way: the store holds the fallback sr_RS
    // afterwards, not de_DE.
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
    // An empty file name means that no Qt translation is loaded, and the Latin script then stands
    // for Qt's built-in English.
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
    // The first language is set only to be left again. If its Qt file stayed loaded, the step from
    // Russian to Serbian would still show a Cyrillic Undo where Latin is expected.
    localization.setLocale(localeForLanguageKey(from));
    localization.setLocale(localeForLanguageKey(to));
    QCOMPARE(QFileInfo(localization.toolkit().translationFile()).fileName(), qtFile);

    // A text field's context menu and the buttons of Qt's file dialog.
    QLineEdit edit;
    // Created after the switch, since Qt looks these texts up when it builds the menu. The caller
    // owns the menu, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    // Qt may append the shortcut after a tab, as in "&Undo\tCtrl+Z"; only the part before the tab
    // is the caption.
    const QString undo = menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(int(scriptOf(undo)), script);
    if (qtFile.isEmpty())
        QCOMPARE(undo, QStringLiteral("&Undo"));
    QFileDialog files;
    // Makes Qt build the dialog from its own widgets; a native one would have no button box to
    // find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = files.findChild<QDialogButtonBox*>();
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
    QCOMPARE(int(scriptOf(buttons->button(QDialogButtonBox::Cancel)->text())), script);
    Translator::install(nullptr);
}

void TestUiTranslations::retranslationTable_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected"); // null: the text stays

    QTest::newRow("text of a key") << "Сачувај" << "Save";
    QTest::newRow("same in both locales") << "ПИБ" << "ПИБ";
    // Both edit and editItem read "Edit" next, so it does not matter which key the widget used.
    QTest::newRow("two keys, one reading") << "Уреди" << "Edit";
    // Here the keys part ways, into "Change" and "Modify". The shown text does not tell which one
    // was meant, so nothing is replaced.
    QTest::newRow("two keys, two readings") << "Измени" << QString();
    QTest::newRow("placeholder") << "Здраво {name}" << QString();
    // The key old exists only in the previous table, so there is nothing to replace its text with.
    QTest::newRow("key the next locale lacks") << "Стари" << QString();
    QTest::newRow("no text of the locale") << "Ана" << QString();
    QTest::newRow("the key itself") << "save" << QString();
    // Only texts of the previous locale are looked up; one that already reads as in the next
    // locale is left alone.
    QTest::newRow("text of the next locale") << "Save" << QString();
}

void TestUiTranslations::retranslationTable()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    const QHash<QString, QString> previous { { "save", "Сачувај" }, { "taxId", "ПИБ" }, { "edit", "Уреди" },
        { "editItem", "Уреди" }, { "change", "Измени" }, { "modify", "Измени" }, { "greeting", "Здраво {name}" },
        { "old", "Стари" } };
    const QHash<QString, QString> next { { "save", "Save" }, { "taxId", "ПИБ" }, { "edit", "Edit" },
        { "editItem", "Edit" }, { "change", "Change" }, { "modify", "Modify" }, { "greeting", "Hello {name}" } };
    // The table goes from a shown text back to its keys in previous, and from these to the text in
    // next. An empty result means that the widget keeps what it shows.
    const std::optional<QString> replacement = RetranslationTable(previous, next).replacement(shown);
    QCOMPARE(replacement.value_or(QString()), expected);
    // QString compares null and empty as equal, so the line above cannot tell "no replacement"
    // from "replaced by an empty text". This one can. For the tax number the replacement exists
    // although it equals the old text.
    QCOMPARE(replacement.has_value(), !expected.isNull());
}

// Widgets that set their texts once, as most do, show the new language after a change and the old
// one after the change back; what the cashier typed, what an editable drop-down holds and a text
// two keys share stay as they are, and a widget that composes its caption composes it again.
void TestUiTranslations::textsSetOnceFollowALanguageChange()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("sr-RS.json"),
        R"({"save": "Сачувај", "cancel": "Откажи", "change": "Измени", "modify": "Измени", "search": "Претрага",
            "first": "Прва", "count": "Ставке"})");
    writeFile(dir.filePath("en-US.json"),
        R"({"save": "Save", "cancel": "Cancel", "change": "Change", "modify": "Modify", "search": "Search",
            "first": "First", "count": "Items"})");
    // The store is empty, so initialize() ends at the default locale and the widgets below start
    // with the Cyrillic texts.
    Localization localization(dir.path(), std::make_shared<MapLocaleStore>());
    localization.initialize();
    // Present before the widgets are made and alive until they are gone, since locals are
    // destroyed in reverse order.
    ScreenRetranslator retranslator(localization);

    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* caption = new QLabel(translate("save"));
    auto* button = new QPushButton(translate("cancel"));
    button->setToolTip(translate("save"));
    button->setAccessibleName(translate("cancel"));
    auto* shared = new QLabel(translate("change"));
    // The content is on purpose a text the table knows. It counts as typed by the user, so only
    // the placeholder may change.
    auto* field = new QLineEdit(translate("save"));
    field->setPlaceholderText(translate("search"));
    auto* choice = new QComboBox;
    choice->addItems({ translate("save"), QStringLiteral("Ана") });
    auto* typed = new QComboBox;
    // Being editable is what sets this drop-down apart: its item is also a known text but has to
    // stay, while the one in choice is translated.
    typed->setEditable(true);
    typed->addItem(translate("cancel"));
    auto* menu = new QMenu(translate("first"), &screen);
    QAction* action = menu->addAction(translate("cancel"));
    auto* tabs = new QTabBar;
    tabs->addTab(translate("first"));
    auto* count = new CountCaption;
    // Adding a widget to the layout makes screen its parent, so all of them are freed together
    // with it.
    for (QWidget* widget : std::initializer_list<QWidget*> { caption, button, shared, field, choice, typed, tabs, count })
        layout->addWidget(widget);

    const auto shows = [&](const char* key) {
        const QString text = translate(QString::fromLatin1(key));
        // Compares three widgets at once: QStringList(3, text) is a list with the same text three
        // times.
        return QStringList { caption->text(), button->toolTip(), choice->itemText(0) } == QStringList(3, text);
    };
    // First away from the starting language, then back. The way back shows that a text replaced
    // once can still be recognised and replaced again.
    for (const char* tag : { "en-US", "sr-Cyrl-RS" }) {
        localization.setLocale(localeForLanguageKey(QString::fromLatin1(tag)));
        // Delivers events that were posted by the change, so the checks do not run before the
        // widgets have been told.
        QCoreApplication::processEvents();
        QVERIFY2(shows("save"), tag);
        QCOMPARE(button->text(), translate("cancel"));
        QCOMPARE(button->accessibleName(), translate("cancel"));
        QCOMPARE(field->placeholderText(), translate("search"));
        QCOMPARE(menu->title(), translate("first"));
        QCOMPARE(action->text(), translate("cancel"));
        QCOMPARE(tabs->tabText(0), translate("first"));
        QCOMPARE(count->text(), translate("count") + QStringLiteral(": 3"));
        // From here on the expected texts are fixed rather than translated: these four must read
        // the same in both rounds. The English round is the one that would reveal an unwanted
        // replacement.
        QCOMPARE(choice->itemText(1), QStringLiteral("Ана"));
        QCOMPARE(field->text(), QStringLiteral("Сачувај"));
        QCOMPARE(typed->itemText(0), QStringLiteral("Откажи"));
        QCOMPARE(shared->text(), QStringLiteral("Измени"));
    }
    Translator::install(nullptr);
}

// The embedded files themselves (same keys and placeholders, every key the code asks for, glyphs)
// are checked by test_i18n_files.
QTEST_MAIN(TestUiTranslations)
#include "test_ui_translations.moc"
