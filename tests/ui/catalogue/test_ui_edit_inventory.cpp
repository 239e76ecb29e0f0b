// The inventory edit against the in-process simulator: the order of the look-up, the three modes
// with what a save sends and logs, the limits, and what a code it cannot use does.

#include "catalogue_fixture.h"
#include "support/held_key.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/text_controller.h"
#include "utils/toast_presenter.h"
#include "utils/ws_utils.h"
#include "widgets/articles/edit_inventory.h"
#include "widgets/articles/inventory_rules.h"
#include "widgets/home/main_input.h"
#include "widgets/home/quantity_item.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/toast_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using Mode = inventory_rules::Mode;
using Lookup = EditInventory::Lookup;

namespace {

// Gives the message of the toast now on show. With no presenter or no current bar it gives an
// empty string, so comparing with an empty string checks that no toast is up.
QString inventoryToast(CatalogueFixture& f)
{
    ToastPresenter* presenter = ToastPresenter::find(f.navigator());
    return presenter && presenter->currentBar() ? presenter->currentBar()->message() : QString();
}

// Stores an article through PosMwUtils::addArticle and waits for the answer. Tests build the
// request path of a save from the uuid of the returned article. The optional arguments allow
// articles without a barcode, a unit or a stock, which the look-up and the quantity rules treat
// differently.
Article storeArticle(CatalogueFixture& f, qint64 number, std::optional<QString> gtin,
    std::optional<QString> uom, std::optional<double> qty, double price = 100)
{
    Article a;
    a.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.articleId = number;
    a.name = QStringLiteral("Залиха %1").arg(number);
    a.price = price;
    a.taxGroups = { QStringLiteral("Ђ") };
    a.gtin = gtin;
    a.uom = uom;
    a.qty = qty;
    return f.await(PosMwUtils::addArticle(a));
}

// Pushes a new screen on the fixture's navigator and hands back a plain pointer for driving it.
// After a pop the pointer must not be used again; closedWhileSaving keeps to that.
EditInventory* open(CatalogueFixture& f, Mode mode)
{
    auto* screen = new EditInventory(mode);
    f.navigator()->push(screen);
    return screen;
}

// Sets the code as a whole and awaits the look-up directly, without key events. Tests about the
// Return key or the focus therefore type into the line edit instead.
Lookup lookUp(CatalogueFixture& f, EditInventory* screen, const QString& code)
{
    screen->code()->setText(code);
    return f.await(screen->lookUp());
}

} // namespace

// Each test that needs a screen builds its own CatalogueFixture, so stock, toasts, alerts and the
// request journal do not carry over from one data row to the next. The WsUtils singleton outlives
// a fixture, so the tests that connect it reset it themselves.
class TestUiEditInventory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void lookupOrder_data();
    void lookupOrder();
    void failedSearchIsReported();
    void modes_data();
    void modes();
    void limits_data();
    void limits();
    void quantityTypedBeforeTheArticleCounts();
    void keypadEditsTheFocusedInput();
    void enterInTheCode();
    void returnPressedOnTheCodeEndsThere_data();
    void returnPressedOnTheCodeEndsThere();
    void closedWhileSaving();
};

void TestUiEditInventory::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("number");
    // The dot groups thousands, the comma starts the decimals and the outer blanks are dropped,
    // which leaves 1234.5.
    QTest::newRow("quantity format") << QStringLiteral(" 1.234,500 ") << std::optional<double>(1234.5);
    // This is the typographic minus U+2212, not the ASCII hyphen, and it has to read as a sign
    // too.
    QTest::newRow("minus sign") << QStringLiteral("\u22123,000") << std::optional<double>(-3);
    // Unreadable text gives no value rather than 0, so a caller can tell a missing number from a
    // typed zero.
    QTest::newRow("empty") << QString() << std::optional<double>();
    QTest::newRow("letters") << QStringLiteral("12a") << std::optional<double>();
    // Qt's own conversion accepts "inf" as a double, so readNumber has to turn it down separately.
    QTest::newRow("not finite") << QStringLiteral("inf") << std::optional<double>();
}

// Only the first comparison depends on the data row; the fixed checks after it run again with each
// row.
void TestUiEditInventory::rules()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, number);
    QCOMPARE(inventory_rules::readNumber(text), number);
    // The kilogram factor: "kg" in any case, blanks around it ignored; anything else counts pieces.
    QCOMPARE(inventory_rules::scaleFactor(QStringLiteral(" Kg ")), 0.001);
    QCOMPARE(inventory_rules::scaleFactor(QStringLiteral("kom")), 1.0);
    QCOMPARE(inventory_rules::scaleFactor(std::nullopt), 1.0);
    // Leading zeros do not count: "0042" is article 42.
    QCOMPARE(inventory_rules::articleNumber(QStringLiteral("0042")), std::optional<qint64>(42));
    // Twenty digits exceed the range of qint64 (about 9.2e18). The result must be no number, not a
    // wrapped or clipped one that could name another article.
    QCOMPARE(inventory_rules::articleNumber(QStringLiteral("99999999999999999999")), std::optional<qint64>());
    QCOMPARE(inventory_rules::articleNumber(QStringLiteral("12A")), std::optional<qint64>());
}

// The rows pin the order article number, then barcode, then scale code. A scale code is 13 digits
// read as prefix, five-digit PLU, five-digit amount and a last digit that does not enter the
// quantity. For example, 2004242007503 splits into 20, 04242, 00750 and 3: article 4242, and 750
// times the kilogram factor 0.001 is 0,750.
void TestUiEditInventory::lookupOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<qint64>("found"); // the article number found, 0 for none
    QTest::addColumn<QString>("quantity"); // the quantity text afterwards (mode "set")
    QTest::addColumn<QString>("toast");
    const QString none;
    const QString notExist = QStringLiteral("articleNotExist");
    // Article 9001 (stock 5); barcode 9001 belongs to article 9300, barcode 8601234567895 to 9200;
    // 4242 " KG ", 4343 "kom", 77 "kg"; barcode 2004343000017 to 9400.
    QTest::newRow("number") << QStringLiteral("9001") << int(Lookup::found) << qint64(9001)
                            << QStringLiteral("5,000") << none;
    QTest::newRow("number with leading zeros")
        << QStringLiteral("0009001") << int(Lookup::found) << qint64(9001) << QStringLiteral("5,000") << none;
    // Article 9200 is stored without a stock, so even the mode "set" has nothing to fill in and
    // the quantity stays empty.
    QTest::newRow("barcode") << QStringLiteral("8601234567895") << int(Lookup::found) << qint64(9200)
                             << QString() << none;
    // As a scale code this would mean one piece of article 4343 (20, 04343, 00001, 7). Article
    // 9400 has the whole code as its barcode, and that match comes first.
    QTest::newRow("barcode before scale code")
        << QStringLiteral("2004343000017") << int(Lookup::found) << qint64(9400) << QString() << none;
    QTest::newRow("scale 20, kilograms") << QStringLiteral("2004242007503") << int(Lookup::found)
                                         << qint64(4242) << QStringLiteral("0,750") << none;
    // The unit "kom" has the factor 1, so the amount 01234 stays 1234 pieces; the dot in the
    // expected text groups thousands.
    QTest::newRow("scale 28, pieces") << QStringLiteral("2804343012342") << int(Lookup::found) << qint64(4343)
                                      << QStringLiteral("1.234,000") << none;
    QTest::newRow("scale 27, short PLU") << QStringLiteral("2700077007509") << int(Lookup::found)
                                         << qint64(77) << QStringLiteral("0,750") << none;
    // The code has the form of a scale code, but no article has the number 99999. This is an
    // outcome of its own and, unlike notFound, it brings no toast.
    QTest::newRow("scale PLU of no article")
        << QStringLiteral("2099999007503") << int(Lookup::scaleUnmatched) << qint64(0) << QString() << none;
    // The digits are those of the kilogram row apart from the prefix, so the prefix alone decides
    // that this code is not split.
    QTest::newRow("prefix 21 is no scale code")
        << QStringLiteral("2104242007503") << int(Lookup::notFound) << qint64(0) << QString() << notExist;
    QTest::newRow("nothing") << QStringLiteral("123456789") << int(Lookup::notFound) << qint64(0) << QString()
                             << notExist;
    // Letters stand where the PLU would be, so the code is neither a number nor a scale code and
    // ends as an ordinary miss.
    QTest::newRow("scanned letters") << QStringLiteral("20ABC42007503") << int(Lookup::notFound) << qint64(0)
                                     << QString() << notExist;
    // With 24 digits the code does not fit an article number, yet it must end as a miss with a
    // toast and not as a failed look-up.
    QTest::newRow("over-long code") << QStringLiteral("123456789012345678901234") << int(Lookup::notFound)
                                    << qint64(0) << QString() << notExist;
    QTest::newRow("empty") << QString() << int(Lookup::empty) << qint64(0) << QString() << none;
}

void TestUiEditInventory::lookupOrder()
{
    QFETCH(QString, code);
    QFETCH(int, outcome);
    QFETCH(qint64, found);
    QFETCH(QString, quantity);
    QFETCH(QString, toast);
    CatalogueFixture f;
    storeArticle(f, 9001, std::nullopt, QStringLiteral("kom"), 5.0);
    // The barcode of this article equals the number of the one above, which is what lets the
    // "number" row show that the number wins.
    storeArticle(f, 9300, QStringLiteral("9001"), std::nullopt, 1.0);
    storeArticle(f, 9200, QStringLiteral("8601234567895"), std::nullopt, std::nullopt);
    storeArticle(f, 9400, QStringLiteral("2004343000017"), std::nullopt, std::nullopt);
    // The blanks and capitals in the unit check that the kilogram factor is also found for units
    // stored untidily.
    storeArticle(f, 4242, std::nullopt, QStringLiteral(" KG "), 2.0);
    storeArticle(f, 4343, std::nullopt, QStringLiteral("kom"), 2.0);
    storeArticle(f, 77, std::nullopt, QStringLiteral("kg"), 2.0);
    EditInventory* screen = open(f, Mode::set);

    QCOMPARE(int(lookUp(f, screen, code)), outcome);
    // Article numbers here are above zero, so 0 can stand for "nothing found" in the data column.
    QCOMPARE(screen->foundArticle() ? *screen->foundArticle()->articleId : 0, found);
    if (found) {
        QCOMPARE(screen->quantity()->text(), quantity);
        QVERIFY(screen->codeNamesFound());
        QCOMPARE(screen->codeInput()->label()->text(), screen->foundArticle()->name);
        // The button's text tells which step comes next: saving once an article is found, looking
        // up the code before that.
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("saveQuantity"));
        // The current quantity stays the stored stock even if a scale code filled in another one:
        // for 4242 the input shows 0,750 while the current quantity is 2.
        QCOMPARE(screen->currentQuantity(), screen->foundArticle()->qty.value_or(0));
    } else {
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("confirm"));
    }
    QTRY_COMPARE(inventoryToast(f), toast);
    // A code that finds nothing is reported by a toast at most; alerts are left to failed requests
    // and refused saves.
    QVERIFY(f.alertTexts().isEmpty());
}

void TestUiEditInventory::failedSearchIsReported()
{
    CatalogueFixture f;
    EditInventory* screen = open(f, Mode::add);
    // The simulator answers the next search with status 500, and the alert must show the message
    // from that answer.
    f.sim().failNext(QStringLiteral("articles/search"), 500, Json { { "message", "Search is down" } });
    QCOMPARE(lookUp(f, screen, QStringLiteral("1")), Lookup::failed);
    QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("Search is down") });
    QVERIFY(!screen->foundArticle());
    // The code stays in the input, so the search can be repeated without typing it again.
    QCOMPARE(screen->code()->text(), QStringLiteral("1"));
}

// The stock is 5 in each row: "set" replaces it with 12, "add" gives 5 + 2.5 = 7.5, and "sub"
// gives 5 - 8 = -3, as a stock may fall below zero. The logged text has a decimal point and one
// decimal, unlike the comma format on the screen.
void TestUiEditInventory::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("logged");
    QTest::newRow("set") << int(Mode::set) << QStringLiteral("12,000") << 12.0 << QStringLiteral("12.0");
    QTest::newRow("add") << int(Mode::add) << QStringLiteral("2,500") << 7.5 << QStringLiteral("7.5");
    QTest::newRow("sub below zero") << int(Mode::sub) << QStringLiteral("8,000") << -3.0
                                    << QStringLiteral("-3.0");
}

void TestUiEditInventory::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(double, result);
    QFETCH(QString, logged);
    CatalogueFixture f;
    // The reset drops a connection left by an earlier test, perhaps one that stopped at a failed
    // check, before this one connects.
    WsUtils::resetForTests();
    WsUtils::instance().connect();
    // The log entry checked below travels over the web socket, so the connection has to stand
    // before the save.
    QTRY_VERIFY(WsUtils::instance().isConnected());
    const Article stored = storeArticle(f, 9001, QStringLiteral("86099"), std::nullopt, 5.0, 250);
    EditInventory* screen = open(f, Mode(mode));
    QCOMPARE(lookUp(f, screen, QStringLiteral("9001")), Lookup::found);
    QCOMPARE(screen->price()->text(), QStringLiteral("250,00"));
    QCOMPARE(screen->currentLabel()->text(), QStringLiteral("5,000"));
    // "set" shows the stock as the quantity; the other modes leave the quantity empty.
    QCOMPARE(screen->quantity()->text(), Mode(mode) == Mode::set ? QStringLiteral("5,000") : QString());
    // Before anything is typed the result equals the stock in each mode: "set" takes the 5,000 it
    // filled in, while "add" and "sub" count the empty quantity as 0.
    QCOMPARE(screen->resultQuantity(), Mode(mode) == Mode::set ? 5.0 : 5.0);
    screen->quantity()->setText(typed);
    QCOMPARE(screen->resultQuantity(), result);
    QCOMPARE(screen->resultLabel()->text(), getDoubleInQuantityFormat(result));
    screen->price()->setText(QStringLiteral("260,50"));
    // Clearing the journal here limits the request count below to what the save sends.
    f.sim().clearJournal();

    // The spy has to exist before the click, or a step that ends quickly would go unseen.
    QSignalSpy step(screen, &EditInventory::stepFinished);
    QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
    QVERIFY(step.wait(15000));
    const auto posts = f.requests(QStringLiteral("articles/") + stored.uuid, QStringLiteral("POST"));
    QCOMPARE(posts.size(), 1);
    // The query names price and qty as the properties to change, although the body carries the
    // article's name as well.
    QCOMPARE(posts.first().query, QStringLiteral("properties=price,qty"));
    const Json body = CatalogueFixture::bodyOf(posts.first());
    QCOMPARE(body.at("qty").get<double>(), result);
    QCOMPARE(body.at("price").get<double>(), 260.5);
    QCOMPARE(body.at("name").get<std::string>(), stored.name.toStdString());
    QCOMPARE(f.storedArticle(9001).qty, std::optional<double>(result));
    QTRY_COMPARE(inventoryToast(f), QStringLiteral("articleChanged"));
    QTRY_VERIFY(f.sim().webSocketFramesReceived().join(QString()).contains(
        QStringLiteral("INVENTORY: Quantity update - Quantity for article 9001 ") + stored.name
        + QStringLiteral(" set to: ") + logged + QStringLiteral(" \"")));
    // The form is ready for the next article.
    QVERIFY(!screen->foundArticle());
    QVERIFY(screen->code()->text().isEmpty());
    QVERIFY(screen->price()->text().isEmpty());
    QVERIFY(screen->quantity()->text().isEmpty());
    // With the article gone the stock counts as 0 again, and so does the emptied quantity.
    QCOMPARE(screen->resultQuantity(), 0.0);
    WsUtils::resetForTests();
}

void TestUiEditInventory::limits_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("alert"); // empty: saved
    QTest::newRow("zero cannot be set")
        << QStringLiteral("1,00") << QStringLiteral("0,000") << QStringLiteral("errorAmount");
    QTest::newRow("empty quantity") << QStringLiteral("1,00") << QString() << QStringLiteral("errorAmount");
    // The limit itself is allowed: 10.000.000,000 is saved, and one thousandth more is refused
    // with a different message.
    QTest::newRow("ten million is saved")
        << QStringLiteral("1,00") << QStringLiteral("10.000.000,000") << QString();
    QTest::newRow("above ten million")
        << QStringLiteral("1,00") << QStringLiteral("10.000.000,001") << QStringLiteral("errorQuantity");
    QTest::newRow("no price") << QString() << QStringLiteral("1,000") << QStringLiteral("errorPrice");
}

void TestUiEditInventory::limits()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, alert);
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9001, std::nullopt, std::nullopt, 5.0);
    EditInventory* screen = open(f, Mode::set);
    QCOMPARE(lookUp(f, screen, QStringLiteral("9001")), Lookup::found);
    screen->price()->setText(price);
    screen->quantity()->setText(quantity);
    f.sim().clearJournal();
    // The article is already looked up, so findOrAdd goes on to the save instead of searching.
    f.await(screen->findOrAdd());
    const auto posts = f.requests(QStringLiteral("articles/") + stored.uuid, QStringLiteral("POST"));
    if (alert.isEmpty()) {
        QCOMPARE(posts.size(), 1);
        // The expected stock is written out because a single row is saved; another accepted row
        // needs its own expected value.
        QCOMPARE(f.storedArticle(9001).qty, std::optional<double>(1e7));
        return;
    }
    // A refused input must be stopped before any request goes out.
    QVERIFY(posts.isEmpty());
    QTRY_COMPARE(f.alertTexts(), QStringList { alert });
    // Nothing of the input is lost.
    QCOMPARE(screen->price()->text(), price);
    QCOMPARE(screen->quantity()->text(), quantity);
    QVERIFY(screen->foundArticle());
}

// Without an article the stock counts as 0, so "add" shows 0 + 2 = 2. The look-up must keep the
// typed quantity and recompute with the stock: 5 + 2 = 7.
void TestUiEditInventory::quantityTypedBeforeTheArticleCounts()
{
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9001, std::nullopt, std::nullopt, 5.0);
    EditInventory* screen = open(f, Mode::add);
    screen->quantity()->setText(QStringLiteral("2,000"));
    QCOMPARE(screen->resultQuantity(), 2.0);
    QCOMPARE(lookUp(f, screen, QStringLiteral("9001")), Lookup::found);
    // What shows is what a save stores.
    QCOMPARE(screen->resultQuantity(), 7.0);
    f.await(screen->findOrAdd());
    QCOMPARE(f.storedArticle(9001).qty, std::optional<double>(7.0));
}

void TestUiEditInventory::keypadEditsTheFocusedInput()
{
    CatalogueFixture f;
    EditInventory* screen = open(f, Mode::set);
    // Qt gives the keyboard focus only to widgets of the active window, and the keypad's target
    // follows that focus.
    f.window().activateWindow();
    NumericKeyboard* keypad = screen->keypad();
    // The code: a key empties the price and the quantity.
    screen->price()->setText(QStringLiteral("5,00"));
    screen->quantity()->setText(QStringLiteral("1,000"));
    screen->codeInput()->lineEdit()->setFocus();
    QTRY_COMPARE(screen->keypadTarget(), EditInventory::Target::code);
    keypad->digitKey(4)->press();
    keypad->digitKey(2)->press();
    QCOMPARE(screen->code()->text(), QStringLiteral("42"));
    QVERIFY(screen->price()->text().isEmpty());
    QVERIFY(screen->quantity()->text().isEmpty());
    // The price: the digits are hundredths.
    screen->priceInput()->lineEdit()->setFocus();
    QTRY_COMPARE(screen->keypadTarget(), EditInventory::Target::price);
    // The price starts empty because the keys pressed in the code cleared it. The digits shift in
    // from the right: 0,01, then 0,12, then 1,23.
    for (int digit : { 1, 2, 3 })
        keypad->digitKey(digit)->press();
    QCOMPARE(screen->price()->text(), QStringLiteral("1,23"));
    QCOMPARE(screen->code()->text(), QStringLiteral("42"));
    // The quantity: thousandths; the focus leaving for a button keeps the target.
    screen->quantityInput()->input()->lineEdit()->setFocus();
    QTRY_COMPARE(screen->keypadTarget(), EditInventory::Target::quantity);
    screen->cancelButton()->setFocus();
    // Again the digits shift in from the right: 0,002, 0,025, 0,250 and 2,500.
    for (int digit : { 2, 5, 0, 0 })
        keypad->digitKey(digit)->press();
    QCOMPARE(screen->quantity()->text(), QStringLiteral("2,500"));
    QCOMPARE(screen->resultQuantity(), 2.5);
    // The key removes the last digit and the rest moves right, so 2,500 becomes 0,250.
    keypad->leftKey()->press();
    QCOMPARE(screen->quantity()->text(), QStringLiteral("0,250"));
}

void TestUiEditInventory::enterInTheCode()
{
    CatalogueFixture f;
    storeArticle(f, 9001, std::nullopt, std::nullopt, 5.0);
    EditInventory* screen = open(f, Mode::set);
    f.window().activateWindow();
    QLineEdit* code = screen->codeInput()->lineEdit();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("9001"));
    QSignalSpy step(screen, &EditInventory::stepFinished);
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(step.wait(15000));
    QVERIFY(screen->foundArticle());
    QTRY_COMPARE(QApplication::focusWidget(), screen->quantityInput()->input()->lineEdit());
    // A code that finds nothing keeps the focus in the code.
    code->setFocus();
    // The new text no longer names the article found before, so Return starts another look-up,
    // this time for a number no article has.
    code->setText(QStringLiteral("5555"));
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(step.wait(15000));
    QTRY_COMPARE(QApplication::focusWidget(), code);
    // The cursor stands behind the four digits, ready for a correction.
    QCOMPARE(code->cursorPosition(), 4);
}

void TestUiEditInventory::returnPressedOnTheCodeEndsThere_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foundBefore"); // the code names the article found: the keyboard moves at once
    QTest::newRow("set") << int(Mode::set) << false;
    QTest::newRow("add") << int(Mode::add) << false;
    QTest::newRow("sub") << int(Mode::sub) << false;
    // No look-up is needed here, so the focus can move while the press is still being handled.
    QTest::newRow("set, found before") << int(Mode::set) << true;
}

// The Return whose press took the code and moved the keyboard on to the quantity is done: held
// there and let go, it neither saves the stock unconfirmed ("set") nor finds the quantity wrong
// ("add", "sub"). A Return pressed on the quantity acts, once.
void TestUiEditInventory::returnPressedOnTheCodeEndsThere()
{
    QFETCH(int, mode);
    QFETCH(bool, foundBefore);
    CatalogueFixture f;
    const Article stored = storeArticle(f, 9001, std::nullopt, std::nullopt, 5.0);
    EditInventory* screen = open(f, Mode(mode));
    f.window().activateWindow();
    QLineEdit* code = screen->codeInput()->lineEdit();
    QLineEdit* quantity = screen->quantityInput()->input()->lineEdit();
    if (foundBefore)
        QCOMPARE(lookUp(f, screen, QStringLiteral("9001")), Lookup::found);
    code->setFocus();
    QTRY_VERIFY(code->hasFocus());
    if (!foundBefore)
        QTest::keyClicks(code, QStringLiteral("9001"));
    const QString path = QStringLiteral("articles/") + stored.uuid;
    f.sim().clearJournal();
    // Only the press is sent. The key counts as held while the focus moves, so its repeats and its
    // release arrive at the quantity, as they would from a real keyboard.
    QTest::keyPress(code, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), quantity);
    sendKeyRepeats(quantity, Qt::Key_Return, Qt::NoModifier, 3);
    QTest::keyRelease(quantity, Qt::Key_Return);
    // The pause gives an unwanted save or alert time to appear before the checks that there is
    // none.
    QTest::qWait(100);
    QCOMPARE(f.requests(path, QStringLiteral("POST")).size(), 0);
    QCOMPARE(f.alertTexts(), QStringList());
    QVERIFY(screen->foundArticle());
    QCOMPARE(screen->quantity()->text(), Mode(mode) == Mode::set ? QStringLiteral("5,000") : QString());

    QSignalSpy step(screen, &EditInventory::stepFinished);
    QTest::keyClick(quantity, Qt::Key_Return);
    // One full key click must end exactly one step, whether the quantity is saved or refused.
    QTRY_COMPARE(step.size(), 1);
    // In "set" the filled-in 5,000 is a valid quantity and is saved. In "add" and "sub" the
    // quantity is still empty, which brings the alert.
    if (Mode(mode) == Mode::set)
        QCOMPARE(f.requests(path, QStringLiteral("POST")).size(), 1);
    else
        QTRY_COMPARE(f.alertTexts(), QStringList { QStringLiteral("errorAmount") });
}

void TestUiEditInventory::closedWhileSaving()
{
    CatalogueFixture f;
    WsUtils::resetForTests();
    WsUtils::instance().connect();
    QTRY_VERIFY(WsUtils::instance().isConnected());
    const Article stored = storeArticle(f, 9001, std::nullopt, std::nullopt, 5.0);
    EditInventory* screen = open(f, Mode::add);
    QCOMPARE(lookUp(f, screen, QStringLiteral("9001")), Lookup::found);
    screen->quantity()->setText(QStringLiteral("1,000"));
    // The delayed answer keeps the save under way while the screen is popped.
    f.sim().delay(QStringLiteral("articles/") + stored.uuid, 300, 1, QStringLiteral("POST"));
    // The save is started without waiting for it, since awaiting it would let it finish before the
    // pop.
    startDetached(screen->findOrAdd(), QStringLiteral("saving"));
    f.navigator()->pop();
    // The change is stored and logged; nothing shows for a screen that has gone.
    QTRY_VERIFY(f.sim().webSocketFramesReceived().join(QString()).contains(QStringLiteral(" set to: 6.0 ")));
    // The stock becomes 5 + 1 = 6 although the screen that asked for it is closed.
    QCOMPARE(f.storedArticle(9001).qty, std::optional<double>(6.0));
    QCOMPARE(inventoryToast(f), QString());
    WsUtils::resetForTests();
}

// Supplies a main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiEditInventory)
#include "test_ui_edit_inventory.moc"
