/*
 * Checks how the settings text is parsed, stored and found. Text goes in through Env::loadText()
 * or, from disk, through loadFile() and load(); the values are then read back with value() and
 * has(). Loading from a file returns an optional error, where nullopt means success, and
 * isLoaded() tells whether values are held. Those values outlive a single test function, so they
 * are cleared after each one.
 */
#include "utils/env.h"

#include <QTemporaryDir>
#include <QTest>

class TestTransportEnv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Env::clear(); }

    // A row gives a text, one key to look up and the expected result. The rows about skipped lines
    // also hold a valid THEME line, since the shared check requires isLoaded() as well.
    void parsesKeyValueLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<absent>" for no value
        QTest::newRow("plain") << QByteArray("MW_API_URL=http://127.0.0.1:3566/\n") << "MW_API_URL"
                               << "http://127.0.0.1:3566/";
        // Only the first = separates, so the two at the end stay part of the value.
        QTest::newRow("split at the first =") << QByteArray("API_KEY=abc==\n") << "API_KEY"
                                              << "abc==";
        QTest::newRow("blanks dropped") << QByteArray("  TITLE =  Malvo Kasa  \n") << "TITLE"
                                        << "Malvo Kasa";
        QTest::newRow("double quotes") << QByteArray("TITLE=\"Kasa 1\"") << "TITLE"
                                       << "Kasa 1";
        QTest::newRow("single quotes") << QByteArray("TITLE='Kasa 1'") << "TITLE"
                                       << "Kasa 1";
        QTest::newRow("windows line ends") << QByteArray("SN=123\r\nCLOUD=true\r\n") << "CLOUD"
                                           << "true";
        QTest::newRow("hash inside a value") << QByteArray("API_KEY=ab#cd") << "API_KEY"
                                             << "ab#cd";
        QTest::newRow("comment skipped") << QByteArray("# SN=1\nTHEME=blue") << "SN"
                                         << "<absent>";
        QTest::newRow("empty value") << QByteArray("SN=\n") << "SN"
                                     << "";
        QTest::newRow("later line wins") << QByteArray("THEME=blue\nTHEME=green") << "THEME"
                                         << "green";
        QTest::newRow("line without =") << QByteArray("garbage\nTHEME=blue") << "garbage"
                                        << "<absent>";
        QTest::newRow("utf-8 value") << QByteArray("TITLE=Малво") << "TITLE"
                                     << "Малво";
    }
    void parsesKeyValueLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Env::loadText(text);
        QVERIFY(Env::isLoaded());
        const std::optional<QString> value = Env::value(key);
        QCOMPARE(value.value_or(QStringLiteral("<absent>")), expected);
    }

    // "SN=" is stored and value() returns an empty string for it, but has() says no, so a caller
    // can treat an empty setting as not set. A default passed to value() applies to a key that is
    // not there.
    void emptyValueDoesNotCountAsHeld()
    {
        Env::loadText("SN=\nAPI_KEY=k");
        QVERIFY(!Env::has(QStringLiteral("SN")));
        QVERIFY(Env::has(QStringLiteral("API_KEY")));
        QCOMPARE(
            Env::value(QStringLiteral("TITLE"), QStringLiteral("Malvo ESIR")), QStringLiteral("Malvo ESIR"));
    }

    // Both cases return an error and leave isLoaded() false: a path where nothing exists, and a
    // file that can be read but gives no value.
    void missingOrEmptyFileIsAnErrorAndKeepsNothing()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("env"));
        QVERIFY(Env::loadFile(missing).has_value());
        QVERIFY(!Env::isLoaded());

        const QString empty = dir.filePath(QStringLiteral("empty"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# only a comment\n\n");
        file.close();
        QVERIFY(Env::loadFile(empty).has_value());
        QVERIFY(!Env::isLoaded());
    }

    // Every key the application reads is explained in the example file, and the example would
    // start the application as it stands.
    void exampleFileDocumentsEveryKey()
    {
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../assets/env.example"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QStringList keys = { "MW_API_URL", "CLOUD", "SN", "API_KEY", "TITLE", "THEME",
            "INTRO_SLIDE_PREFIX", "INTRO_SLIDE_COUNT", "MW_DOC_URL" };
        for (const QString& key : keys) {
            // MultilineOption lets ^ match at the start of each line, and #? accepts a key that is
            // commented out: "#SN=" counts as documented, "# SN=" with a blank does not.
            const QRegularExpression line(
                QStringLiteral("^#?%1=").arg(key), QRegularExpression::MultilineOption);
            QVERIFY2(line.match(QString::fromUtf8(text)).hasMatch(), qPrintable(key));
        }
        // parse() skips commented lines, so this asks for a live setting, not just a mention.
        QVERIFY(Env::parse(text).contains(QStringLiteral("MW_API_URL")));
        QVERIFY(!Env::parse(text).contains(QStringLiteral("API_KEY"))); // no key ships with the example
    }

    void readsThePathInEsirEnv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("custom.env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MW_API_URL=http://mw.local/\n");
        file.close();

        qputenv("ESIR_ENV", path.toUtf8());
        QCOMPARE(Env::filePath(), path);
        QCOMPARE(Env::load(), std::nullopt);
        QCOMPARE(Env::value(QStringLiteral("MW_API_URL")), QStringLiteral("http://mw.local/"));

        // With the variable gone, filePath() falls back to a file named env beside the executable.
        // qputenv() changes the whole process, so the removal also keeps the variable from later
        // code.
        qunsetenv("ESIR_ENV");
        QCOMPARE(
            Env::filePath(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("env")));
    }
};

QTEST_GUILESS_MAIN(TestTransportEnv)
#include "test_env.moc"
