/*
 * Checks how numbers become the text a user sees, with a point between thousands and a comma
 * before the decimals, and how such text is read again. Doubles go through the price, quantity and
 * percent formatters, typed text goes through the digit readers, and backToDouble turns shown text
 * into a form that parses as a number. The last two slots feed whole edits to the text input
 * formatters, as an input field would. Slots with a table take their rows from the function of the
 * same name ending in _data, and no state passes from one slot to another.
 */
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/upper_case_text_formatter.h"

#include <QTest>

#include <limits>

namespace {
// U+2212 is the typographic minus sign, not the ASCII hyphen. The expected texts are built from
// it, so a formatter that printed "-" would fail every negative row.
const QString kMinus(QChar(0x2212));
using OptDouble = std::optional<double>;
using OptText = std::optional<QString>;
} // namespace

class TestFormatsNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesInTheirPatterns_data()
    {
        QTest::addColumn<OptDouble>("value");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("quantityNoDecimals");
        // The price pattern rounds at two decimals (1234.567 to 1.234,57), while both quantity
        // patterns keep three. They differ only in trailing zeros, as the rows below show.
        QTest::newRow("grouped, rounded") << OptDouble(1234.567) << "1.234,57"
                                          << "1.234,567"
                                          << "1.234,567";
        // A missing value is shown as a zero in the full pattern, not as an empty text.
        QTest::newRow("absent is zero") << OptDouble() << "0,00"
                                        << "0,000"
                                        << "0";
        QTest::newRow("half") << OptDouble(2.5) << "2,50"
                              << "2,500"
                              << "2,5";
        QTest::newRow("whole") << OptDouble(3) << "3,00"
                               << "3,000"
                               << "3";
        // 0.125 is exact in binary, so this is a true tie at the second decimal. Rounding half to
        // even would give 0,12.
        QTest::newRow("exact tie away from zero") << OptDouble(0.125) << "0,13"
                                                  << "0,125"
                                                  << "0,125";
        // The double nearest to 2.675 lies slightly below it, so two decimals give 2,67. Rounding
        // by way of value * 100 would reach 267.5 and show 2,68 instead.
        QTest::newRow("2.675 held just below") << OptDouble(2.675) << "2,67"
                                               << "2,675"
                                               << "2,675";
        // 0.0625 is also exact and ties at the third decimal: 0,063, where half to even would give
        // 0,062.
        QTest::newRow("quantity tie") << OptDouble(0.0625) << "0,06"
                                      << "0,063"
                                      << "0,063";
        QTest::newRow("negative uses U+2212")
            << OptDouble(-1234.5) << kMinus + "1.234,50" << kMinus + "1.234,500" << kMinus + "1.234,5";
        QTest::newRow("negative tie")
            << OptDouble(-0.125) << kMinus + "0,13" << kMinus + "0,125" << kMinus + "0,125";
        // The sign depends on the rounded value: -0.0001 becomes zero in all three patterns, and a
        // sign taken from the input would show a minus before 0,00.
        QTest::newRow("rounds to zero: no sign") << OptDouble(-0.0001) << "0,00"
                                                 << "0,000"
                                                 << "0";
        QTest::newRow("millions") << OptDouble(1000000) << "1.000.000,00"
                                  << "1.000.000,000"
                                  << "1.000.000";
        // Rounding comes before grouping. 999.999 has no thousands group, but as a price it
        // becomes 1000.00 and needs the point.
        QTest::newRow("below a thousand") << OptDouble(999.999) << "1.000,00"
                                          << "999,999"
                                          << "999,999";
        QTest::newRow("small") << OptDouble(0.001) << "0,00"
                               << "0,001"
                               << "0,001";
    }
    void valuesInTheirPatterns()
    {
        QFETCH(OptDouble, value);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, quantityNoDecimals);
        QCOMPARE(getDoubleInPriceFormat(value), price);
        QCOMPARE(getDoubleInQuantityFormat(value), quantity);
        QCOMPARE(getDoubleInQuantityNoDecimalsFormat(value), quantityNoDecimals);
    }

    void percents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fraction") << 12.5 << "12,5%";
        QTest::newRow("no grouping") << 1234.0 << "1234%";
        // Percents have two decimals at most and drop trailing zeros, so 33.3333 gives 33,33 while
        // 12.5 stays 12,5.
        QTest::newRow("two decimals at most") << 33.3333 << "33,33%";
        QTest::newRow("zero") << 0.0 << "0%";
        QTest::newRow("negative") << -5.0 << kMinus + "5%";
    }
    void percents()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(getDoubleInPercentFormat(value), expected);
    }

    void valuesThatAreNotFinite()
    {
        // Values without digits still give a text: NaN by name, and infinity as U+221E behind the
        // same minus sign as ordinary negatives.
        QCOMPARE(getDoubleInPriceFormat(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
        QCOMPARE(getDoubleInPriceFormat(-std::numeric_limits<double>::infinity()), kMinus + QChar(0x221E));
    }

    void typedDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<OptText>("price");
        QTest::addColumn<OptText>("quantity");
        // Separators are dropped and the remaining digits count the smallest unit. "1.234,5"
        // becomes 12345, which is 123,45 with two decimals and 12,345 with three.
        QTest::newRow("formatted text read as digits") << "1.234,5" << OptText("123,45") << OptText("12,345");
        QTest::newRow("quantity") << "1.500" << OptText("15,00") << OptText("1,500");
        QTest::newRow("one digit") << "1" << OptText("0,01") << OptText("0,001");
        QTest::newRow("number with fixed decimals") << "12.50" << OptText("12,50") << OptText("1,250");
        QTest::newRow("grouping appears") << "12345678" << OptText("123.456,78") << OptText("12.345,678");
        QTest::newRow("letters") << "12x" << OptText() << OptText();
        QTest::newRow("empty") << "" << OptText() << OptText();
        // A number parser may well accept "inf" and "nan", and 1e400 is beyond the range of a
        // double. None of them may come back as a formatted value.
        QTest::newRow("inf") << "inf" << OptText() << OptText();
        QTest::newRow("nan") << "nan" << OptText() << OptText();
        QTest::newRow("too large to be finite") << "1e400" << OptText() << OptText();
    }
    void typedDigits()
    {
        QFETCH(QString, digits);
        QFETCH(OptText, price);
        QFETCH(OptText, quantity);
        QCOMPARE(getPriceInFormat(digits), price);
        QCOMPARE(getQuantityInFormat(digits), quantity);
    }

    void backToADecimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("price") << "12,50"
                               << "12.50";
        QTest::newRow("grouped") << "1.234,56"
                                 << "1234.56";
        // Only the separators change: points go and the comma becomes a point. The U+2212 sign is
        // left as it is, not turned into an ASCII hyphen.
        QTest::newRow("minus passes") << kMinus + "1.234,5" << kMinus + "1234.5";
        QTest::newRow("whole") << "1.000.000"
                               << "1000000";
    }
    void backToADecimalText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(backToDouble(text), expected);
    }

    void formattedValuesReadBack()
    {
        // These values have two decimals at most, so the price pattern loses nothing. A value such
        // as 0.125 would come back as 0.13.
        for (const double v : { 0.0, 0.01, 12.5, 1234.57, 999999.99 }) {
            const QString shown = getDoubleInPriceFormat(v);
            QCOMPARE(readFiniteNumber(backToDouble(shown)), v);
        }
    }

    void cashRegisterEntryShiftsDigitsInFromTheRight()
    {
        const DecimalTextInputFormatter price(2);
        TextEditValue shown;
        // Each key is appended to the text already shown, and the whole is read as digits again:
        // "0,01" with a 2 is "0,012", so 12 hundredths, shown as 0,12. The next key gives "0,123"
        // and then 1,23.
        for (const auto& [typed, expected] :
            { std::pair { u'1', "0,01" }, { u'2', "0,12" }, { u'3', "1,23" } }) {
            const TextEditValue edited = TextEditValue::withCursorAtEnd(shown.text + QChar(typed));
            shown = price.formatEditUpdate(shown, edited);
            QCOMPARE(shown.text, QString::fromLatin1(expected));
            QCOMPARE(shown.selectionStart, shown.text.size());
            QCOMPARE(shown.selectionEnd, shown.text.size());
        }
        // Deleting the last character of "1,23" leaves "1,2". Its digits make 12 hundredths, so
        // the amount shifts back to 0,12.
        shown = price.formatEditUpdate(shown, TextEditValue::withCursorAtEnd(QStringLiteral("1,2")));
        QCOMPARE(shown.text, QStringLiteral("0,12"));

        const DecimalTextInputFormatter quantity(3);
        QCOMPARE(quantity.formatEditUpdate({}, TextEditValue::withCursorAtEnd(QStringLiteral("1500"))).text,
            QStringLiteral("1,500"));
        // Whatever does not read as digits empties the field.
        QCOMPARE(quantity.formatEditUpdate({}, TextEditValue::withCursorAtEnd(QStringLiteral("1,50a"))),
            TextEditValue());
    }

    void upperCaseKeepsTheSelection()
    {
        const UpperCaseTextFormatter upper;
        const TextEditValue typed { QStringLiteral("ab12č"), 2, 4 };
        QCOMPARE(upper.formatEditUpdate({}, typed), (TextEditValue { QStringLiteral("AB12Č"), 2, 4 }));
        // Upper-casing can lengthen the text: one "ß" becomes "SS". The selection must still end
        // inside the new text.
        const TextEditValue longer
            = upper.formatEditUpdate({}, TextEditValue::withCursorAtEnd(QStringLiteral("ß")));
        QCOMPARE(longer.text, QStringLiteral("SS"));
        QVERIFY(longer.selectionEnd <= longer.text.size());
    }
};

QTEST_GUILESS_MAIN(TestFormatsNumbers)
#include "test_number_formats.moc"
