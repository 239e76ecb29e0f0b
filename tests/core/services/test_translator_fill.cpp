/*
 * Checks how placeholders in braces are filled in texts, and what is shown when no translator is
 * installed.
 */
#include "services/translator.h"

#include <QTest>

class TestTranslatorFill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fillsPlaceholdersOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Translator::Args>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "Paid {p} RSD" << Translator::Args{{"p", "100,00"}} << "Paid 100,00 RSD";
        QTest::newRow("repeated") << "{a}-{a}" << Translator::Args{{"a", "x"}} << "x-x";
        QTest::newRow("unknown stays") << "{a} {b}" << Translator::Args{{"a", "1"}} << "1 {b}";
        // The text is filled in a single pass: {a} becomes {b}, which stays, while the {b} of the
        // original text becomes x. Filling key after key could give "x x" instead.
        QTest::newRow("value not refilled") << "{a} {b}" << Translator::Args{{"a", "{b}"}, {"b", "x"}} << "{b} x";
        QTest::newRow("no args") << "{a}" << Translator::Args{} << "{a}";
    }
    void fillsPlaceholdersOnce()
    {
        QFETCH(QString, text);
        QFETCH(Translator::Args, args);
        QFETCH(QString, expected);
        QCOMPARE(Translator::fill(text, args), expected);
    }

    void keysShowAsTheyAreUntilATranslatorIsInstalled()
    {
        // Clears the installed translator first, so that the key itself serves as the text; its
        // placeholders are still filled, turning wrongPIN_{p} into wrongPIN_3.
        Translator::install(nullptr);
        QCOMPARE(translate(QStringLiteral("wrongPIN_{p}"), {{QStringLiteral("p"), QStringLiteral("3")}}),
                 QStringLiteral("wrongPIN_3"));
    }
};

QTEST_GUILESS_MAIN(TestTranslatorFill)
#include "test_translator_fill.moc"
