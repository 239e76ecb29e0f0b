/*
 * Exercises the intro page together with its carousel, page dots, terms dialog and token fetch.
 * The page takes its state from the fixture: the termsOfUseAccepted preference decides whether the
 * terms appear after a delay, while authData, isAuthorized and authError decide the button text,
 * the spinner and the error card. Tests therefore set these before opening the route, and script
 * replies on m_sim before the action that asks for them. Actions go in as clicks or raw key
 * events, and results are read from the widgets, the navigator's overlays, the preferences and the
 * request journal.
 */
#include "startup_fixture.h"

#include "screens/intro/intro_page.h"
#include "screens/intro/terms_of_use_dialog.h"
#include "widgets/alert_dialog.h"
#include "widgets/carousel.h"
#include "widgets/page_dots.h"
#include "widgets/progress_ring.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

// Returns the first alert among the overlays, or null if there is none, so it can be polled with
// QTRY_VERIFY. The pointer is good only while that alert stays open.
AlertDialog* alertOn(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (auto* alert = qobject_cast<AlertDialog*>(overlay))
            return alert;
    }
    return nullptr;
}

// Works like alertOn. The lookups are separate because an alert and the terms can be open
// together, as after a refused acceptance.
TermsOfUseDialog* termsOn(Navigator* navigator)
{
    for (QWidget* overlay : navigator->overlays()) {
        if (auto* terms = qobject_cast<TermsOfUseDialog*>(overlay))
            return terms;
    }
    return nullptr;
}

// Sends a press without its release, which QTest::keyClick cannot do. The event goes straight to
// the target, whichever widget has the focus, and is handled before the call returns. autoRepeat
// marks the press as coming from a key held down.
void pressKey(QWidget* target, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &press);
}

void releaseKey(QWidget* target, Qt::Key key)
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// A single colour lets one pixel tell which slide is drawn at a place.
QPixmap colourSlide(const QColor& colour)
{
    QPixmap slide(64, 40);
    slide.fill(colour);
    return slide;
}

} // namespace

class TestUiIntro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carouselWrapsAndReportsPages();
    void carouselWithOneSlideStandsStill();
    void slidesFromTheEnvironment_data();
    void slidesFromTheEnvironment();
    void termsErrorKeepsTheDialog();
    void acceptedTermsShowNoDialog();
    void tokenStates_data();
    void tokenStates();
    void enterAndSpaceActOnKeyDownOnly_data();
    void enterAndSpaceActOnKeyDownOnly();
    void oneFetchAtATime();
    void tokenRefusalFromTheMiddleware();
    void deviceRecordWithoutBranchAndSerial();

private:
    // Shared by the tests of this class, so a setting such as a delay has to be put back by the
    // test that made it.
    SimHarness m_sim;
};

void TestUiIntro::carouselWrapsAndReportsPages()
{
    StartupFixture f(m_sim);
    Carousel carousel;
    carousel.resize(400, 200);
    carousel.setSlides({ colourSlide(Qt::red), colourSlide(Qt::green), colourSlide(Qt::blue) });
    QVERIFY(carousel.isAutoPlaying());
    // Moved by hand here, so that the timer does not move it in between.
    carousel.setAutoPlay(false);
    QSignalSpy pages(&carousel, &Carousel::pageChanged);
    QCOMPARE(carousel.currentIndex(), 0);
    // The animation is found as a child object, so that the test can wait until the slide has come
    // to rest.
    auto* slide = carousel.findChild<QVariantAnimation*>();
    QVERIFY(slide);
    const auto atRest = [slide] { return slide->state() == QAbstractAnimation::Stopped; };
    // Three steps forward from slide 0 of 3; the last one wraps from 2 to 0. Waiting for rest as
    // well as for the index lets the following step start from a standing slide.
    for (int expected : { 1, 2, 0 }) {
        carousel.next();
        QTRY_COMPARE(carousel.currentIndex(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), 10000);
    }
    QStringList seen;
    for (const auto& page : pages)
        seen << page.first().toString();
    // Joining the recorded pages also catches surplus signals: one more emission would lengthen
    // the string.
    QCOMPARE(seen.join(QLatin1Char(',')), QStringLiteral("1,2,0"));
    QCOMPARE(pages.last().first().toInt(), 0);
    // Backwards from slide 0 wraps to the last slide, 2.
    carousel.previous();
    QTRY_COMPARE(carousel.currentIndex(), 2);

    // Half-width pages show the neighbours at the sides.
    QTRY_VERIFY_WITH_TIMEOUT(atRest(), 10000);
    // At half width a page takes 200 of the 400 pixels and is centred from 100 to 300. So x=200
    // lies on the current slide 2 (blue), x=20 on slide 1 (green) and x=380 on slide 0 (red),
    // which follows by wrapping.
    carousel.setViewportFraction(0.5);
    const QImage picture = carousel.grab().toImage();
    QCOMPARE(picture.pixelColor(200, 100), QColor(Qt::blue));
    QCOMPARE(picture.pixelColor(20, 100), QColor(Qt::green));
    QCOMPARE(picture.pixelColor(380, 100), QColor(Qt::red));
}

void TestUiIntro::carouselWithOneSlideStandsStill()
{
    StartupFixture f(m_sim);
    Carousel carousel;
    carousel.setSlides({ colourSlide(Qt::red) });
    QVERIFY(!carousel.isAutoPlaying());
    carousel.next();
    // Leaves time for a movement started by mistake to change the index.
    QTest::qWait(50);
    QCOMPARE(carousel.currentIndex(), 0);

    PageDots dots;
    dots.setCount(3);
    dots.setCurrent(1);
    dots.resize(dots.sizeHint());
    QCOMPARE(dots.sizeHint(), QSize(36, 28));
    // The numbers fit 12 pixels of width per dot: dot 1 starts at 12 + 2 = 14, and a dot 8 high is
    // centred in 28 at (28 - 8) / 2 = 10.
    QCOMPARE(dots.dotRect(1), QRect(14, 10, 8, 8));
    QPixmap picture(dots.size());
    // The black ground stays visible through the middle of a ring, while the current dot is white
    // there.
    picture.fill(Qt::black);
    dots.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage image = picture.toImage();
    QCOMPARE(image.pixelColor(dots.dotRect(1).center()), QColor(Qt::white)); // filled
    QCOMPARE(image.pixelColor(dots.dotRect(0).center()), QColor(Qt::black)); // a ring
}

void TestUiIntro::slidesFromTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("autoPlay");
    QTest::newRow("default set") << QByteArray()
                                 << QStringList { ":/assets/images/i9100-1.jpg", ":/assets/images/i9100-2.jpg",
                                                  ":/assets/images/i9100-3.jpg" }
                                 << true;
    // A count of 1 keeps only the first image, and with nothing to move to the carousel does not
    // play.
    QTest::newRow("one slide") << QByteArray("INTRO_SLIDE_COUNT=1\n")
                               << QStringList { ":/assets/images/i9100-1.jpg" } << false;
}

void TestUiIntro::slidesFromTheEnvironment()
{
    QFETCH(QByteArray, env);
    QFETCH(QStringList, paths);
    QFETCH(bool, autoPlay);
    StartupFixture f(m_sim, env);
    // Accepted beforehand, so that the terms dialog does not open over the page.
    f.prefs().set(pref::termsOfUseAccepted, true);
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    QCOMPARE(intro->slidePaths(), paths);
    // Loading the images proves that the resources exist; comparing the paths alone would not.
    for (const QString& path : paths)
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    QCOMPARE(intro->carousel()->count(), paths.size());
    QCOMPARE(intro->dots()->count(), paths.size());
    QCOMPARE(intro->dots()->current(), 0);
    QCOMPARE(intro->carousel()->isAutoPlaying(), autoPlay);
    if (autoPlay) {
        // Checks that the dots and slideIndex() follow the carousel. A single slide does not move,
        // so that row leaves this part out.
        intro->carousel()->next();
        QTRY_COMPARE(intro->dots()->current(), 1);
        QCOMPARE(intro->slideIndex(), 1);
    }
}

void TestUiIntro::termsErrorKeepsTheDialog()
{
    StartupFixture f(m_sim);
    QElapsedTimer clock;
    // Started before the page is opened, so the measured time covers at least the whole pause.
    clock.start();
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    QVERIFY(!intro->loginButton()->isVisible());
    QVERIFY(!termsOn(f.navigator()));
    // Not before the pause, however long a loaded machine takes to get there.
    QTRY_VERIFY(termsOn(f.navigator()));
    // The 5 percent allowance is for Qt's coarse timers, which may fire that much early.
    QVERIFY2(clock.elapsed() >= IntroPage::kTermsDelayMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    TermsOfUseDialog* terms = termsOn(f.navigator());
    f.screenshot(QStringLiteral("intro-terms"));

    // Refuses just one request, and only a POST, so the second acceptance further down goes
    // through.
    m_sim.failNext(QStringLiteral("settings"), 500, Json { { "message", "refused" } }, 1, QStringLiteral("POST"));
    terms->acceptButton()->click();
    QTRY_VERIFY(alertOn(f.navigator()));
    AlertDialog* alert = alertOn(f.navigator());
    QCOMPARE(alert->title(), QStringLiteral("error"));
    QCOMPARE(alert->message(), QStringLiteral("setSyncReceiptsError"));
    QVERIFY(termsOn(f.navigator()));
    // A refused acceptance leaves no trace in the preferences, and the login button stays out of
    // reach until the middleware has agreed.
    QVERIFY(!f.prefs().contains(pref::termsOfUseAccepted));
    QVERIFY(!intro->termsAccepted());
    alert->okButton()->click();
    QTRY_VERIFY(!alertOn(f.navigator()));
    QVERIFY(terms->acceptButton()->isEnabled());

    // From the keyboard: the accept button holds the focus; Escape cannot dismiss the terms,
    // Enter accepts them.
    QTRY_VERIFY(terms->acceptButton()->hasFocus());
    pressKey(terms->acceptButton(), Qt::Key_Escape);
    releaseKey(terms->acceptButton(), Qt::Key_Escape);
    QTest::qWait(20);
    QVERIFY(termsOn(f.navigator()));
    pressKey(terms->acceptButton(), Qt::Key_Return);
    releaseKey(terms->acceptButton(), Qt::Key_Return);
    QTRY_VERIFY(!termsOn(f.navigator()));
    QCOMPARE(f.prefs().get(pref::termsOfUseAccepted), true);
    QVERIFY(intro->termsAccepted());
    QVERIFY(intro->loginButton()->isVisible());
    const auto posts = m_sim.journal(QStringLiteral("settings"));
    // The refused request is in the journal too, so the two entries are the failed attempt and the
    // successful one.
    QCOMPARE(posts.size(), qsizetype(2));
    QCOMPARE(Json::parse(posts.last().body.toStdString()).dump(), Json({ { "syncReceipts", true } }).dump());
}

void TestUiIntro::acceptedTermsShowNoDialog()
{
    StartupFixture f(m_sim);
    f.prefs().set(pref::termsOfUseAccepted, true);
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    QVERIFY(intro->loginButton()->isVisible());
    // Waits beyond the moment when the dialog would have opened; an earlier check would pass in
    // any case.
    QTest::qWait(IntroPage::kTermsDelayMs + 200);
    QVERIFY(!termsOn(f.navigator()));
}

void TestUiIntro::tokenStates_data()
{
    QTest::addColumn<int>("state"); // 0 waiting, 1 token, 2 refused with a key, 3 refused without one
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<bool>("spinner");
    QTest::addColumn<QString>("error"); // empty: no error card
    QTest::newRow("fetch running") << 0 << "" << true << "";
    QTest::newRow("token received") << 1 << "login" << false << "";
    QTest::newRow("refused: conflict") << 2 << "repeat" << false << "deviceRegisteredErrorConflict(p=SIM-0001)";
    // Without an authError the page falls back to the "Other" key. The p value in both refusals is
    // the serial number from the device data.
    QTest::newRow("refused without a key") << 3 << "repeat" << false << "deviceRegisteredErrorOther(p=SIM-0001)";
}

void TestUiIntro::tokenStates()
{
    QFETCH(int, state);
    QFETCH(QString, buttonText);
    QFETCH(bool, spinner);
    QFETCH(QString, error);
    StartupFixture f(m_sim);
    f.prefs().set(pref::termsOfUseAccepted, true);
    f.data().deviceData = Json { { "serialNumber", "SIM-0001" }, { "branch", "main" }, { "versionCode", 7 } };
    // State 0 sets neither authData nor isAuthorized, and the page takes that as a fetch still
    // running. For state 1 the mere presence of authData is enough, even with default contents.
    if (state == 1)
        f.data().authData = AuthData {};
    if (state >= 2) {
        f.data().isAuthorized = false;
        if (state == 2)
            f.data().authError = QStringLiteral("deviceRegisteredErrorConflict");
    }
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    QCOMPARE(intro->loginButton()->text(), buttonText);
    QCOMPARE(intro->loginSpinner()->isVisible(), spinner);
    QCOMPARE(intro->loginSpinner()->isSpinning(), spinner);
    QCOMPARE(intro->errorCard()->isVisible(), !error.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(intro->errorText()->text(), error);
    const auto labels = intro->deviceLabels();
    QCOMPARE(labels[0]->text(), QStringLiteral("main"));
    QCOMPARE(labels[1]->text(), QStringLiteral("SIM-0001"));
    QCOMPARE(labels[2]->text(), QStringLiteral("7"));
    f.screenshot(QStringLiteral("intro-state-%1").arg(state));
    // The wide layout: the carousel shows half-width pages, and the button takes a third of the
    // width, 1280 / 3 = 426 in whole numbers.
    f.window().resize(1280, 800);
    QTRY_COMPARE(intro->width(), 1280);
    QCOMPARE(intro->carousel()->viewportFraction(), 0.5);
    QCOMPARE(intro->loginButton()->width(), 1280 / 3);
    f.screenshot(QStringLiteral("intro-state-%1-wide").arg(state));
}

void TestUiIntro::enterAndSpaceActOnKeyDownOnly_data()
{
    QTest::addColumn<bool>("autologin");
    QTest::addColumn<QString>("next");
    QTest::newRow("to login") << false << "loginPage";
    // With automatic login enabled the login page is skipped.
    QTest::newRow("automatic login: to the loader") << true << "loaderPage";
}

void TestUiIntro::enterAndSpaceActOnKeyDownOnly()
{
    QFETCH(bool, autologin);
    QFETCH(QString, next);
    StartupFixture f(m_sim);
    // A token is present from the start, so only the terms can hold the keys back.
    f.data().authData = AuthData {};
    f.prefs().set(pref::prefAutologinEnabled, autologin);
    QPointer<IntroPage> intro = f.open<IntroPage>(QStringLiteral("intro"));
    // Before the terms are accepted the keys do nothing.
    pressKey(intro, Qt::Key_Return);
    pressKey(intro, Qt::Key_Space);
    QCOMPARE(f.navigator()->currentPage(), intro.data());
    f.prefs().set(pref::termsOfUseAccepted, true);
    // The page is opened anew, so that it starts with the accepted terms. The QPointer is then set
    // to the new instance.
    f.navigator()->pushReplacementNamed(QStringLiteral("intro"));
    intro = qobject_cast<IntroPage*>(f.navigator()->currentPage());
    QVERIFY(intro);
    // Neither a release nor a repeated press may act. Otherwise a key still held from the page
    // before would carry the user straight through this one.
    releaseKey(intro, Qt::Key_Return);
    pressKey(intro, Qt::Key_Space, true);
    QCOMPARE(f.navigator()->currentPage(), intro.data());
    pressKey(intro, Qt::Key_Space);
    // Only a fresh press leaves the page, which is destroyed on the way.
    QTRY_VERIFY(!intro);
    QCOMPARE(f.topRoute(), next);
}

void TestUiIntro::oneFetchAtATime()
{
    StartupFixture f(m_sim);
    f.prefs().set(pref::termsOfUseAccepted, true);
    f.data().isAuthorized = false;
    f.data().authError = QStringLiteral("deviceRegisteredErrorAuthFailed");
    // Keeps the first fetch open long enough for the further presses to arrive while it is
    // running.
    m_sim.delay(QStringLiteral("device/token"), 400);
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    QCOMPARE(intro->loginButton()->text(), QStringLiteral("repeat"));
    pressKey(intro, Qt::Key_Return);
    // Checked without waiting: the spinner replaces the error card while the key press is being
    // handled.
    QVERIFY(intro->loginSpinner()->isVisible());
    QVERIFY(!intro->errorCard()->isVisible());
    // Another key press and a click during the running fetch must both be ignored; the journal
    // count of 1 below proves it.
    pressKey(intro, Qt::Key_Return);
    intro->loginButton()->click();
    QTRY_VERIFY(f.data().authData.has_value());
    QCOMPARE(intro->loginButton()->text(), QStringLiteral("login"));
    QCOMPARE(m_sim.journal(QStringLiteral("device/token")).size(), qsizetype(1));
    // A repeat asks the middleware for a forced fetch.
    QCOMPARE(m_sim.journal(QStringLiteral("device/token")).first().query, QStringLiteral("forceFetch=true"));
    // The harness outlives this test, so the delay is taken back for the tests that follow.
    m_sim.delay(QStringLiteral("device/token"), 0);
}

void TestUiIntro::tokenRefusalFromTheMiddleware()
{
    StartupFixture f(m_sim);
    f.prefs().set(pref::termsOfUseAccepted, true);
    f.data().isAuthorized = false;
    QVERIFY(m_sim.setModes(Json { { "tokenStatus", 409 } }));
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    intro->loginButton()->click();
    // Without an authError the page opens with the "Other" text, so waiting for the conflict text
    // cannot succeed on the starting state. Status 409 is what selects the conflict key.
    QTRY_COMPARE(intro->errorText()->text(), QStringLiteral("deviceRegisteredErrorConflict(p=SIM-0001)"));
    QVERIFY(intro->errorCard()->isVisible());
    QCOMPARE(intro->loginButton()->text(), QStringLiteral("repeat"));
    QCOMPARE(f.navigator()->currentPage(), intro);
}

void TestUiIntro::deviceRecordWithoutBranchAndSerial()
{
    StartupFixture f(m_sim);
    f.prefs().set(pref::termsOfUseAccepted, true);
    f.data().isAuthorized = false;
    // Used here to replace one reply, not to fail it: the status is 200, but the record has
    // neither branch nor serial number.
    m_sim.failNext(QStringLiteral("device"), 200, Json { { "info", "Model: S1, Sim" } });
    auto* intro = f.open<IntroPage>(QStringLiteral("intro"));
    intro->loginButton()->click();
    QTRY_VERIFY(f.data().authData.has_value());
    const auto labels = intro->deviceLabels();
    // Missing fields are shown as a dash and do not stop the token fetch. The labels hold branch,
    // serial number and version code in this order; the last shows 1 although the scripted record
    // carries no versionCode.
    QCOMPARE(labels[0]->text(), QStringLiteral("-"));
    QCOMPARE(labels[1]->text(), QStringLiteral("-"));
    QCOMPARE(labels[2]->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestUiIntro)
#include "test_ui_intro.moc"
