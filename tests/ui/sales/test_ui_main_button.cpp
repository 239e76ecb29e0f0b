/*
 * Shows the total button in a real application window, changes the bill through the fixture's data
 * service and checks what the button does in return. Each test builds its SalesFixture before the
 * ButtonInWindow, so the window is destroyed first and the services outlive it. Effects are read
 * from the button itself, from the navigator's overlay count and from the requests journalled by
 * the fixture's simulator. Painting, overlays and requests may follow a change only after the
 * event loop has run, so many checks poll with the QTRY macros.
 */
#include "layouts/home_panels.h"
#include "sales_fixture.h"
#include "screens/sales/main_button.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The total button at the foot of a page of the application's window.
struct ButtonInWindow {
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    // Not owned here: adding it to the column makes it a child of the page.
    MainButton* button = nullptr;

    explicit ButtonInWindow(int height = 700)
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // The stretch takes the spare height, which keeps the button at the foot.
        column->addStretch();
        button = new MainButton(360);
        column->addWidget(button);
        window->navigator()->push(page);
        window->resize(400, height);
        window->show();
        // A window that is not exposed in time only warns, and the test goes on to its own checks.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
    }
    Navigator* navigator() const { return window->navigator(); }
};

// Every line is of the same article, and the price given is both the article's own and the one
// passed for the line.
Item line(double price, double quantity)
{
    Article article;
    article.uuid = QStringLiteral("a-1");
    article.articleId = 1;
    article.name = QStringLiteral("Хлеб");
    article.price = price;
    article.taxGroups = { QStringLiteral("Ђ") };
    return Item::fromArticle(article, price, std::nullopt, quantity);
}

} // namespace

// The total button: its label, height, flash, the sheet of the current invoice, clearing the bill,
// and the save of the hospitality position on each change.
class TestUiMainButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheTotal();
    void heightFollowsTheWindow_data();
    void heightFollowsTheWindow();
    void tapOpensTheInvoiceOnlyWithATotal();
    void longPressClearsAfterConfirmation();
    void flashesAndSavesThePositionOnEachChange();
};

void TestUiMainButton::showsTheTotal()
{
    SalesFixture f;
    ButtonInWindow shown;
    QCOMPARE(shown.button->title(), QStringLiteral("total"));
    QCOMPARE(shown.button->amountText(), QStringLiteral(" (0,00 RSD)"));
    QVERIFY(SalesFixture::await(f.ds().addToInvoice(line(1234.5, 2), false)));
    // 1234.5 × 2 = 2469, written with a dot for thousands and a comma for decimals.
    QCOMPARE(shown.button->amountText(), QStringLiteral(" (2.469,00 RSD)"));
    SalesFixture::screenshot(shown.window.get(), QStringLiteral("main_button"));
}

void TestUiMainButton::heightFollowsTheWindow_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("height");
    QTest::newRow("500: raised to 38") << 500 << 38;
    // The one row strictly between the limits of 38 and 50: it shows that the height follows the
    // window instead of switching from one limit to the other.
    QTest::newRow("600") << 600 << 40;
    QTest::newRow("700") << 700 << 50;
    QTest::newRow("1000: held at 50") << 1000 << 50;
}

void TestUiMainButton::heightFollowsTheWindow()
{
    QFETCH(int, windowHeight);
    QFETCH(int, height);
    SalesFixture f;
    // No row uses 900, so the resize below changes the height in every case.
    ButtonInWindow shown(900);
    shown.window->resize(400, windowHeight);
    QTRY_COMPARE(shown.button->height(), height);
}

void TestUiMainButton::tapOpensTheInvoiceOnlyWithATotal()
{
    SalesFixture f;
    ButtonInWindow shown;
    shown.button->setFocus();
    QTest::keyClick(shown.button, Qt::Key_Return);
    QCOMPARE(shown.navigator()->overlayCount(), 0);

    // A negative total opens nothing either.
    QVERIFY(SalesFixture::await(f.ds().addToInvoice(line(-10, 1), false)));
    QTest::keyClick(shown.button, Qt::Key_Return);
    QCOMPARE(shown.navigator()->overlayCount(), 0);

    // The bill now holds both lines: -10 + 100 = 90, a positive total.
    QVERIFY(SalesFixture::await(f.ds().addToInvoice(line(100, 1), false)));
    QTest::keyClick(shown.button, Qt::Key_Space);
    QTRY_COMPARE(shown.navigator()->overlayCount(), 1);
    auto* sheet = qobject_cast<ModalSheet*>(shown.navigator()->overlays().constFirst());
    QVERIFY(sheet);
    QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("panel_CurrentInvoice")));
}

void TestUiMainButton::longPressClearsAfterConfirmation()
{
    SalesFixture f;
    f.ds().deviceSettings = Json { { "displayEnabled", true } };
    ButtonInWindow shown;
    shown.button->longPress();
    QCOMPARE(shown.navigator()->overlayCount(), 0); // nothing to clear

    // A tap opens nothing at a total of -10, but the bill has a line, so there is something to
    // clear.
    QVERIFY(SalesFixture::await(f.ds().addToInvoice(line(-10, 1), false)));
    // A mouse held down on the button is a long press.
    QTest::mousePress(shown.button, Qt::LeftButton);
    // The button is still held while this waits, so the dialog comes from the press lasting and
    // not from a click on release.
    QTRY_COMPARE(shown.navigator()->overlayCount(), 1);
    QTest::mouseRelease(shown.button, Qt::LeftButton);
    auto* dialog = qobject_cast<YesNoDialog*>(shown.navigator()->overlays().constFirst());
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("clearInvoice"));
    // Sent to whichever widget has the keyboard, so the dialog must have taken the focus when it
    // opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(shown.navigator()->overlayCount(), 0);
    QCOMPARE(f.lines().size(), 1);

    // Drops the requests made so far, so that the single display/event counted below belongs to
    // the clearing.
    f.sim().clearJournal();
    shown.button->setFocus();
    QTest::keyClick(shown.button, Qt::Key_Delete);
    QTRY_COMPARE(shown.navigator()->overlayCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(shown.navigator()->overlayCount(), 0);
    QVERIFY(f.lines().isEmpty());
    QTRY_COMPARE(f.requests(QStringLiteral("display/event")).size(), 1);
    QCOMPARE(
        SalesFixture::bodyOf(f.requests(QStringLiteral("display/event")).constFirst()).value("event", ""),
        "Welcome");
}

void TestUiMainButton::flashesAndSavesThePositionOnEachChange()
{
    SalesFixture f;
    f.prefs().set(pref::openAccounts, true);
    SalesFixture::await(f.ds().selectDefaultPosition());
    QVERIFY(f.ds().selectedPosition);
    const QString path = QStringLiteral("positions/") + QString::number(*f.ds().selectedPosition->id);
    ButtonInWindow shown;
    // The resting colour; a flash is seen as a background that leaves it and then returns.
    // Comparing rgb() leaves the alpha out.
    const QColor primary = theme_applier::activeTheme().colorScheme.primary;
    // The first build flashes and saves too.
    QTRY_VERIFY(shown.button->background().has_value());
    QTRY_VERIFY(shown.button->background()->rgb() != primary.rgb());
    // Waits out the first flash, otherwise the check after the next change could see this one.
    QTRY_COMPARE(shown.button->background()->rgb(), primary.rgb());

    f.sim().clearJournal();
    QVERIFY(SalesFixture::await(f.ds().addToInvoice(line(100, 1), false)));
    QTRY_VERIFY(shown.button->background()->rgb() != primary.rgb());
    QTRY_COMPARE(shown.button->background()->rgb(), primary.rgb());
    QTRY_COMPARE(f.requests(path, QStringLiteral("POST")).size(), 1);

    // A notification that changed nothing: the save is asked for, and the state service skips it.
    f.ds().notifyListeners();
    // A request that must not come cannot be polled for, so it gets a fixed time to appear.
    QTest::qWait(100);
    QCOMPARE(f.requests(path, QStringLiteral("POST")).size(), 1);

    // Clearing the bill empties the selected position and keeps it selected.
    f.ds().clearInvoice();
    // Counted since the journal was cleared: one save for the added line and at least one more for
    // the clearing.
    QTRY_VERIFY(f.requests(path, QStringLiteral("POST")).size() >= 2);
    QVERIFY(f.ds().selectedPosition);
}

QTEST_MAIN(TestUiMainButton)
#include "test_ui_main_button.moc"
