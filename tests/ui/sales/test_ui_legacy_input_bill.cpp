#include "sales_fixture.h"
#include "screens/sales/buffer_line.h"
#include "screens/sales/input_bill.h"
#include "screens/sales/legacy_input_bill.h"
#include "screens/sales/legacy_value_box.h"
#include "utils/bill_utils.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Presses the on-screen keys named: digits, "X", "price", "%", ",", "PLU".
void tap(LegacyInputBill* keypad, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (key == QLatin1String("X"))
            keypad->quantityKey()->press();
        else if (key == QLatin1String("price"))
            keypad->priceKey()->press();
        else if (key == QLatin1String("%"))
            keypad->discountKey()->press();
        else if (key == QLatin1String(","))
            keypad->keypad()->leftKey()->press();
        else if (key == QLatin1String("PLU"))
            keypad->keypad()->rightKey()->press();
        else
            keypad->keypad()->digitKey(key.toInt())->press();
    }
}

QStringList keys(const char* sequence)
{
    return QString::fromLatin1(sequence).split(QLatin1Char(' '));
}

} // namespace

// The cash-register keypad face against the simulator's shop: the buffer, the pending values, the
// echo, the discount right, the price lock and the physical keys.
class TestUiLegacyInputBill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quantityPriceAndPluAddTheLine();
    void discountNeedsTheRight();
    void priceLockRefusesTheEntry();
    void unknownCodeLeavesNoEcho();
    void refusedLineLeavesNoEcho();
    void otherPathsEchoTheFirstLineAfterTheStockCheck();
    void commaRules();
    void physicalKeys();
    void echoGoesWhenTheBillIsEmpty();
    void scaleGivesThePendingQuantity();
    void keepsTheKeyboardUnlessTheSearchHasIt();
    void hospitalityPlaces();
    void screenshots_data();
    void screenshots();

private:
    static LegacyInputBill* openKeypad(SalesFixture& f, int width = 420, int height = 760)
    {
        f.prefs().setString(QStringLiteral("billInputType"), QStringLiteral("legacy"));
        auto* bill = f.show(new InputBill, width, height);
        if (bill->isStandardInput() || !bill->legacyInput())
            qFatal("the keypad face did not show");
        return bill->legacyInput();
    }
};

void TestUiLegacyInputBill::quantityPriceAndPluAddTheLine()
{
    SalesFixture f;
    SalesFixture::login();
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("2 X 1 5 0 price"));
    QCOMPARE(f.ds().legacyInputData.quantity, 2.0);
    QCOMPARE(f.ds().legacyInputData.price, 150.0);
    QCOMPARE(keypad->valueBox()->lines(), QStringList({ "quantity: 2,000", "price: 150,00" }));
    tap(keypad, keys("1 2"));
    QCOMPARE(keypad->buffer(), QStringLiteral("12"));
    tap(keypad, keys("PLU"));

    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).plu, QStringLiteral("12"));
    QCOMPARE(f.lines().at(0).quantity, 2.0);
    QCOMPARE(f.lines().at(0).unitPrice, 150.0);
    QTRY_VERIFY(f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->buffer(), QString());
    QVERIFY(!f.ds().legacyInputData.quantity && !f.ds().legacyInputData.price);
    QTRY_COMPARE(keypad->valueBox()->heading(), QStringLiteral("addedToInvoice: "));
    QCOMPARE(keypad->valueBox()->article(), QStringLiteral("Кајмак / кг"));
    QCOMPARE(keypad->valueBox()->lines(), QStringList({ "quantity: 2,000", "price: 150,00" }));

    // A digit hides the echo again.
    tap(keypad, keys("5"));
    QVERIFY(!f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->valueBox()->heading(), QString());
}

void TestUiLegacyInputBill::discountNeedsTheRight()
{
    SalesFixture f;
    SalesFixture::login(false);
    f.prefs().set(pref::discountOnItemAllowed, true);
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("1 0 % 1 2 PLU"));
    QTRY_COMPARE(f.toast(), QStringLiteral("discountChangeNotAllowed"));
    QCOMPARE(keypad->buffer(), QStringLiteral("12"));
    QVERIFY(!f.ds().legacyInputData.discount);
    QVERIFY(f.lines().isEmpty());

    // A second PLU adds the article without a discount.
    tap(keypad, keys("PLU"));
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).discount, 0.0);

    // A pending price alone asks for no right; with the right a discount goes through.
    f.dismissToast();
    tap(keypad, keys("9 9 price 1 3 PLU"));
    QTRY_COMPARE(f.lines().size(), 2);
    QCOMPARE(f.toast(), QString());
    SalesFixture::login(true);
    tap(keypad, keys("1 0 % 1 3 PLU"));
    QTRY_COMPARE(f.lines().size(), 3);
    QCOMPARE(f.lines().at(2).discount, 10.0);
    QTRY_COMPARE(keypad->valueBox()->lines().last(), QStringLiteral("itemDiscount: 10,00"));
}

void TestUiLegacyInputBill::priceLockRefusesTheEntry()
{
    SalesFixture f;
    SalesFixture::login();
    SalesFixture::addArticle(
        300, QStringLiteral("Цигарете"), 450, QStringLiteral("kom"), QStringLiteral("8600000003001"), true);
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("5 0 price 3 0 0 PLU"));
    QTRY_COMPARE(f.toast(), QStringLiteral("priceLockedError"));
    QTRY_COMPARE(keypad->buffer(), QString());
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.ds().legacyInputData.showOld);
    QVERIFY(!f.ds().legacyInputData.price);

    // The article's own price is no change of price.
    f.dismissToast();
    tap(keypad, keys("4 5 0 price 3 0 0 PLU"));
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).unitPrice, 450.0);
}

void TestUiLegacyInputBill::unknownCodeLeavesNoEcho()
{
    SalesFixture f;
    SalesFixture::login();
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("3 X 9 9 9 9 PLU"));
    QTRY_COMPARE(f.toast(), QStringLiteral("articleNotExist"));
    QTRY_COMPARE(keypad->buffer(), QString());
    QVERIFY(!f.ds().legacyInputData.quantity); // cleaned whatever the answer
    QVERIFY(!f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->valueBox()->heading(), QString());
    QVERIFY(keypad->valueBox()->lines().isEmpty());

    // A price given to a code that found nothing is gone with it: the next barcode sells at its price.
    f.dismissToast();
    tap(keypad, keys("1 5 0 price 9 9 9 9 PLU"));
    QTRY_COMPARE(f.toast(), QStringLiteral("articleNotExist"));
    QTRY_COMPARE(keypad->buffer(), QString());
    const Article milk = SalesFixture::article(8);
    for (const QChar digit : *milk.gtin)
        tap(keypad, { QString(digit) });
    tap(keypad, keys("PLU"));
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).unitPrice, milk.price);
}

// Found, but the state service refused the line (too little stock): the echo tells of no line.
void TestUiLegacyInputBill::refusedLineLeavesNoEcho()
{
    SalesFixture f;
    SalesFixture::login();
    f.prefs().set(pref::inventoryCheck, true);
    SalesFixture::addArticle(400, QStringLiteral("Поклон паковање"), 150, QStringLiteral("kom"));
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("1 0 1 X 4 0 0 PLU"));
    QTRY_COMPARE(f.notifier().toasts.size(), 1);
    QVERIFY(f.notifier().toasts.at(0).message.startsWith(QStringLiteral("inventoryError")));
    QTRY_COMPARE(keypad->buffer(), QString());
    QVERIFY(f.lines().isEmpty());
    QVERIFY(!f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->valueBox()->heading(), QString());

    // Within the stock it goes on, with its echo.
    tap(keypad, keys("4 X 4 0 0 PLU"));
    QTRY_COMPARE(f.lines().size(), 1);
    QTRY_COMPARE(keypad->valueBox()->heading(), QStringLiteral("addedToInvoice: "));
}

// A tile or the article list adds through the shared operation: with the stock check the line
// lands later, and the echo must come with it, on an empty bill too.
void TestUiLegacyInputBill::otherPathsEchoTheFirstLineAfterTheStockCheck()
{
    SalesFixture f;
    SalesFixture::login();
    f.prefs().set(pref::inventoryCheck, true);
    const Article gift = SalesFixture::addArticle(401, QStringLiteral("Поклон кеса"), 150, QStringLiteral("kom"));
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("2 X"));
    bill_utils::addArticle(gift, std::nullopt, f.ds(), gift.price, *f.ds().legacyInputData.quantity);
    QVERIFY(!f.ds().legacyInputData.quantity); // used up at once
    QTRY_COMPARE(f.lines().size(), 1);
    QTRY_COMPARE(keypad->valueBox()->heading(), QStringLiteral("addedToInvoice: "));
    QCOMPARE(keypad->valueBox()->article(), QStringLiteral("Поклон кеса / kom"));
    QCOMPARE(keypad->valueBox()->lines(), QStringList({ "quantity: 2,000", "price: 150,00" }));
    f.ds().notifyListeners(); // a later redraw keeps it
    QVERIFY(f.ds().legacyInputData.showOld);

    // Beyond the stock the line is refused: no echo of it.
    tap(keypad, keys("5"));
    bill_utils::addArticle(gift, std::nullopt, f.ds(), gift.price, 500);
    QTRY_VERIFY(!f.notifier().toasts.isEmpty());
    QTest::qWait(50);
    QCOMPARE(f.lines().size(), 1);
    QVERIFY(!f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->valueBox()->heading(), QString());
}

void TestUiLegacyInputBill::commaRules()
{
    SalesFixture f;
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys(", 5"));
    QCOMPARE(keypad->buffer(), QStringLiteral("0,5"));
    tap(keypad, keys(","));
    QCOMPARE(keypad->buffer(), QStringLiteral("0,5"));
    tap(keypad, keys("PLU"));
    QTRY_COMPARE(f.toast(), QStringLiteral("articleNotExist"));
    QCOMPARE(keypad->buffer(), QStringLiteral("0,5")); // kept for the cashier to turn into a value
    tap(keypad, keys("X"));
    QCOMPARE(f.ds().legacyInputData.quantity, 0.5);
    // X, price and % with nothing typed do nothing.
    tap(keypad, keys("price %"));
    QVERIFY(!f.ds().legacyInputData.price && !f.ds().legacyInputData.discount);
    keypad->backspaceKey()->press();
    tap(keypad, keys("4 2"));
    keypad->backspaceKey()->press();
    QCOMPARE(keypad->buffer(), QStringLiteral("4"));
    keypad->backspaceKey()->longPress();
    QCOMPARE(keypad->buffer(), QString());
}

void TestUiLegacyInputBill::physicalKeys()
{
    SalesFixture f;
    SalesFixture::login();
    LegacyInputBill* keypad = openKeypad(f);
    QTRY_VERIFY(keypad->hasFocus());
    QTest::keyClicks(keypad, QStringLiteral("3"));
    QTest::keyClick(keypad, Qt::Key_Asterisk, Qt::KeypadModifier);
    QCOMPARE(f.ds().legacyInputData.quantity, 3.0);
    QTest::keyClick(keypad, Qt::Key_9, Qt::KeypadModifier);
    QTest::keyClick(keypad, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(keypad, QStringLiteral("5"));
    QCOMPARE(keypad->buffer(), QStringLiteral("9,5"));
    QTest::keyClick(keypad, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(f.ds().legacyInputData.price, 9.5);
    QTest::keyClicks(keypad, QStringLiteral("17"));
    QTest::keyClick(keypad, Qt::Key_Backspace);
    QTest::keyClicks(keypad, QStringLiteral("5"));
    QTest::keyClick(keypad, Qt::Key_PageDown); // no scale: nothing
    QCOMPARE(f.ds().legacyInputData.quantity, 3.0);
    QTest::keyClick(keypad, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(f.lines().size(), 1);
    QCOMPARE(f.lines().at(0).plu, QStringLiteral("15"));
    QCOMPARE(f.lines().at(0).quantity, 3.0);
    QCOMPARE(f.lines().at(0).unitPrice, 9.5);

    // Letter keys of the till: X quantity, C price, P discount.
    QTest::keyClicks(keypad, QStringLiteral("2x"));
    QTest::keyClicks(keypad, QStringLiteral("7c"));
    QCOMPARE(f.ds().legacyInputData.quantity, 2.0);
    QCOMPARE(f.ds().legacyInputData.price, 7.0);
}

void TestUiLegacyInputBill::echoGoesWhenTheBillIsEmpty()
{
    SalesFixture f;
    SalesFixture::login();
    LegacyInputBill* keypad = openKeypad(f);
    tap(keypad, keys("1 PLU"));
    QTRY_COMPARE(keypad->valueBox()->heading(), QStringLiteral("addedToInvoice: "));
    f.ds().clearInvoice(); // printed or cleared
    QTRY_VERIFY(!f.ds().legacyInputData.showOld);
    QCOMPARE(keypad->valueBox()->heading(), QString());

    // The close mark drops the pending values.
    tap(keypad, keys("2 X 3 price"));
    keypad->valueBox()->closeButton()->click();
    QVERIFY(!f.ds().legacyInputData.quantity && !f.ds().legacyInputData.price);
    QVERIFY(keypad->valueBox()->lines().isEmpty());
}

void TestUiLegacyInputBill::scaleGivesThePendingQuantity()
{
    SalesFixture f;
    f.prefs().set(pref::prefScaleEnabled, true);
    LegacyInputBill* keypad = openKeypad(f);
    QTRY_VERIFY(keypad->hasFocus());
    f.sim().failNext(QStringLiteral("scale"), 200, Json { { "weight", 0.75 } });
    QTest::keyClick(keypad, Qt::Key_PageDown);
    QTRY_COMPARE(f.ds().legacyInputData.quantity, 0.75);
    QTRY_COMPARE(keypad->valueBox()->lines(), QStringList({ "quantity: 0,750" }));
    f.sim().failNext(QStringLiteral("scale"), 500, Json { { "message", "no scale" } });
    QTest::keyClick(keypad, Qt::Key_PageDown);
    QTest::qWait(100);
    QCOMPARE(f.ds().legacyInputData.quantity, 0.75);
}

void TestUiLegacyInputBill::keepsTheKeyboardUnlessTheSearchHasIt()
{
    SalesFixture f;
    LegacyInputBill* keypad = openKeypad(f);
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("articleSearch"));
    f.host()->layout()->addWidget(search);
    search->show();
    QTRY_VERIFY(keypad->hasFocus());
    QVERIFY(keypad->bufferLine()->isActive());

    // Another field takes the keyboard: the keypad takes it back.
    search->setFocus();
    QTRY_VERIFY(keypad->hasFocus());

    // The article search holds it while it says so.
    f.ds().setLegacyInputFocus(false);
    search->setFocus();
    QTest::qWait(30);
    QVERIFY(search->hasFocus());
    QTRY_VERIFY(!keypad->bufferLine()->isActive());
    f.ds().setLegacyInputFocus(true);
    QTRY_VERIFY(keypad->hasFocus());

    // A tap on the typing line brings the keyboard back.
    f.ds().legacyInputFocus = false;
    search->setFocus();
    QTest::mouseClick(keypad->bufferLine(), Qt::LeftButton);
    QVERIFY(keypad->hasFocus());
    QVERIFY(f.ds().legacyInputFocus);
}

// The positions button joins the function keys on a medium layout; the wide layout shows it with
// the name at the top right instead of the position's label.
void TestUiLegacyInputBill::hospitalityPlaces()
{
    SalesFixture f;
    f.prefs().set(pref::openAccounts, true);
    LegacyInputBill* keypad = openKeypad(f, 900);
    const QList<QWidget*> buttons = keypad->findChildren<QWidget*>(QStringLiteral("panel_HorecaButton"));
    QCOMPARE(buttons.size(), 2);
    QWidget* label = keypad->findChild<QWidget*>(QStringLiteral("panel_HorecaLabel"));
    auto visibleButtons = [&] {
        return std::count_if(buttons.cbegin(), buttons.cend(), [](QWidget* b) { return b->isVisible(); });
    };
    QTRY_COMPARE(visibleButtons(), 1);
    QVERIFY(label->isVisible());
    // Five keys share three digit keys' width.
    QCOMPARE(keypad->quantityKey()->width(), qRound(3.0 * keypad->keypad()->digitKey(1)->width() / 5));

    AdaptiveLayoutRoute::instance().setIsLarge(true);
    f.ds().notifyListeners();
    keypad->setKeySize(80, 42);
    QTRY_VERIFY(!label->isVisible());
    QCOMPARE(visibleButtons(), 1); // the named one, top right
    QCOMPARE(keypad->quantityKey()->width(), 60);
}

void TestUiLegacyInputBill::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("1400") << 1400;
}

void TestUiLegacyInputBill::screenshots()
{
    QFETCH(int, width);
    SalesFixture f;
    SalesFixture::login();
    LegacyInputBill* keypad = openKeypad(f, width, 760);
    tap(keypad, keys("2 X 1 2 PLU"));
    QTRY_VERIFY(f.ds().legacyInputData.showOld);
    tap(keypad, keys("1 5 0 0"));
    f.ds().legacyInputData.showOld = true;
    f.ds().notifyListeners();
    QTest::qWait(20);
    QVERIFY(keypad->valueBox()->width() <= keypad->width());
    SalesFixture::screenshot(f.host(), QStringLiteral("legacy_input_bill_") + QString::number(width));
}

QTEST_MAIN(TestUiLegacyInputBill)
#include "test_ui_legacy_input_bill.moc"
