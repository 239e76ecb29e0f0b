/*
 * Drives quantity fields, a labelled input, PIN dots and Return handling through synthetic mouse
 * and key events sent to real, shown widgets. Small fixtures build a window around the widget
 * under test, and the tests then compare the text in a shared TextController, the cursor, the
 * focus or counters raised by callbacks. Table-driven tests take their rows from the function of
 * the same name ending in _data and build a fresh fixture for each row. Focus exists only in an
 * active window, so tests wait for focus or exposure before sending keys. The Return tests further
 * down need the keyboard helpers or a FormReturn installed before the first key is sent.
 */
#include "screens/help/help_icon.h"
#include "keyboard/form_return.h"
#include "keyboard/keyboard.h"
#include "keyboard/tool_button_keys.h"
#include "screens/help/help_navigation.h"
#include "support/held_key.h"
#include "utils/text_controller.h"
#include "widgets/email_dialog.h"
#include "widgets/home/main_input.h"
#include "widgets/home/pin_dots.h"
#include "widgets/home/quantity_item.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoroTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTest>

#include <tuple>

namespace {

// Stands in for a scale reading. The weight is taken by value, so the coroutine keeps its own
// copy, and as nothing is awaited the task is already finished when the caller receives it. An
// empty optional plays the part of a failed reading.
QCoro::Task<std::optional<double>> scaleAnswer(std::optional<double> weight)
{
    co_return weight;
}

// A quantity field between two other fields, in a shown window.
struct QuantityFixture {
    // The window is the parent of the three widgets once the layout has taken them, so the raw
    // pointers below must not be deleted by a test.
    QWidget window;
    TextController controller;
    QLineEdit* previous = new QLineEdit;
    QLineEdit* next = new QLineEdit;
    QuantityItem* item = nullptr;
    int submits = 0;

    // Takes the options by value and overwrites the controller and both focus neighbours, so a
    // test sets just the options it cares about, such as integerOnly or readScale.
    explicit QuantityFixture(QuantityItemOptions options = {})
    {
        options.controller = &controller;
        options.previousFocus = previous;
        options.nextFocus = next;
        item = new QuantityItem(options);
        // A layout built on the window reparents whatever is added to it, which puts the
        // neighbours and the item in one window, where focus can move between them.
        auto* column = new QVBoxLayout(&window);
        column->addWidget(previous);
        column->addWidget(item);
        column->addWidget(next);
        window.show();
        // hasFocus() is true only inside the active window. Activation may arrive later through
        // the event loop, which is why the tests poll with QTRY_VERIFY after the first setFocus().
        window.activateWindow();
    }
    // Keys and cursor checks go to the inner line edit, not to the QuantityItem around it.
    QLineEdit* edit() const { return item->input()->lineEdit(); }
};

} // namespace

class TestUiControlsInputs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plusAndMinus_data();
    void plusAndMinus();
    void numberPadSignsRewriteTheResult_data();
    void numberPadSignsRewriteTheResult();
    void focusKeys();
    void deleteClearsAndKeepsFocus();
    void scale_data();
    void scale();
    void noScaleWithoutShowScale();
    void typedDigitsShiftInAsThousandths();
    void mainInputHeightAndClear();
    void pinDots_data();
    void pinDots();
    void enterPressesAFocusedIconButton();
    void menuOpenedByKeyStartsOnAnEntry();
    void formReturnActsOncePerPress_data();
    void formReturnActsOncePerPress();
    void formReturnLeavesTheKeyWhereItWasTaken();
};

// Steps are whole units, written with a decimal comma and three decimals, or as plain digits for
// integers. A minus that would reach zero or less empties the field instead: 1,000 - 1 is 0 and
// 0,500 - 1 is below 0, so both expect an empty text. Minus on an empty field leaves it empty,
// while plus counts from zero and gives 1,000 or 1.
void TestUiControlsInputs::plusAndMinus_data()
{
    QTest::addColumn<bool>("integerOnly");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("minus");
    QTest::newRow("empty") << false << "" << "1,000" << "";
    QTest::newRow("one empties on minus") << false << "1,000" << "2,000" << "";
    QTest::newRow("half empties on minus") << false << "0,500" << "1,500" << "";
    QTest::newRow("two and a half") << false << "2,500" << "3,500" << "1,500";
    QTest::newRow("thousands point is read") << false << "1.234,500" << "1.235,500" << "1.233,500";
    QTest::newRow("integer empty") << true << "" << "1" << "";
    QTest::newRow("integer one") << true << "1" << "2" << "";
    QTest::newRow("integer large") << true << "1000" << "1001" << "999";
}

void TestUiControlsInputs::plusAndMinus()
{
    QFETCH(bool, integerOnly);
    QFETCH(QString, start);
    QFETCH(QString, plus);
    QFETCH(QString, minus);
    QuantityItemOptions options;
    options.integerOnly = integerOnly;
    // Plus and minus each get their own fixture, so the second click starts from the row's start
    // text and not from the result of the first.
    QuantityFixture up(options);
    up.controller.setText(start);
    QTest::mouseClick(up.item->plusButton(), Qt::LeftButton);
    QCOMPARE(up.controller.text(), plus);
    // The cursor has to stand behind the last character, so that typing can go on at the end of
    // the new number.
    QCOMPARE(up.edit()->cursorPosition(), int(plus.size()));
    // The click lands on the button, yet the keyboard must end up in the text field.
    QTRY_VERIFY(up.edit()->hasFocus());

    QuantityFixture down(options);
    down.controller.setText(start);
    QTest::mouseClick(down.item->minusButton(), Qt::LeftButton);
    QCOMPARE(down.controller.text(), minus);
}

// Both rows begin at 2,500, set in the test itself: plus one gives 3,500 and minus one gives
// 1,500.
void TestUiControlsInputs::numberPadSignsRewriteTheResult_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("plus") << int(Qt::Key_Plus) << "3,500";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "1,500";
}

void TestUiControlsInputs::numberPadSignsRewriteTheResult()
{
    QFETCH(int, key);
    QFETCH(QString, result);
    QuantityFixture fixture;
    fixture.controller.setText("2,500");
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    // Qt marks number pad keys with KeypadModifier. Without the flag this would be the sign on the
    // main key row.
    QTest::keyClick(fixture.edit(), Qt::Key(key), Qt::KeypadModifier);
    // Whatever the sign did to the text in between, the result stands 10 ms later.
    fixture.edit()->insert("+");
    // The rewrite comes later through the event loop, so the text is polled. The ten seconds are
    // an upper limit for a slow machine, not a delay: the macro returns as soon as the text
    // matches.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.edit()->text(), result, 10000);
    QCOMPARE(fixture.controller.text(), result);
    QCOMPARE(fixture.edit()->cursorPosition(), int(result.size()));
}

// Walks the keys that leave the field: Down and Return go to the next neighbour, Escape and Up to
// the previous one. Focus is put back into the field before each key, as the key before it has
// moved it away.
void TestUiControlsInputs::focusKeys()
{
    QuantityFixture fixture;
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    QTest::keyClick(fixture.edit(), Qt::Key_Down);
    QTRY_VERIFY(fixture.next->hasFocus());
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    QTest::keyClick(fixture.edit(), Qt::Key_Escape);
    QTRY_VERIFY(fixture.previous->hasFocus());
    // No wait is needed here: the window is active by now, so setFocus() takes effect at once.
    fixture.edit()->setFocus();
    QTest::keyClick(fixture.edit(), Qt::Key_Up);
    QTRY_VERIFY(fixture.previous->hasFocus());
    // Enter without onSubmitted moves on to nextFocus.
    fixture.edit()->setFocus();
    QTest::keyClick(fixture.edit(), Qt::Key_Return);
    QTRY_VERIFY(fixture.next->hasFocus());

    // Escape without previousFocus does nothing.
    TextController controller("1,000");
    // Only the controller is set, so both neighbours keep their defaults. The item is shown as a
    // window of its own.
    QuantityItemOptions lonely;
    lonely.controller = &controller;
    QuantityItem item(lonely);
    item.show();
    item.input()->lineEdit()->setFocus();
    QTRY_VERIFY(item.input()->lineEdit()->hasFocus());
    QTest::keyClick(item.input()->lineEdit(), Qt::Key_Escape);
    // Checked without polling, because focus is expected to stay where it is. The text check that
    // follows shows that Escape did not clear the field either.
    QVERIFY(item.input()->lineEdit()->hasFocus());
    QCOMPARE(controller.text(), QString("1,000"));
}

// The Delete key and the clear action are two ways to the same result: an empty text with the
// focus still in the field.
void TestUiControlsInputs::deleteClearsAndKeepsFocus()
{
    QuantityFixture fixture;
    fixture.controller.setText("4,000");
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    QTest::keyClick(fixture.edit(), Qt::Key_Delete);
    QCOMPARE(fixture.controller.text(), QString());
    // Filled again so that the clear action has something to remove; the Delete key has just
    // emptied the text.
    fixture.controller.setText("4,000");
    fixture.item->input()->clearAction()->trigger();
    QCOMPARE(fixture.controller.text(), QString());
    QVERIFY(fixture.edit()->hasFocus());
}

// A weight is written with three decimals even in an integer field, so 0.5 becomes 0,500 there. An
// empty optional must leave the text that was there before, 7,000.
void TestUiControlsInputs::scale_data()
{
    QTest::addColumn<std::optional<double>>("weight");
    QTest::addColumn<bool>("integerOnly");
    QTest::addColumn<QString>("text");
    QTest::newRow("weight") << std::optional(1.25) << false << "1,250";
    QTest::newRow("weight in an integer field") << std::optional(0.5) << true << "0,500";
    QTest::newRow("error or no weight") << std::optional<double>() << false << "7,000";
}

void TestUiControlsInputs::scale()
{
    QFETCH(std::optional<double>, weight);
    QFETCH(bool, integerOnly);
    QFETCH(QString, text);
    QuantityItemOptions options;
    options.showScale = true;
    options.integerOnly = integerOnly;
    // The lambda holds the weight by value and makes a new task for each reading.
    options.readScale = [weight] { return scaleAnswer(weight); };
    QuantityFixture fixture(options);
    // The button pointer is null unless showScale is set, as the next test relies on.
    QVERIFY(fixture.item->scaleButton());
    fixture.controller.setText("7,000");
    fixture.edit()->setFocus();
    // The cursor is moved to the front so that the last check means something. In the row without
    // a weight the text matches from the start, and it is the cursor going from 0 to 5 that shows
    // the key was handled.
    fixture.edit()->setCursorPosition(0);
    QTRY_VERIFY(fixture.edit()->hasFocus());
    QTest::keyClick(fixture.edit(), Qt::Key_PageDown);
    QTRY_COMPARE(fixture.controller.text(), text);
    QCOMPARE(fixture.edit()->cursorPosition(), int(text.size()));
}

// A readScale callback alone is not enough: with showScale left at its default there is no button,
// and Page Down must not start a reading.
void TestUiControlsInputs::noScaleWithoutShowScale()
{
    int reads = 0;
    QuantityItemOptions options;
    // Captured by reference, so the counter is declared before the fixture and outlives it.
    options.readScale = [&reads] {
        ++reads;
        return scaleAnswer(2.0);
    };
    QuantityFixture fixture(options);
    QVERIFY(!fixture.item->scaleButton());
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    QTest::keyClick(fixture.edit(), Qt::Key_PageDown);
    QCOMPARE(reads, 0);
}

void TestUiControlsInputs::typedDigitsShiftInAsThousandths()
{
    QuantityFixture fixture;
    fixture.edit()->setFocus();
    QTRY_VERIFY(fixture.edit()->hasFocus());
    // The digits fill the number from the right as thousandths: 1250 thousandths are 1,250. The
    // test types no comma itself.
    QTest::keyClicks(fixture.edit(), "1250");
    QCOMPARE(fixture.controller.text(), QString("1,250"));
}

// Without a label the input has a fixed expected height of 54. With a label it must be free to
// grow, which shows as a maximum height of QWIDGETSIZE_MAX, Qt's value for no limit.
void TestUiControlsInputs::mainInputHeightAndClear()
{
    TextController controller("abc");
    int clears = 0;
    MainInputOptions plain;
    plain.controller = &controller;
    plain.onClear = [&] { ++clears; };
    MainInput withoutLabel(plain);
    withoutLabel.show();
    QCOMPARE(withoutLabel.height(), 54);
    // One trigger does two things: it empties the controller's text and calls onClear exactly
    // once.
    withoutLabel.clearAction()->trigger();
    QCOMPARE(controller.text(), QString());
    QCOMPARE(clears, 1);

    // A copy of the first options, so it shares the same controller and clear counter.
    MainInputOptions labelled = plain;
    labelled.labelText = "Label";
    MainInput withLabel(labelled);
    withLabel.show();
    QVERIFY(withLabel.label());
    QCOMPARE(withLabel.maximumHeight(), QWIDGETSIZE_MAX);

    MainInputOptions readOnly = plain;
    readOnly.readOnly = true;
    MainInput disabled(readOnly);
    // Read-only is expected to disable the line edit altogether, which also keeps it from taking
    // focus.
    QVERIFY(!disabled.lineEdit()->isEnabled());
}

// The third column has one letter for each of the four cells. Text longer than the count fills the
// cells there are and the rest is ignored: six characters still expect FFFF.
void TestUiControlsInputs::pinDots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showText");
    QTest::addColumn<QString>("cells"); // F filled, E empty, T character
    QTest::newRow("two of four hidden") << "12" << false << "FFEE";
    QTest::newRow("two of four shown") << "12" << true << "TTEE";
    QTest::newRow("empty") << "" << false << "EEEE";
    QTest::newRow("more than count") << "123456" << false << "FFFF";
}

// Draws the dots over a black parent and judges each cell by two pixels: the centre separates
// filled from empty, and a point above it finds the ring.
void TestUiControlsInputs::pinDots()
{
    QFETCH(QString, text);
    QFETCH(bool, showText);
    QFETCH(QString, cells);
    QWidget background;
    background.setAutoFillBackground(true);
    QPalette dark = background.palette();
    dark.setColor(QPalette::Window, Qt::black);
    background.setPalette(dark);
    auto* dots = new PinDots(4, &background);
    dots->setText(text);
    dots->setShowText(showText);
    background.resize(200, 60);
    dots->setGeometry(0, 0, 200, 60);
    background.show();
    // The parent is grabbed rather than the dots, so the picture includes the black behind them.
    // Cell positions are then used as pixel positions, which match at a device pixel ratio of 1.
    const QImage image = background.grab().toImage();
    // The backdrop colour is read from the corner of the picture, which no dot may cover, and
    // serves as the reference for an empty centre.
    const QColor backdrop = image.pixelColor(0, 0);
    for (int i = 0; i < cells.size(); ++i) {
        const QRect cell = dots->cellRect(i);
        QCOMPARE(cell.size(), QSize(PinDots::kCellWidth, PinDots::kCellHeight));
        const QColor centre = image.pixelColor(cell.center());
        // Ten pixels straight up from the centre is where the ring of an empty cell is expected.
        const QColor rim = image.pixelColor(cell.center().x(), cell.center().y() - 10);
        switch (cells.at(i).unicode()) {
        case u'F':
            QCOMPARE(centre, QColor(Qt::white));
            break;
        case u'E':
            QCOMPARE(centre, backdrop);
            // Smoothing can mix the ring's colour with the black behind it, so a lightness above
            // 150 is enough. The other colour checks here are exact.
            QVERIFY2(rim.lightness() > 150, qPrintable(rim.name()));
            break;
        default:
            // A character: no white ring.
            QVERIFY(rim != QColor(Qt::white));
            break;
        }
    }
}

QTEST_MAIN(TestUiControlsInputs)
void TestUiControlsInputs::enterPressesAFocusedIconButton()
{
    // Installed before any key is sent, since a bare QToolButton does not answer Return by itself.
    keyboard::install();
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* refresh = new QToolButton;
    auto* withMenu = new QToolButton;
    auto* menu = new QMenu(withMenu);
    menu->addAction(QStringLiteral("print"));
    withMenu->setMenu(menu);
    withMenu->setPopupMode(QToolButton::InstantPopup);
    // A subclass is served too: the help button has no key handling of its own.
    auto* help = new HelpIcon(QStringLiteral("prijava-prodavca"));
    // Replaces the launcher with one that just reports success, so pressing the help button opens
    // no browser. The guard on the next line puts the default back however the test ends,
    // including a failed check, which returns early.
    setUrlLauncher([](QUrl) -> QCoro::Task<bool> { co_return true; });
    const auto systemBrowser = qScopeGuard([] { resetUrlLauncher(); });
    column->addWidget(refresh);
    column->addWidget(withMenu);
    column->addWidget(help);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    int clicks = 0;
    int helpClicks = 0;
    connect(refresh, &QToolButton::clicked, &page, [&] { ++clicks; });
    connect(help, &QToolButton::clicked, &page, [&] { ++helpClicks; });

    refresh->setFocus();
    QTest::keyClick(refresh, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    // The Enter key of the number pad has a key code of its own and carries the keypad flag, so it
    // is tested apart from Return.
    QTest::keyClick(refresh, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks, 2);
    // A release whose press went elsewhere (the key that brought the focus here) does nothing.
    QTest::keyRelease(refresh, Qt::Key_Return);
    QCOMPARE(clicks, 2);
    // With a modifier the key is someone else's.
    QTest::keyClick(refresh, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicks, 2);

    withMenu->setFocus();
    QTest::keyClick(withMenu, Qt::Key_Return);
    QTRY_VERIFY(menu->isVisible());
    // An open menu takes the keyboard for itself, so it is closed before the next button is tried.
    menu->hide();

    help->setFocus();
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(helpClicks, 1);
    QTest::keyClick(help, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(helpClicks, 2);

    // A plain push button answers Enter too; a default one already did, and clicks once.
    auto* push = new QPushButton(QStringLiteral("Одјава"));
    auto* autoDefault = new QPushButton(QStringLiteral("OK"));
    // Qt clicks an autoDefault button on Return by itself. Together with the installed handling
    // that could add up to two clicks, so the count must be exactly one.
    autoDefault->setAutoDefault(true);
    column->addWidget(push);
    column->addWidget(autoDefault);
    // The page is already visible, and a widget that is still hidden cannot take the focus, so
    // both buttons are shown before setFocus().
    push->show();
    autoDefault->show();
    int pushClicks = 0;
    int defaultClicks = 0;
    connect(push, &QPushButton::clicked, &page, [&] { ++pushClicks; });
    connect(autoDefault, &QPushButton::clicked, &page, [&] { ++defaultClicks; });
    push->setFocus();
    QTest::keyClick(push, Qt::Key_Return);
    QCOMPARE(pushClicks, 1);
    autoDefault->setFocus();
    QTest::keyClick(autoDefault, Qt::Key_Return);
    QCOMPARE(defaultClicks, 1);
}

// A menu opened by the keyboard starts on an entry, whoever pops it up: one of the button's own,
// and one its click pops up (as the send options and the invoice details do), which chooses one of
// several and so starts on the current one. Return then runs that entry, once.
void TestUiControlsInputs::menuOpenedByKeyStartsOnAnEntry()
{
    keyboard::install();
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* own = new QToolButton;
    auto* ownMenu = new QMenu(own);
    ownMenu->addAction(QStringLiteral("e-mail"));
    ownMenu->addAction(QStringLiteral("print"));
    own->setMenu(ownMenu);
    own->setPopupMode(QToolButton::InstantPopup);
    // This button has no menu of its own as far as Qt knows: its clicked signal pops one up, so
    // the first entry cannot be found through the button.
    auto* popping = new QToolButton;
    auto* choices = new QMenu(popping);
    for (const char* entry : { "10", "11", "12" })
        choices->addAction(QString::fromLatin1(entry))->setCheckable(true);
    // The checked entry is the second one, so starting on 11 cannot be confused with starting on
    // the first entry.
    choices->actions().at(1)->setChecked(true);
    connect(popping, &QToolButton::clicked, choices,
            [popping, choices] { choices->popup(popping->mapToGlobal(QPoint(0, popping->height()))); });
    column->addWidget(own);
    column->addWidget(popping);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The expected start is the first entry for the button's own menu and the checked entry for
    // the list of choices.
    const QList<std::tuple<QToolButton*, QMenu*, QString>> cases { { own, ownMenu, QStringLiteral("e-mail") },
                                                                   { popping, choices, QStringLiteral("11") } };
    for (const auto& [button, menu, start] : cases) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_VERIFY(menu->isVisible());
        // Tested as soon as the menu is visible and before any arrow key, so the highlight must
        // come from the opening itself.
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), start);
        // The spy is created after the opening Return, so what it counts comes from the second
        // Return, the one sent to the menu.
        QSignalSpy chosen(menu, &QMenu::triggered);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        // The first argument of the first recorded signal is the action that ran.
        QCOMPARE(chosen.first().first().value<QAction*>()->text(), start);
        QTRY_VERIFY(!menu->isVisible());
    }
    // Opened by the mouse, nothing is highlighted (the button's own menu would run its own loop).
    QTest::mouseClick(popping, Qt::LeftButton);
    QTRY_VERIFY(choices->isVisible());
    QCOMPARE(choices->activeAction(), nullptr);
    choices->hide();
}

namespace {

// A form with one owner of Return: a text field, a field that leads on to it, a closed pick list
// and a note, inside a card that counts every Return press reaching it.
struct ReturnFormFixture : QObject {
    // The form sits inside the card, so a key press that the form's controls leave unhandled
    // travels up the parents and arrives here.
    QWidget card;
    QWidget* form = new QWidget;
    QLineEdit* field = new QLineEdit;
    QLineEdit* leading = new QLineEdit;
    QComboBox* box = new QComboBox;
    QPlainTextEdit* note = new QPlainTextEdit;
    int runs = 0;
    int reachedCard = 0;

    ReturnFormFixture()
    {
        box->addItems({ QStringLiteral("XLSX"), QStringLiteral("PDF") });
        auto* column = new QVBoxLayout(form);
        for (QWidget* control : std::initializer_list<QWidget*> { leading, field, box, note })
            column->addWidget(control);
        (new QVBoxLayout(&card))->addWidget(form);
        // Return runs the callback, except in the leading field, where it moves the focus on to
        // the text field.
        FormReturn::install(form, [this] { ++runs; })->leadOn(leading, field);
        card.installEventFilter(this);
        card.show();
        card.activateWindow();
    }
    // Sees the events delivered to the card itself. It counts and returns false, so the events go
    // on as if the filter were not there. Return and Enter have separate key codes, and the
    // comparison adds 1 for either and 0 for other keys.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            reachedCard += key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return false;
    }
};

} // namespace

// Two controls with two keys each: Qt gives Return and the number pad's Enter different codes, and
// a closed pick list handles keys differently from a text field.
void TestUiControlsInputs::formReturnActsOncePerPress_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("text field, Return") << QStringLiteral("field") << int(Qt::Key_Return);
    QTest::newRow("text field, keypad Enter") << QStringLiteral("field") << int(Qt::Key_Enter);
    QTest::newRow("closed pick list, Return") << QStringLiteral("box") << int(Qt::Key_Return);
    QTest::newRow("closed pick list, keypad Enter") << QStringLiteral("box") << int(Qt::Key_Enter);
}

// One press runs the form once, held or not, and the key goes no further; a stray release and a
// key with a modifier do not run it.
void TestUiControlsInputs::formReturnActsOncePerPress()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    ReturnFormFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.card));
    QWidget* target = control == QLatin1String("box") ? static_cast<QWidget*>(f.box) : f.field;
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key), keypad);
    QCOMPARE(f.runs, 1);
    // A held key adds a single run, from 1 to 2, however many repeats follow the press.
    holdKey(target, Qt::Key(key), keypad);
    QCOMPARE(f.runs, 2);
    QTest::keyRelease(target, Qt::Key(key), keypad);
    QCOMPARE(f.runs, 2);
    // None of the plain presses so far may have reached the card. The press with Control is the
    // contrast: it runs nothing and travels up, so the card's count becomes 1.
    QCOMPARE(f.reachedCard, 0);
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f.runs, 2);
    QCOMPARE(f.reachedCard, 1);
    // The pick list still shows its first entry, so none of these keys changed the choice.
    QCOMPARE(f.box->currentIndex(), 0);
}

// The press that moves the keyboard on, or chooses an entry of the open list, is done with there:
// its repeats and its release do nothing where they land. A note keeps Return as a new line.
void TestUiControlsInputs::formReturnLeavesTheKeyWhereItWasTaken()
{
    ReturnFormFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.card));
    f.leading->setFocus();
    QTRY_VERIFY(f.leading->hasFocus());
    // Pressed without a release, so the key is still down when the focus arrives in the next
    // field. The repeats and the release are then sent there, as a real held key would send them.
    QTest::keyPress(f.leading, Qt::Key_Return);
    QVERIFY(f.field->hasFocus());
    sendKeyRepeats(f.field, Qt::Key_Return, Qt::NoModifier, 3);
    QTest::keyRelease(f.field, Qt::Key_Return);
    QCOMPARE(f.runs, 0);

    f.box->setFocus();
    f.box->showPopup();
    QTRY_VERIFY(f.box->view()->isVisible());
    // Highlights the second entry in the open list. Return must choose it, which the index of 1
    // confirms, and close the list without running the form.
    f.box->view()->setCurrentIndex(f.box->model()->index(1, 0));
    QTest::keyPress(f.box->view(), Qt::Key_Return);
    QTRY_VERIFY(!f.box->view()->isVisible());
    QCOMPARE(f.box->currentIndex(), 1);
    // The list has closed, so the release lands on the box itself. It must not count as a press
    // there.
    QTest::keyRelease(f.box, Qt::Key_Return);
    QCOMPARE(f.runs, 0);

    f.note->setFocus();
    QTest::keyClicks(f.note, QStringLiteral("a"));
    QTest::keyClick(f.note, Qt::Key_Return);
    QCOMPARE(f.note->toPlainText(), QStringLiteral("a\n"));
    QCOMPARE(f.runs, 0);
    // Covers the whole test: neither the moving on, the choice in the list nor the note's new line
    // let a Return press through to the card.
    QCOMPARE(f.reachedCard, 0);

    // The e-mail sheet's format list sends as its address does: with no address, its check answers.
    EmailDialogOptions options;
    options.formats = QStringList { QStringLiteral("xlsx"), QStringLiteral("pdf") };
    EmailDialog sheet(std::move(options));
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // The widgets are looked up by object name, and findChild() gives null when there is no match,
    // so both pointers are checked before use.
    auto* format = sheet.findChild<QComboBox*>(QStringLiteral("emailFormat"));
    auto* error = sheet.findChild<QLabel*>(QStringLiteral("errorText"));
    QVERIFY(format && error);
    format->setFocus();
    QTRY_VERIFY(format->hasFocus());
    // The message has to be hidden first, or its being visible after Return would prove nothing.
    QVERIFY(!error->isVisible());
    QTest::keyClick(format, Qt::Key_Return);
    QTRY_VERIFY(error->isVisible());
}

#include "test_ui_controls_inputs.moc"
