/*
 * Checks PIN login at two levels: the decision of LoginPinCheck over a table of inputs, and the
 * Login page driven through its on-screen keyboard. The page tests first set the preferences and
 * the simulator's "users" answer they need, then open the route "login" and wait for
 * cashiersLoaded() before typing, because the selected cashier comes from that list. An accepted
 * PIN stores the cashier in the shared data and leads to "loaderPage"; a refused one leaves the
 * page current, stores no cashier and shows its reason in a toast bar.
 */
#include "startup_fixture.h"

#include "screens/login/login.h"
#include "screens/login/login_pin_check.h"
#include "utils/text_controller.h"
#include "utils/toast_presenter.h"
#include "widgets/home/pin_dots.h"
#include "widgets/keyboard_button.h"
#include "widgets/numeric_keyboard.h"
#include "widgets/toast_bar.h"

#include <QApplication>
#include <QComboBox>

namespace {

Cashier cashier(const char* name, const char* pin, bool admin = false)
{
    Cashier c;
    c.name = QString::fromUtf8(name);
    c.pin = QString::fromUtf8(pin);
    c.isAdmin = admin;
    return c;
}

// Builds one entry of the "users" answer; its keys are those the simulated server sends, while
// cashier() above builds the object directly for the check without a page.
Json cashierJson(const char* name, const char* pin, bool admin, int id)
{
    return Json { { "id", id }, { "pin", pin }, { "name", name }, { "isAdmin", admin }, { "accessRights", nullptr } };
}

// Presses one on-screen key per character and never the submit key, so a login that follows was
// started by the page itself on the last expected digit. The text must hold digits only, since
// digitValue() gives -1 for other characters. An empty text presses nothing, which the "empty PIN"
// row of refusals() relies on.
void typePin(Login* login, const QString& digits)
{
    for (const QChar digit : digits)
        login->keyboard()->digitKey(digit.digitValue())->press();
}

// Gives an empty string both when there is no presenter and when no bar is showing, so comparing
// with a message fails cleanly in either case instead of following a null pointer.
QString refusalShown(Login* login)
{
    ToastPresenter* presenter = ToastPresenter::find(login);
    ToastBar* bar = presenter ? presenter->currentBar() : nullptr;
    return bar ? bar->message() : QString();
}

} // namespace

class TestUiLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pinCheck_data();
    void pinCheck();
    void preselectsTheLastLoggedInCashier_data();
    void preselectsTheLastLoggedInCashier();
    void fourthDigitLogsIn();
    void refusals_data();
    void refusals();
    void sixDigitCashierSubmitsOnTheSixthDigit();
    void pinOnlyMode_data();
    void pinOnlyMode();
    void noCashierListRefusesEveryPin();
    void helpButtonShowsItsFocus();

private:
    SimHarness m_sim;
};

// In each row just one of "refusal" and "loggedIn" is filled: a decision either names a reason or
// gives a cashier.
void TestUiLogin::pinCheck_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("expectedLength");
    QTest::addColumn<bool>("pinOnly");
    QTest::addColumn<QString>("selected"); // name of the selected cashier; empty for none
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("loggedIn");

    QTest::newRow("empty PIN") << "" << 4 << false << "Ana" << "requiredPin" << "";
    QTest::newRow("wrong length") << "123" << 4 << false << "Ana" << "wrongPIN" << "";
    QTest::newRow("wrong PIN") << "9999" << 4 << false << "Ana" << "wrongPIN" << "";
    QTest::newRow("right PIN") << "1234" << 4 << false << "Ana" << "" << "Ana";
    QTest::newRow("another cashier's PIN") << "5678" << 4 << false << "Ana" << "wrongPIN" << "";
    QTest::newRow("no cashier selected") << "1234" << 4 << false << "" << "wrongPIN" << "";
    QTest::newRow("cashier without PIN") << "1234" << 4 << false << "NoPin" << "wrongPIN" << "";
    // The selected cashier is Ana, yet Ceca is logged in: in PIN-only mode the PIN alone decides
    // and the selection is ignored.
    QTest::newRow("PIN-only, one cashier has it") << "5678" << 4 << true << "Ana" << "" << "Ceca";
    // Two cashiers (one an administrator) share the PIN: it cannot tell them apart.
    QTest::newRow("PIN-only, shared PIN refused as shared") << "1234" << 4 << true << "Ana" << "sharedPIN" << "";
    QTest::newRow("PIN-only, nobody has it") << "0000" << 4 << true << "Ana" << "wrongPIN" << "";
    // This is Dule's own PIN and nobody shares it, so a search by PIN would find him. Only the
    // length, six digits against the expected four, explains the refusal.
    QTest::newRow("PIN-only, length checked first") << "123456" << 4 << true << "Ana" << "wrongPIN" << "";
}

void TestUiLogin::pinCheck()
{
    QFETCH(QString, pin);
    QFETCH(int, expectedLength);
    QFETCH(bool, pinOnly);
    QFETCH(QString, selected);
    QFETCH(QString, refusal);
    QFETCH(QString, loggedIn);

    // Its PIN is left unset, unlike the others', to show that typing "1234" does not match a
    // cashier who has none.
    Cashier noPin;
    noPin.name = QStringLiteral("NoPin");
    const QList<Cashier> cashiers { cashier("Ana", "1234"), cashier("Bojan", "1234", true), cashier("Ceca", "5678"),
                                    cashier("Dule", "123456"), noPin };
    // Stays empty when the row selects "", because no cashier in the list has an empty name.
    std::optional<Cashier> chosen;
    for (const Cashier& c : cashiers) {
        if (c.name == selected)
            chosen = c;
    }
    const LoginDecision decision = LoginPinCheck::check(pin, expectedLength, pinOnly, chosen, cashiers);
    QCOMPARE(decision.refusal, refusal);
    // A missing cashier is turned into an empty string, so one column covers both "nobody" and a
    // name.
    QCOMPARE(decision.cashier ? decision.cashier->name.value_or(QString()) : QString(), loggedIn);
}

void TestUiLogin::preselectsTheLastLoggedInCashier_data()
{
    QTest::addColumn<QString>("lastLoggedIn");
    QTest::addColumn<QString>("selected");
    QTest::newRow("nothing stored: the first") << "" << "Администратор";
    QTest::newRow("stored name") << "Јелена Јовановић" << "Јелена Јовановић";
    QTest::newRow("name no longer in the list: the first") << "Бивши Касир" << "Администратор";
}

void TestUiLogin::preselectsTheLastLoggedInCashier()
{
    QFETCH(QString, lastLoggedIn);
    QFETCH(QString, selected);
    StartupFixture f(m_sim);
    if (!lastLoggedIn.isEmpty())
        f.prefs().set(pref::lastLoggedIn, lastLoggedIn);
    auto* login = f.open<Login>(QStringLiteral("login"));
    QVERIFY(login);
    // Read before the list has been waited for: the page opens with four dots.
    QCOMPARE(login->pinDots()->count(), 4);
    QTRY_VERIFY(login->cashiersLoaded());
    QCOMPARE(login->selectedCashier()->name, selected);
    QVERIFY(login->chooser()->isVisible());
    QCOMPARE(login->chooser()->currentText(), selected);
    QCOMPARE(login->chooser()->count(), 3);
    f.screenshot(QStringLiteral("login"));
}

void TestUiLogin::fourthDigitLogsIn()
{
    StartupFixture f(m_sim);
    auto* login = f.open<Login>(QStringLiteral("login"));
    QTRY_VERIFY(login->cashiersLoaded());
    login->chooseCashier(QStringLiteral("Марко Петровић"));
    // The route changes at once, but the old page may be destroyed later, so its end is polled for
    // through this pointer.
    QPointer<Login> alive(login);
    // Three digits must only be shown; the fourth, typed separately, is what submits.
    typePin(login, QStringLiteral("111"));
    QCOMPARE(login->pinDots()->text(), QStringLiteral("111"));
    typePin(login, QStringLiteral("1"));
    QCOMPARE(f.topRoute(), QStringLiteral("loaderPage"));
    QTRY_VERIFY(!alive);
    QCOMPARE(f.data().cashier->name, QStringLiteral("Марко Петровић"));
    QCOMPARE(f.data().invoice.cashier, QStringLiteral("Марко Петровић"));
    // The same preference that preselectsTheLastLoggedInCashier() fills by hand, so a login
    // decides who is selected next time.
    QCOMPARE(f.prefs().get(pref::lastLoggedIn), QStringLiteral("Марко Петровић"));
    QCOMPARE(f.data().tabLength, 3);
}

void TestUiLogin::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("submitKey");
    QTest::addColumn<QString>("message");
    QTest::newRow("submit key on an empty PIN") << "" << true << "requiredPin";
    QTest::newRow("submit key with three digits") << "123" << true << "wrongPIN";
    QTest::newRow("wrong PIN of the right length") << "9999" << false << "wrongPIN";
    // "1111" logs Марко Петровић in above, but here the first cashier is still selected, so it is
    // refused.
    QTest::newRow("another cashier's PIN") << "1111" << false << "wrongPIN";
}

void TestUiLogin::refusals()
{
    QFETCH(QString, typed);
    QFETCH(bool, submitKey);
    QFETCH(QString, message);
    StartupFixture f(m_sim);
    auto* login = f.open<Login>(QStringLiteral("login"));
    QTRY_VERIFY(login->cashiersLoaded());
    typePin(login, typed);
    // Needed only for the rows with fewer than four digits; the four-digit rows have already
    // submitted themselves while typing.
    if (submitKey)
        login->keyboard()->rightKey()->press();
    QCOMPARE(login->attemptMessage(), message);
    QCOMPARE(refusalShown(login), message);
    // The refused digits are cleared, so the next attempt starts from an empty PIN, while the
    // selected cashier stays as it was.
    QCOMPARE(login->pinController()->text(), QString());
    QCOMPARE(login->selectedCashier()->name, QStringLiteral("Администратор"));
    QCOMPARE(f.navigator()->currentPage(), login);
    QVERIFY(!f.data().cashier);
    // The bar stays until it is closed.
    QTest::qWait(50);
    QCOMPARE(refusalShown(login), message);
    f.screenshot(QStringLiteral("login-refused"));
}

void TestUiLogin::sixDigitCashierSubmitsOnTheSixthDigit()
{
    StartupFixture f(m_sim);
    m_sim.failNext(QStringLiteral("users"), 200,
                   Json::array({ cashierJson("Ana", "1234", false, 1), cashierJson("Dule", "123456", false, 2) }));
    auto* login = f.open<Login>(QStringLiteral("login"));
    QTRY_VERIFY(login->cashiersLoaded());
    // Ana, first in the list, has a four-digit PIN; choosing Dule must raise the expected length
    // and the number of dots to six.
    login->chooseCashier(QStringLiteral("Dule"));
    QCOMPARE(login->expectedPinLength(), 6);
    QCOMPARE(login->pinDots()->count(), 6);
    // Four digits would submit for Ana. Here the page must stay, and only the remaining two
    // complete the PIN.
    typePin(login, QStringLiteral("1234"));
    QCOMPARE(f.navigator()->currentPage(), login);
    typePin(login, QStringLiteral("56"));
    QCOMPARE(f.topRoute(), QStringLiteral("loaderPage"));
    QCOMPARE(f.data().cashier->name, QStringLiteral("Dule"));
}

void TestUiLogin::pinOnlyMode_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("loggedIn"); // empty: refused
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a PIN of one cashier") << "5678" << "Ceca" << "";
    // Right, but it cannot tell who types: the cashier is told so, not that the PIN is wrong.
    QTest::newRow("a PIN two cashiers share") << "1234" << "" << "sharedPIN";
    QTest::newRow("a PIN of nobody") << "0000" << "" << "wrongPIN";
}

void TestUiLogin::pinOnlyMode()
{
    QFETCH(QString, pin);
    QFETCH(QString, loggedIn);
    QFETCH(QString, refusal);
    StartupFixture f(m_sim);
    f.prefs().set(pref::pinOnlyLogin, true);
    m_sim.failNext(QStringLiteral("users"), 200,
                   Json::array({ cashierJson("Ana", "1234", false, 1), cashierJson("Bojan", "1234", true, 2),
                                 cashierJson("Ceca", "5678", false, 3) }));
    auto* login = f.open<Login>(QStringLiteral("login"));
    QTRY_VERIFY(login->cashiersLoaded());
    // With the PIN alone deciding, there is nobody to choose, so the chooser is hidden although
    // three cashiers were read.
    QVERIFY(!login->chooser()->isVisible());
    typePin(login, pin);
    if (loggedIn.isEmpty()) {
        QCOMPARE(refusalShown(login), refusal);
        QVERIFY(!f.data().cashier);
        QCOMPARE(f.navigator()->currentPage(), login);
    } else {
        QCOMPARE(f.data().cashier->name, loggedIn);
        QCOMPARE(f.topRoute(), QStringLiteral("loaderPage"));
    }
}

void TestUiLogin::noCashierListRefusesEveryPin()
{
    StartupFixture f(m_sim);
    m_sim.failNext(QStringLiteral("users"), 500, Json { { "message", "down" } });
    auto* login = f.open<Login>(QStringLiteral("login"));
    // Becomes true after a failed read too, so it means that the read has ended, not that there
    // are cashiers.
    QTRY_VERIFY(login->cashiersLoaded());
    QVERIFY(login->cashiers().isEmpty());
    QVERIFY(!login->chooser()->isVisible());
    typePin(login, QStringLiteral("1234"));
    QCOMPARE(refusalShown(login), QStringLiteral("wrongPIN"));
    QVERIFY(!f.data().cashier);
}

// The help button stands on the primary-coloured ground: its ring must stand out from it.
void TestUiLogin::helpButtonShowsItsFocus()
{
    StartupFixture f(m_sim);
    auto* login = f.open<Login>(QStringLiteral("login"));
    QTRY_VERIFY(login->cashiersLoaded());
    // Tabbing starts from the widget that has the focus, so the keyboard must have received it
    // first.
    QTRY_VERIFY(login->keyboard()->hasFocus());
    QWidget* help = login->findChild<QWidget*>(QStringLiteral("loginHelp"));
    // Taken before any Tab is sent, as the picture without the ring to compare against.
    const QImage unfocused = f.grabAround(help);
    // Each Tab goes to whichever widget holds the focus at that moment. The loop stops once the
    // button is reached and gives up after three, so a button out of reach fails the check below
    // instead of looping on.
    for (int tab = 0; tab < 3 && !help->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(help->hasFocus());
    QVERIFY(StartupFixture::strongestChange(unfocused, f.grabAround(help)) >= 3.0);
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included here,
// after the definition it refers to.
QTEST_MAIN(TestUiLogin)
#include "test_ui_login.moc"
