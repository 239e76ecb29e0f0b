/*
 * Drives the typed bill entry with key events and on-screen key presses, then checks the field
 * texts, the focus, the toasts and the lines on the bill. A test of the widget builds its own
 * SalesFixture, shows a fresh InputBill in it and reads the results back through the fixture and
 * the bill's accessors. Typed keys go to whichever widget holds the focus, so a test has to set or
 * await the focus before it types. Look-ups and device answers arrive later and are awaited with
 * the QTRY macros, while effects inside the form are mostly compared at once. The keypad size test
 * calls the geometry function alone, without a widget.
 */
#include "sales_fixture.h"
#include "screens/sales/bill_entry.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/sales_geometry.h"
#include "support/held_key.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Focus, selection and enabled state are asked of the inner QLineEdit, not of the input widget
// around it. The three getters share one signature so that the arrow key test can keep them in a
// table as function pointers.
QLineEdit* codeEdit(InputBill* bill)
{
    return bill->codeInput()->lineEdit();
}
QLineEdit* priceEdit(InputBill* bill)
{
    return bill->priceInput()->lineEdit();
}
QLineEdit* quantityEdit(InputBill* bill)
{
    return bill->quantityItem()->input()->lineEdit();
}

// Types into whatever holds the keyboard, as a cashier would.
void type(const QString& text)
{
    // The target is looked up once for the whole text, so every character goes to the same widget
    // even if the focus moves meanwhile. focusWidget() is null while nothing in the application
    // has the focus.
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up anew at each press, so repeated presses follow it from field to
    // field. The key is a plain int because test tables store it that way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The 13-digit in-store barcode: prefix, number in five digits, amount in five digits, a check digit.
QString weightCode(const QString& prefix, int plu, int amount)
{
    // Prefix 20, number 123 and amount 1500 give 20 00123 01500 7. The last digit is a constant,
    // not calculated, so the tests count on the look-up accepting it as it is. rightJustified pads
    // but does not cut: a number or amount above 99999 would make the code longer than 13 digits.
    return prefix + QString::number(plu).rightJustified(5, QLatin1Char('0'))
        + QString::number(amount).rightJustified(5, QLatin1Char('0')) + QLatin1Char('7');
}

} // namespace

// The typed bill entry against the simulator's shop: the look-up order, the form, the keys, the
// keypad and the messages.
class TestUiInputBill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name, which then runs once for each row.
    void typedNumberFillsTheFormThenEnterAddsIt_data();
    void typedNumberFillsTheFormThenEnterAddsIt();
    void heldReturnLooksUpOnce();
    void oneKeyFindsAndAdds();
    void barcodeAddsAtOnceWithTypedValues();
    void weightBarcodes_data();
    void weightBarcodes();
    void unknownCodes_data();
    void unknownCodes();
    void priceLockHolds();
    void submissionChecks();
    void keypadEditsTheFocusedField();
    void arrowsAndEscapeMoveBetweenFields();
    void drawerAndScale();
    void wholeQuantities();
    void hospitalityPlaces_data();
    void hospitalityPlaces();
    void keypadSizes_data();
    void keypadSizes();
    void screenshots_data();
    void screenshots();
};

void TestUiInputBill::typedNumberFillsTheFormThenEnterAddsIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // A streamed value must have exactly the type of its column, hence the casts: a bare
    // Qt::Key_Return is a Qt::Key and not an int.
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("number pad Enter, the same key") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestUiInputBill::typedNumberFillsTheFormThenEnterAddsIt()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    // No input type is set in the preferences here, and the typed form is expected in that case.
    QVERIFY(bill->isStandardInput());
    QTRY_VERIFY(codeEdit(bill)->hasFocus());

    type(QStringLiteral("12"));
    press(key, modifiers);
    // The first Enter starts the look-up, whose answer comes later. After it the price 1490 shows
    // as 1.490,00, with a point for thousands and two decimals, and the quantity starts at one
    // with three decimals.
    QTRY_COMPARE(f.ds().currentItem.name, QStringLiteral("Кајмак /кг"));
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("1.490,00"));
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("1,000"));
    QTRY_VERIFY(priceEdit(bill)->hasFocus());
    QCOMPARE(bill->codeInput()->label()->text(), QStringLiteral("Кајмак /кг"));
    // The button text tells the two states apart: addToBill while an article is loaded, confirm
    // again once the line is added and the form is empty.
    QCOMPARE(bill->confirmButton()->text(), QStringLiteral("addToBill"));
    QVERIFY(f.lines().isEmpty()); // the look-up adds nothing

    // With the article loaded, Enter walks on: from price to quantity at once, then from quantity
    // to the bill. Adding is awaited, the step between the fields is not.
    press(key, modifiers);
    QVERIFY(quantityEdit(bill)->hasFocus());
    press(key, modifiers);
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).plu, QStringLiteral("12"));
    QCOMPARE(f.lines().at(0).quantity, 1.0);
    QCOMPARE(f.lines().at(0).unitPrice, 1490.0);
    QCOMPARE(bill->entry()->code()->text(), QString());
    QCOMPARE(bill->entry()->price()->text(), QString());
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    QCOMPARE(bill->confirmButton()->text(), QStringLiteral("confirm"));
}

// A held Return looks the code up once: its repeats neither walk on through the form nor add the
// article.
void TestUiInputBill::heldReturnLooksUpOnce()
{
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("12"));
    // keyPress sends no release, so the key stays down while the look-up runs. press() would
    // release it at once and there would be nothing to repeat.
    QTest::keyPress(codeEdit(bill), Qt::Key_Return);
    QTRY_VERIFY(priceEdit(bill)->hasFocus());
    // Three repeats are more than enough to expose a leak: the first would move from price to
    // quantity and the second would add the line. The focus is read again for each one, so they
    // would follow such a move.
    for (int repeat = 0; repeat < 3; ++repeat)
        sendKeyRepeats(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, 1);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    // Nothing is expected to happen, so the test waits first and then checks. A QTRY macro would
    // pass at once and miss a late effect.
    QTest::qWait(100);
    QVERIFY(priceEdit(bill)->hasFocus());
    QVERIFY(f.lines().isEmpty());
}

// The on-screen keypad's check key looks up and adds in one press.
void TestUiInputBill::oneKeyFindsAndAdds()
{
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("8"));
    bill->keypad()->rightKey()->press();
    // Unlike Return, this key does not stop in the price field. With nothing else typed, the line
    // takes the article's own price and a quantity of one.
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).plu, QStringLiteral("8"));
    QCOMPARE(f.lines().at(0).unitPrice, 139.99);
    QCOMPARE(f.lines().at(0).quantity, 1.0);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
}

// Values already in the form win over the article's own: the scanned milk is sold at the typed
// price and quantity, without a stop in the form for confirmation.
void TestUiInputBill::barcodeAddsAtOnceWithTypedValues()
{
    SalesFixture f;
    const Article milk = SalesFixture::article(8);
    auto* bill = f.show(new InputBill);
    // Price and quantity typed first, then the barcode scanned into the code field.
    priceEdit(bill)->setFocus();
    // Digits enter from the right with two fixed decimals, so 12500 reads as 125,00.
    type(QStringLiteral("12500"));
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("125,00"));
    // Return moves on to the quantity although no article is loaded yet. That field has three
    // decimals, so 3000 means three pieces, not three thousand.
    press(Qt::Key_Return);
    type(QStringLiteral("3000"));
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("3,000"));
    codeEdit(bill)->setFocus();
    // The barcode is optional in Article; dereferencing it requires that article 8 has one.
    type(*milk.gtin);
    press(Qt::Key_Return);
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).gtin, milk.gtin);
    QCOMPARE(f.lines().at(0).unitPrice, 125.0);
    QCOMPARE(f.lines().at(0).quantity, 3.0);
    // 3 × 125,00 = 375,00, so the total follows the typed price too.
    QCOMPARE(f.lines().at(0).totalAmount, 375.0);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
}

void TestUiInputBill::weightBarcodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("extended27");
    QTest::addColumn<QString>("plu"); // "" nothing found
    QTest::addColumn<double>("quantity");

    // For an article sold by the kilogram the amount is in grams: 1500 / 1000 = 1.5.
    QTest::newRow("20: 1500 g of a kg article")
        << weightCode(QStringLiteral("20"), 123, 1500) << false << "123" << 1.5;
    // For an article sold by the piece the amount is the count itself, so 3 stays 3 and is not
    // divided.
    QTest::newRow("28: pieces of a piece article")
        << weightCode(QStringLiteral("28"), 124, 3) << false << "124" << 3.0;
    // The unit spelled in Cyrillic has to be treated like "kg": 250 / 1000 = 0.25. Without that
    // the amount would count as 250 pieces.
    QTest::newRow("20: Cyrillic kg unit")
        << weightCode(QStringLiteral("20"), 11, 250) << false << "11" << 0.25;
    // The code is 27 00123 01000 7. Without the extended setting, reading starts at the sixth
    // digit and gives 23, not 123.
    QTest::newRow("27 short: number from the sixth digit")
        << weightCode(QStringLiteral("27"), 123, 1000) << false << "23" << 1.0;
    // The same code as in the row above. With the extended setting all five digits count, 00123,
    // so a different article is found.
    QTest::newRow("27 extended") << weightCode(QStringLiteral("27"), 123, 1000) << true << "123" << 1.0;
    // Number and amount equal those of the first row, so the prefix alone decides that nothing is
    // found.
    QTest::newRow("21 is no weight barcode")
        << weightCode(QStringLiteral("21"), 123, 1500) << false << "" << 0.0;
}

void TestUiInputBill::weightBarcodes()
{
    QFETCH(QString, code);
    QFETCH(bool, extended27);
    QFETCH(QString, plu);
    QFETCH(double, quantity);

    SalesFixture f;
    // These two articles fix the units that the 123 and 124 rows depend on. Articles 11 and 23 are
    // expected to be in the simulator's shop already.
    SalesFixture::addArticle(123, QStringLiteral("Сир гауда"), 1200, QStringLiteral("kg"));
    SalesFixture::addArticle(124, QStringLiteral("Крофна"), 80, QStringLiteral("kom"));
    f.ds().setExtendedBarcode27(extended27);
    auto* bill = f.show(new InputBill);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(code);
    press(Qt::Key_Return);
    if (plu.isEmpty()) {
        QTRY_COMPARE(f.toast(), QStringLiteral("articleNotExist"));
        QVERIFY(f.lines().isEmpty());
        // The refused code stays in the field with all of it selected, so the next scan or typed
        // digit replaces it instead of being appended.
        QCOMPARE(codeEdit(bill)->selectedText(), code);
        return;
    }
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).plu, plu);
    QCOMPARE(f.lines().at(0).quantity, quantity);
    // The barcode carries a quantity and no price, so the line must have the article's own price.
    QCOMPARE(f.lines().at(0).unitPrice, SalesFixture::article(plu.toLongLong()).price);
}

void TestUiInputBill::unknownCodes_data()
{
    QTest::addColumn<QString>("code");
    // Tells whether the code is expected to reach the server's article search, or to be refused
    // without a request.
    QTest::addColumn<bool>("searched");
    QTest::newRow("a number nobody has") << "99999" << true;
    QTest::newRow("a scanned code that is no number") << "ABC-1" << false;
}

void TestUiInputBill::unknownCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, searched);
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    // Requests made while the screen opened must not count as searches for this code.
    f.sim().clearJournal();
    bill->setCode(code); // as the camera scanner hands it over
    QTRY_COMPARE(f.toast(), QStringLiteral("articleNotExist"));
    // Checks both directions: 99999 must leave a search request in the journal, and ABC-1 must
    // leave none.
    QCOMPARE(f.requests(QStringLiteral("articles/search")).isEmpty(), !searched);
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!bill->entry()->article());
    QCOMPARE(bill->entry()->code()->text(), code); // left for the cashier to correct

    f.dismissToast();
    // An empty code is told apart from an unknown one and gets its own message.
    bill->setCode(QString());
    QTRY_COMPARE(f.toast(), QStringLiteral("errorBarcode"));
}

void TestUiInputBill::priceLockHolds()
{
    SalesFixture f;
    // The last argument locks the price.
    SalesFixture::addArticle(
        300, QStringLiteral("Цигарете"), 450, QStringLiteral("kom"), QStringLiteral("8600000003001"), true);
    auto* bill = f.show(new InputBill);

    // By number: the price field is filled and read-only, and Enter skips it.
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("300"));
    press(Qt::Key_Return);
    QTRY_VERIFY(quantityEdit(bill)->hasFocus());
    // The lock disables the edit, and Qt gives no focus to a disabled widget. Up from the quantity
    // must therefore also pass over the price and land in the code field.
    QVERIFY(!priceEdit(bill)->isEnabled());
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("450,00"));
    press(Qt::Key_Up);
    QVERIFY(codeEdit(bill)->hasFocus());
    // Drops the loaded article so that the price field can be typed into again. While it is
    // disabled, setFocus() would not move there and the next digits would land in another field.
    bill->cancelButton()->click();

    // A price typed before the barcode: refused, the form emptied, nothing on the bill.
    priceEdit(bill)->setFocus();
    // With two fixed decimals this is 1,00, which differs from the article's 450,00.
    type(QStringLiteral("100"));
    codeEdit(bill)->setFocus();
    type(QStringLiteral("8600000003001"));
    press(Qt::Key_Return);
    QTRY_COMPARE(f.toast(), QStringLiteral("priceLockedError"));
    QVERIFY(f.lines().isEmpty());
    QCOMPARE(bill->entry()->price()->text(), QString());
    QCOMPARE(bill->entry()->code()->text(), QString());

    // The same for a weight barcode.
    f.dismissToast();
    SalesFixture::addArticle(301, QStringLiteral("Дуван на мери"), 9000, QStringLiteral("kg"), std::nullopt, true);
    priceEdit(bill)->setFocus();
    type(QStringLiteral("100"));
    codeEdit(bill)->setFocus();
    type(weightCode(QStringLiteral("20"), 301, 50));
    press(Qt::Key_Return);
    // The expected text equals the previous message, so the earlier toast had to be dismissed;
    // left showing, it would satisfy this check.
    QTRY_COMPARE(f.toast(), QStringLiteral("priceLockedError"));
    QVERIFY(f.lines().isEmpty());

    // Without a typed price the locked article goes on at its price.
    f.dismissToast();
    // No focus is set here, so this step also relies on the refusal leaving the focus in the code
    // field.
    type(QStringLiteral("8600000003001"));
    press(Qt::Key_Return);
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).unitPrice, 450.0);
}

void TestUiInputBill::submissionChecks()
{
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    // Confirm with nothing typed and nothing loaded: nothing happens.
    bill->confirmButton()->click();
    QTest::qWait(50);
    QCOMPARE(f.toast(), QString());

    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("5"));
    press(Qt::Key_Return);
    QTRY_VERIFY(priceEdit(bill)->hasFocus());
    // Quantity emptied: Enter gives "errorAmount" and the quantity field.
    quantityEdit(bill)->setFocus();
    // A single Delete is expected to empty the whole quantity, not to remove one character.
    press(Qt::Key_Delete);
    QCOMPARE(bill->entry()->quantity()->text(), QString());
    press(Qt::Key_Return);
    QTRY_COMPARE(f.toast(), QStringLiteral("errorAmount"));
    QVERIFY(f.lines().isEmpty());
    f.dismissToast();

    // The code erased by its clear mark, the article still loaded: the checks say what is missing.
    bill->entry()->quantity()->setText(QStringLiteral("2,000"));
    // Clearing the code field keeps the article loaded, unlike Cancel. With a valid quantity set
    // just before, the missing code is what the check has to report, whereas a wholly empty form
    // was passed over in silence.
    bill->codeInput()->clear();
    QVERIFY(bill->entry()->article());
    bill->confirmButton()->click();
    QTRY_COMPARE(f.toast(), QStringLiteral("requiredArticle"));
    QVERIFY(f.lines().isEmpty());
}

void TestUiInputBill::keypadEditsTheFocusedField()
{
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    NumericKeyboard* keys = bill->keypad();
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    keys->digitKey(1)->press();
    keys->digitKey(2)->press();
    QCOMPARE(bill->entry()->code()->text(), QStringLiteral("12"));

    priceEdit(bill)->setFocus();
    // The on-screen keys write to the active field, which follows the keyboard focus.
    QCOMPARE(bill->activeField(), BillField::price);
    for (int digit : { 1, 2, 3, 4 })
        keys->digitKey(digit)->press();
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("12,34"));
    // A further digit shifts the others left across the comma, 12,34 to 123,45. The left key
    // undoes exactly that by dropping the last digit.
    keys->digitKey(5)->press();
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("123,45"));
    keys->leftKey()->press();
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("12,34"));
    // A price text of 14 characters takes no further digit.
    bill->entry()->price()->setText(QStringLiteral("123.456.789,01"));
    keys->digitKey(2)->press();
    QCOMPARE(bill->entry()->price()->text(), QStringLiteral("123.456.789,01"));

    quantityEdit(bill)->setFocus();
    QCOMPARE(bill->activeField(), BillField::quantity);
    // Three decimals: 2, 5, 0 fill the places after the comma and give a quarter, not 250.
    for (int digit : { 2, 5, 0 })
        keys->digitKey(digit)->press();
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("0,250"));
    keys->leftKey()->longPress();
    QCOMPARE(bill->entry()->quantity()->text(), QString());
    // The quantity stops at 15 characters.
    bill->entry()->quantity()->setText(QStringLiteral("123.456.789,012")); // 15
    keys->digitKey(3)->press();
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("123.456.789,012"));
}

void TestUiInputBill::arrowsAndEscapeMoveBetweenFields()
{
    SalesFixture f;
    auto* bill = f.show(new InputBill);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    // Each step starts where the one before ended, so the order matters. Down wraps from quantity
    // to code and Up wraps from code to quantity, while Escape goes back one field at a time.
    const struct {
        int key;
        QLineEdit* (*to)(InputBill*);
    } steps[] = {
        { Qt::Key_Down, priceEdit },
        { Qt::Key_Down, quantityEdit },
        { Qt::Key_Down, codeEdit },
        { Qt::Key_Up, quantityEdit },
        { Qt::Key_Escape, priceEdit },
        { Qt::Key_Escape, codeEdit },
    };
    for (const auto& step : steps) {
        press(step.key);
        QVERIFY(step.to(bill)->hasFocus());
    }
    // Numpad plus and minus step the quantity; Escape in the code field empties the form.
    quantityEdit(bill)->setFocus();
    press(Qt::Key_Plus, Qt::KeypadModifier);
    press(Qt::Key_Plus, Qt::KeypadModifier);
    // An empty quantity counts as zero and each plus adds one, so two presses give 2,000.
    QTRY_COMPARE(bill->entry()->quantity()->text(), QStringLiteral("2,000"));
    codeEdit(bill)->setFocus();
    type(QStringLiteral("77"));
    press(Qt::Key_Escape);
    QCOMPARE(bill->entry()->code()->text(), QString());
    QCOMPARE(bill->entry()->quantity()->text(), QString());
}

void TestUiInputBill::drawerAndScale()
{
    SalesFixture f;
    // Preferences are set before the widget is created, so it opens with the drawer button and the
    // scale in use.
    f.prefs().set(pref::openDrawer, true);
    f.prefs().set(pref::prefScaleEnabled, true);
    auto* bill = f.show(new InputBill);
    QVERIFY(bill->drawerButton()->isVisible());
    f.sim().failNext(QStringLiteral("device/drawer/open"), 500, Json { { "message", "no drawer" } });
    bill->drawerButton()->click();
    QTRY_COMPARE(f.toast(), QStringLiteral("openDrawerError"));

    // failNext also serves for a good answer: with status 200 it hands the given weight to the
    // next scale request. Page Down asks for that reading.
    f.sim().failNext(QStringLiteral("scale"), 200, Json { { "weight", 1.234 } });
    quantityEdit(bill)->setFocus();
    press(Qt::Key_PageDown);
    QTRY_COMPARE(bill->entry()->quantity()->text(), QStringLiteral("1,234"));
    // A failed reading changes nothing.
    f.sim().failNext(QStringLiteral("scale"), 500, Json { { "message", "no scale" } });
    press(Qt::Key_PageDown);
    QTest::qWait(100);
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("1,234"));
}

void TestUiInputBill::wholeQuantities()
{
    SalesFixture f;
    // Without decimals the quantity starts as 1 and a keypad digit is appended to it, so 2 makes
    // 12 rather than moving digits across a comma.
    f.prefs().set(pref::disableQuantityDecimals, true);
    auto* bill = f.show(new InputBill);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    QTRY_COMPARE(bill->entry()->quantity()->text(), QStringLiteral("1"));
    quantityEdit(bill)->setFocus();
    bill->keypad()->digitKey(2)->press();
    QCOMPARE(bill->entry()->quantity()->text(), QStringLiteral("12"));
    press(Qt::Key_Return);
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).quantity, 12.0);
}

void TestUiInputBill::hospitalityPlaces_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("button");
    QTest::newRow("phone: the label only") << 450 << false;
    QTest::newRow("tablet: label and positions button") << 900 << true;
}

void TestUiInputBill::hospitalityPlaces()
{
    QFETCH(int, width);
    QFETCH(bool, button);
    SalesFixture f;
    f.prefs().set(pref::openAccounts, true);
    auto* bill = f.show(new InputBill, width);
    QWidget* label = bill->findChild<QWidget*>(QStringLiteral("panel_HorecaLabel"));
    QWidget* positions = bill->findChild<QWidget*>(QStringLiteral("panel_HorecaButton"));
    // findChild returns null when no child has the name. Both widgets must exist at either width;
    // the layout changes just the visibility of the button.
    QVERIFY(label && positions);
    QVERIFY(label->isVisible());
    QTRY_COMPARE(positions->isVisible(), button);
}

void TestUiInputBill::keypadSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("horeca");
    QTest::addColumn<double>("keyWidth");
    QTest::addColumn<double>("keyHeight");
    QTest::addColumn<double>("actionWidth");
    QTest::addColumn<double>("actionHeight");

    // The expected widths fit three keys and two action buttons in a row: (400 - 49) / 3 = 117 and
    // (400 - 44) / 2 = 178. The 700 wide row agrees with 217 and 328.
    QTest::newRow("standard keys") << 400.0 << 720.0 << false << false << 117.0 << 42.0 << 178.0 << 42.0;
    QTest::newRow("big keys") << 400.0 << 720.0 << true << false << 117.0 << 78.0 << 178.0 << 50.0;
    // The row with the horeca flag: each action button is 32 narrower than without it, 146 against
    // 178, and the digit keys keep their width. The lower panel brings big keys down from 78 to
    // 60.
    QTest::newRow("big keys, short panel")
        << 400.0 << 520.0 << true << true << 117.0 << 60.0 << 146.0 << 50.0;
    QTest::newRow("big keys, capped at 80")
        << 700.0 << 1200.0 << true << false << 217.0 << 80.0 << 328.0 << 50.0;
}

void TestUiInputBill::keypadSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, big);
    QFETCH(bool, horeca);
    const auto size = sales_geometry::keypadSize(width, height, big, horeca);
    // QTEST compares with the column of that name in the current row; for doubles the comparison
    // is fuzzy, not exact.
    QTEST(size.keyWidth, "keyWidth");
    QTEST(size.keyHeight, "keyHeight");
    QTEST(size.actionWidth, "actionWidth");
    QTEST(size.actionHeight, "actionHeight");
}

void TestUiInputBill::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("1400") << 1400;
}

void TestUiInputBill::screenshots()
{
    QFETCH(int, width);
    SalesFixture f;
    auto* bill = f.show(new InputBill, width, 720);
    QTRY_VERIFY(codeEdit(bill)->hasFocus());
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    QTRY_VERIFY(priceEdit(bill)->hasFocus());
    // The keys fit the panel and the action buttons show their whole text.
    const QRect keys = bill->keypad()->geometry();
    QVERIFY2(keys.right() <= bill->width(), qPrintable(QString::number(keys.right())));
    // Measured after the look-up, when the button shows addToBill, which has more letters than
    // confirm. The text has to be narrower than the button in the button's own font.
    QVERIFY(bill->confirmButton()->fontMetrics().horizontalAdvance(bill->confirmButton()->text())
        < bill->confirmButton()->width());
    // The width is part of the name, so the three rows do not overwrite each other's picture.
    SalesFixture::screenshot(f.host(), QStringLiteral("input_bill_") + QString::number(width));
}

// Supplies main() with a QApplication and runs the slots. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiInputBill)
#include "test_ui_input_bill.moc"
