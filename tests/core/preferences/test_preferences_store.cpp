/*
 * Checks the preference store against a real file in a temporary folder: what survives a restart,
 * how each kind of value reads, what happens to damaged or unwritable files, and which values a
 * first start writes. A restart is played by destroying the store, which writes pending changes,
 * and opening a new one on the same path. The tests share that path, and init clears the file
 * before each of them, so none depends on what another left behind. Expected log messages are
 * announced before the call that logs them, because a message that never comes fails the test.
 */
#include "utils/first_start_preferences.h"
#include "utils/preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

class TestPreferencesStore : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object; only the preference
    // file in it is reset between tests.
    QTemporaryDir m_dir;
    QString m_path;

    // Takes the pointer by reference so that the old store is gone before the new one reads the
    // file. Assigning the result of Preferences::open straight to prefs would open the new store
    // first, and it would miss the changes still pending. The pointer is null after the reset, so
    // callers must assign the returned store back to it.
    std::unique_ptr<Preferences> reopen(std::unique_ptr<Preferences>& prefs)
    {
        prefs.reset(); // the destructor writes what is pending
        return Preferences::open(m_path);
    }

    void writeFile(const QByteArray& text)
    {
        // The file closes when this local goes out of scope, so the text is on disk before the
        // caller opens the store.
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    // Test mode points QStandardPaths at separate test folders, so code that asks it for a
    // location does not touch the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt calls this before each test function and also before each data row, so rows start without
    // a file as well.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("sub/preferences.json"));
        QFile::remove(m_path);
        // The "sub" folder has to exist because writeFile uses QFile, which does not create parent
        // folders.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    }

    void valuesSurviveARestartWithTheirKinds()
    {
        auto prefs = Preferences::open(m_path);
        prefs->setString(QStringLiteral("text"), QStringLiteral("Ђура & co"));
        prefs->setInt(QStringLiteral("int"), -1);
        // 90.0 has no fraction, so it could easily turn into the integer 90 on its way through the
        // file. The checks below want it back as a double and absent as an int.
        prefs->setDouble(QStringLiteral("whole double"), 90.0);
        prefs->setDouble(QStringLiteral("double"), 0.1);
        prefs->setBool(QStringLiteral("bool"), false);
        // An empty list is a stored value: it must come back as an empty list, not as absent.
        prefs->setStringList(QStringLiteral("empty list"), {});
        prefs->setStringList(QStringLiteral("list"), { QStringLiteral("0"), QStringLiteral("4") });

        prefs = reopen(prefs);
        QCOMPARE(prefs->getString(QStringLiteral("text")), QStringLiteral("Ђура & co"));
        QCOMPARE(prefs->getInt(QStringLiteral("int")), -1);
        QCOMPARE(prefs->getDouble(QStringLiteral("whole double")), 90.0);
        QCOMPARE(
            prefs->getInt(QStringLiteral("whole double")), std::nullopt); // still a number, not an integer
        QCOMPARE(prefs->getDouble(QStringLiteral("double")), 0.1);
        QCOMPARE(prefs->getBool(QStringLiteral("bool")), false);
        QCOMPARE(prefs->getStringList(QStringLiteral("empty list")), QStringList());
        QCOMPARE(prefs->getStringList(QStringLiteral("list")),
            (QStringList { QStringLiteral("0"), QStringLiteral("4") }));
        QCOMPARE(prefs->getString(QStringLiteral("absent")), std::nullopt);
    }

    // Each row holds the JSON literal stored under "k" and says which of the five getters may
    // answer with a value.
    void readingAnotherKindAnswersAbsent_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("asString");
        QTest::addColumn<bool>("asInt");
        QTest::addColumn<bool>("asDouble");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<bool>("asList");
        QTest::newRow("text") << QByteArray("\"1\"") << true << false << false << false << false;
        // The one conversion allowed: an integer can also be read as a double. The next row shows
        // that 1.5 does not read as an int.
        QTest::newRow("integer") << QByteArray("1") << false << true << true << false << false;
        QTest::newRow("number") << QByteArray("1.5") << false << false << true << false << false;
        QTest::newRow("truth value") << QByteArray("true") << false << false << false << true << false;
        QTest::newRow("text list") << QByteArray("[\"a\"]") << false << false << false << false << true;
        // A single entry that is not text makes the whole list unreadable as a text list; the good
        // entries are not handed out alone.
        QTest::newRow("mixed list") << QByteArray("[\"a\", 1]") << false << false << false << false << false;
        // 9999999999 is above the largest 32-bit int, 2147483647. It must read as absent, not as a
        // wrapped number, while getDouble still returns it.
        QTest::newRow("integer beyond int")
            << QByteArray("9999999999") << false << false << true << false << false;
        QTest::newRow("object") << QByteArray("{}") << false << false << false << false << false;
    }
    void readingAnotherKindAnswersAbsent()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, asString);
        QFETCH(bool, asInt);
        QFETCH(bool, asDouble);
        QFETCH(bool, asBool);
        QFETCH(bool, asList);
        // The second key shows that a value of an unexpected kind does not harm its neighbours or
        // make the file count as damaged.
        writeFile("{\"k\": " + stored + ", \"other\": \"kept\"}");
        const auto prefs = Preferences::open(m_path);
        const QString k = QStringLiteral("k");
        QCOMPARE(prefs->getString(k).has_value(), asString);
        QCOMPARE(prefs->getInt(k).has_value(), asInt);
        QCOMPARE(prefs->getDouble(k).has_value(), asDouble);
        QCOMPARE(prefs->getBool(k).has_value(), asBool);
        QCOMPARE(prefs->getStringList(k).has_value(), asList);
        // contains tells only that the key is there, so it is true even for the object and the
        // mixed list, which no getter returns.
        QVERIFY(prefs->contains(k));
        QCOMPARE(prefs->getString(QStringLiteral("other")), QStringLiteral("kept"));
    }

    void damagedFileIsRemovedAndTheStoreStartsFresh_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half written") << QByteArray("{\"termsOfUseAccepted\": tr");
        QTest::newRow("empty file") << QByteArray();
        // This is valid JSON, but the top level must be an object, so it is handled like broken
        // text.
        QTest::newRow("a list") << QByteArray("[1, 2]");
        // The length is needed because the first byte is zero. Without it QByteArray would stop
        // there and the row would repeat the empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3);
    }
    void damagedFileIsRemovedAndTheStoreStartsFresh()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        // Both warnings are expected for each row: one for the damage, one for the removal.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("damaged preference file")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("removed the unreadable preference file")));
        auto prefs = Preferences::open(m_path);
        // The file is gone as soon as open returns, before anything new has been written.
        QVERIFY(!QFile::exists(m_path));
        QVERIFY(!prefs->contains(pref::termsOfUseAccepted));

        // A fresh start: the defaults go in and are kept.
        writeFirstStartPreferences(*prefs, false);
        prefs = reopen(prefs);
        QCOMPARE(prefs->get(pref::homeThemeName), QStringLiteral("expandableOnLarge"));
    }

    void changesAreWrittenOnTheNextTurnOfTheEventLoop()
    {
        auto prefs = Preferences::open(m_path);
        prefs->set(pref::lastLoggedIn, QStringLiteral("Ana"));
        prefs->set(pref::homeTabIndex, 2);
        // The event loop has not run since the two changes, so nothing may be on disk yet.
        // QTRY_VERIFY then runs the loop until the file appears.
        QVERIFY(!QFile::exists(m_path));
        QTRY_VERIFY(QFile::exists(m_path));
        // Read by a second store while the first is still open: the file is complete.
        const auto other = Preferences::open(m_path);
        QCOMPARE(other->get(pref::lastLoggedIn), QStringLiteral("Ana"));
        QCOMPARE(other->get(pref::homeTabIndex), 2);
    }

    void removedKeysStayRemoved()
    {
        auto prefs = Preferences::open(m_path);
        prefs->set(pref::billInputType, QStringLiteral("legacy"));
        // The key is set and removed before any write, so the store has to save the final state,
        // in which the key is missing.
        prefs->remove(pref::billInputType);
        prefs = reopen(prefs);
        QCOMPARE(prefs->get(pref::billInputType), std::nullopt);
    }

    void numbersThatAreNotFiniteAreRefused()
    {
        auto prefs = Preferences::open(m_path);
        prefs->set(pref::maxInvoiceAmount, 5000.0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a finite number")));
        // The refused value must leave the earlier 5000.0 in place, both in memory and in what the
        // destructor writes.
        prefs->set(pref::maxInvoiceAmount, std::numeric_limits<double>::quiet_NaN());
        prefs = reopen(prefs);
        QCOMPARE(prefs->get(pref::maxInvoiceAmount), 5000.0);
    }

    void unwritableFileIsReportedAndKeptPending()
    {
        // An ordinary file takes the name that the store needs for its folder, which makes each
        // write fail without relying on access rights.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A folder that cannot be made: its parent is a file.
        auto prefs = Preferences::open(m_dir.filePath(QStringLiteral("blocker/preferences.json")));
        prefs->setBool(QStringLiteral("x"), true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
        // A failed flush returns false but drops nothing: the value can still be read and the
        // change stays pending. That is why the destructor tries again and logs a second warning.
        QVERIFY(!prefs->flush());
        QCOMPARE(prefs->getBool(QStringLiteral("x")), true);
        // One ignoreMessage call covers one message, so the second warning has to be announced
        // separately.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("cannot write"))); // from the destructor
        prefs.reset();
    }

    // No file exists here, so these values come from the preference keys alone. A key whose
    // default is empty text gives QString(), while a key without a default gives nullopt; callers
    // have to tell the two apart.
    void absentKeysReadAsTheirDefaults()
    {
        const auto prefs = Preferences::open(m_path);
        QCOMPARE(prefs->get(pref::defaultPaymentType), 1);
        QCOMPARE(prefs->get(pref::maxInvoiceAmount), 1000000.0);
        QCOMPARE(prefs->get(pref::extendedBarcode27), false);
        QCOMPARE(prefs->get(pref::showInputBill), true);
        QCOMPARE(prefs->get(pref::showLists), true);
        QCOMPARE(prefs->get(pref::mostCommonSliderValue), 90.0);
        QCOMPARE(prefs->get(pref::imageFormatEmail), QStringLiteral("Png"));
        QCOMPARE(prefs->get(pref::ipsQrSettings), QStringLiteral("{}"));
        QCOMPARE(prefs->get(pref::articleOrders), QStringLiteral("[]"));
        QCOMPARE(prefs->get(pref::defaultOrder), QStringLiteral("kitchen"));
        QCOMPARE(prefs->get(pref::lastSendEmailAdr), QString());
        QCOMPARE(prefs->get(pref::allowedInvoiceTypes), std::nullopt);
        QCOMPARE(prefs->get(pref::defaultHorecaPosition), std::nullopt);
        QCOMPARE(prefs->get(pref::eInvoiceValDaysNr), std::nullopt);
    }

    // There are two kinds of switch. The first is on only for the exact text "enabled"; the second
    // is off only for the exact text "disabled". They differ for absent or unknown text, where the
    // first reads as off and the second as on.
    void switchesReadByTheirKind_data()
    {
        QTest::addColumn<QString>("stored"); // "<absent>": not stored
        QTest::addColumn<bool>("onWhenEnabled");
        QTest::addColumn<bool>("offOnlyWhenDisabled");
        QTest::newRow("absent") << "<absent>" << false << true;
        QTest::newRow("enabled") << "enabled" << true << true;
        QTest::newRow("disabled") << "disabled" << false << false;
        QTest::newRow("other text") << "yes" << false << true;
        // The comparison is case-sensitive: "Enabled" counts as unknown text, so it does not turn
        // on the first kind.
        QTest::newRow("capitals") << "Enabled" << false << true;
    }
    void switchesReadByTheirKind()
    {
        QFETCH(QString, stored);
        QFETCH(bool, onWhenEnabled);
        QFETCH(bool, offOnlyWhenDisabled);
        const auto prefs = Preferences::open(m_path);
        if (stored != QLatin1String("<absent>")) {
            // The raw text is stored under the name of the key, since setting the switch with a
            // bool could not produce a value such as "yes".
            prefs->setString(QString::fromLatin1(pref::openAccounts.name), stored);
            prefs->setString(QString::fromLatin1(pref::paymentTypeShortcuts.name), stored);
        }
        QCOMPARE(prefs->isOn(pref::openAccounts), onWhenEnabled);
        QCOMPARE(prefs->isOn(pref::paymentTypeShortcuts), offOnlyWhenDisabled);
    }

    void firstStartWritesTheDefaults_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::newRow("local terminal") << false;
        QTest::newRow("cloud terminal") << true;
    }
    void firstStartWritesTheDefaults()
    {
        QFETCH(bool, cloud);
        auto prefs = Preferences::open(m_path);
        // A plain string must match the whole message, unlike the patterns used elsewhere in this
        // class.
        QTest::ignoreMessage(QtInfoMsg, "Setting default preferences");
        writeFirstStartPreferences(*prefs, cloud);
        prefs = reopen(prefs);
        // Reads by literal name and kind, so the test also fixes what stands in the file: most of
        // these switches are the texts "enabled" and "disabled", but showInputBill is a real truth
        // value.
        QCOMPARE(prefs->getString(QStringLiteral("maxSizeKeyboard")), QStringLiteral("enabled"));
        QCOMPARE(prefs->getString(QStringLiteral("longPressPrint")), QStringLiteral("disabled"));
        QCOMPARE(prefs->getString(QStringLiteral("homeThemeName")), QStringLiteral("expandableOnLarge"));
        QCOMPARE(prefs->getBool(QStringLiteral("showInputBill")), true);
        QCOMPARE(prefs->getString(QStringLiteral("groupArticlesOnInvoice")), QStringLiteral("enabled"));
        // Only a cloud terminal gets this key. For a local one it must be absent, not stored as
        // "disabled".
        QCOMPARE(prefs->contains(pref::prefPrintEnabled), cloud);
        if (cloud)
            QCOMPARE(prefs->getString(QStringLiteral("prefPrintEnabled")), QStringLiteral("enabled"));
    }

    void laterStartsKeepWhatTheCashierSet()
    {
        auto prefs = Preferences::open(m_path);
        prefs->set(pref::termsOfUseAccepted, true);
        // This value and the four after it are the opposite of, or differ from, what a first start
        // writes, so an overwrite would show up below.
        prefs->set(pref::maxSizeKeyboard, false);
        prefs->set(pref::longPressPrint, true);
        prefs->set(pref::homeThemeName, QStringLiteral("standard"));
        prefs->set(pref::showInputBill, false);
        prefs->set(pref::groupArticlesOnInvoice, false);
        // Passes true for cloud because a first start would then add prefPrintEnabled; its absence
        // at the end shows that no default was added either.
        writeFirstStartPreferences(*prefs, true);
        QCOMPARE(prefs->isOn(pref::maxSizeKeyboard), false);
        QCOMPARE(prefs->getString(QStringLiteral("longPressPrint")), QStringLiteral("enabled"));
        QCOMPARE(prefs->get(pref::homeThemeName), QStringLiteral("standard"));
        QCOMPARE(prefs->get(pref::showInputBill), false);
        QCOMPARE(prefs->isOn(pref::groupArticlesOnInvoice), false);
        QVERIFY(!prefs->contains(pref::prefPrintEnabled));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "test_preferences_store.moc"
