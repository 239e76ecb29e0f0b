/*
 * Checks the record behind keypad entry: pending quantity, price and discount as optional numbers,
 * next to the article and the texts of the previous entry. Typed text passes through
 * readTypedNumber, and the setters show what happens to a pending value when the text is not a
 * number. Setters and copyWith return a changed copy, while clean() alters the record in place.
 * Most tests start from pending() and compare whole records, so an unintended change to another
 * field shows up as well.
 */
#include "state/legacy_input_data.h"

#include <QTest>

namespace {

using N = std::optional<double>;

// Each field that initialState checks gets a value other than its default, so a field lost in a
// copy makes the comparison fail.
LegacyInputData pending()
{
    LegacyInputData d;
    d.quantity = 3;
    d.price = 99.9;
    d.discount = 10;
    d.article = QStringLiteral("Tea / pcs");
    d.prevQuantity = QStringLiteral("2");
    d.prevPrice = QStringLiteral("50,00");
    d.prevDiscount = QStringLiteral("5");
    d.showOld = true;
    return d;
}

} // namespace

class TestKeypadState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialState()
    {
        const LegacyInputData d;
        QVERIFY(!d.quantity && !d.price && !d.discount);
        QVERIFY(d.article.isEmpty() && d.prevQuantity.isEmpty() && d.prevPrice.isEmpty() && d.prevDiscount.isEmpty());
        QVERIFY(!d.showOld);
    }

    void readTypedNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<N>("value");
        // Points are dropped as grouping and the comma becomes the decimal point: "1.234,5" is
        // read as 1234.5. By the same rule "1.5" below is 15, not one and a half.
        QTest::newRow("thousands and decimals") << "1.234,5" << N(1234.5);
        QTest::newRow("decimal comma") << "2,000" << N(2);
        QTest::newRow("point groups thousands") << "1.5" << N(15);
        QTest::newRow("plain") << "7" << N(7);
        // The comma rule also holds with an exponent: -1,5e2 is -1.5 times 100.
        QTest::newRow("sign and exponent") << "-1,5e2" << N(-150);
        QTest::newRow("white space") << " 12 " << N(12);
        QTest::newRow("empty") << "" << N();
        QTest::newRow("letters") << "abc" << N();
        QTest::newRow("two commas") << "1,2,3" << N();
        // Infinity, NaN and numbers beyond the range of a double count as unreadable, so a pending
        // value is always finite when it comes from here.
        QTest::newRow("infinity") << "inf" << N();
        QTest::newRow("not a number") << "nan" << N();
        QTest::newRow("overflow") << "1e999" << N();
    }
    void readTypedNumber()
    {
        QFETCH(QString, text);
        QFETCH(N, value);
        QCOMPARE(LegacyInputData::readTypedNumber(text), value);
    }

    void settersCopyAndKeepOnBadText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<N>("quantity");
        QTest::addColumn<N>("price");
        QTest::newRow("number") << "4,5" << N(4.5) << N(4.5);
        // Unreadable text leaves the earlier value standing; it neither clears it nor sets it to
        // zero.
        QTest::newRow("empty keeps what was pending") << "" << N(3) << N(99.9);
        QTest::newRow("letters keep what was pending") << "x" << N(3) << N(99.9);
    }
    void settersCopyAndKeepOnBadText()
    {
        QFETCH(QString, text);
        QFETCH(N, quantity);
        QFETCH(N, price);
        const LegacyInputData d = pending();
        QCOMPARE(d.setQuantity(text).quantity, quantity);
        QCOMPARE(d.setPrice(text).price, price);
        QCOMPARE(d, pending()); // the record itself is not changed
        QCOMPARE(LegacyInputData().setPrice(QStringLiteral("x")).price, N());
    }

    void setDiscount()
    {
        QCOMPARE(LegacyInputData().setDiscount(QStringLiteral("10")).discount, N(10));
        LegacyInputData d = pending();
        // nullopt and empty text mean different things: nullopt removes the discount, while empty
        // text keeps the pending 10.
        const LegacyInputData dropped = d.setDiscount(std::nullopt);
        QCOMPARE(dropped.discount, N());
        QCOMPARE(dropped.quantity, N(3));
        QCOMPARE(d.setDiscount(QStringLiteral("")).discount, N(10));
    }

    void cleanDropsOnlyPendingValues()
    {
        LegacyInputData d = pending();
        d.clean();
        // The article, the previous texts and showOld must survive clean(); only the three
        // optional numbers are emptied.
        LegacyInputData expected = pending();
        expected.quantity.reset();
        expected.price.reset();
        expected.discount.reset();
        QCOMPARE(d, expected);
    }

    void copyWith()
    {
        const LegacyInputData d = pending();
        LegacyInputData expected = pending();
        expected.showOld = false;
        QCOMPARE(d.copyWith({ .showOld = false }), expected);
        expected.article = QStringLiteral("Bread / kg");
        expected.price = 1.0;
        // Fields not named keep their value. Designated initialisers must follow the order in
        // which the members are declared, so these cannot be reordered freely.
        QCOMPARE(d.copyWith({ .price = 1.0, .article = QStringLiteral("Bread / kg"), .showOld = false }), expected);
        QCOMPARE(d.copyWith({}), d);
    }
};

QTEST_GUILESS_MAIN(TestKeypadState)
#include "test_keypad_state.moc"
