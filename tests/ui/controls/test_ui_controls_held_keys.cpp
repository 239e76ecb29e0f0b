#include "keyboard/keyboard.h"
#include "keyboard/server_key_verdicts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form as the cashier meets it: the code's Return moves the keyboard to the quantity, whose
// Return confirms; a notes field of several lines; a button; an F-key shortcut.
struct HeldKeysForm {
    QWidget window;
    QLineEdit* code = new QLineEdit;
    QLineEdit* quantity = new QLineEdit;
    QPlainTextEdit* notes = new QPlainTextEdit;
    QPushButton* button = new QPushButton(QStringLiteral("OK"));
    int codeReturns = 0;
    int quantityReturns = 0;
    int clicks = 0;
    int shortcuts = 0;

    HeldKeysForm()
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* control : std::initializer_list<QWidget*> { code, quantity, notes, button })
            column->addWidget(control);
        QObject::connect(code, &QLineEdit::returnPressed, code, [this] {
            ++codeReturns;
            quantity->setFocus();
        });
        QObject::connect(quantity, &QLineEdit::returnPressed, quantity, [this] { ++quantityReturns; });
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        auto* print = new QShortcut(QKeySequence(Qt::Key_F9), &window);
        QObject::connect(print, &QShortcut::activated, &window, [this] { ++shortcuts; });
        window.show();
    }
};

QString textOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_A:
        return QStringLiteral("a");
    default:
        return {};
    }
}

// Sent to what has the keyboard, as the platform does; `repeats` more presses marked as a held
// key's, then the release.
void hold(int key, int repeats)
{
    auto send = [key](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, textOf(key), repeat);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i)
        send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, false);
}

} // namespace

class TestUiControlsHeldKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { keyboard::install(); }
    void actionKeysActOnce();
    void typingRepeatsOnItsControlOnly();
    void releaseReachesOnlyTheControlPressed();
    void serverMakesTheRepeats_data();
    void serverMakesTheRepeats();
    void repeatsNeverDeliveredAreNoOtherPress();
};

// Return, space and an F-key held down act once, wherever the first press sent the keyboard: the
// quantity takes none of the code's Return, the button is pressed once.
void TestUiControlsHeldKeys::actionKeysActOnce()
{
    HeldKeysForm form;
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.code->setFocus();
    hold(Qt::Key_Return, 5);
    QCOMPARE(form.codeReturns, 1);
    QCOMPARE(form.quantityReturns, 0);
    QCOMPARE(QApplication::focusWidget(), form.quantity);
    hold(Qt::Key_Return, 5);
    QCOMPARE(form.quantityReturns, 1);

    form.button->setFocus();
    hold(Qt::Key_Space, 5);
    QCOMPARE(form.clicks, 1);
    hold(Qt::Key_F9, 5);
    QCOMPARE(form.shortcuts, 1);
}

// Typing, erasing, new lines and Tab repeat: on the control that took the first press, and no
// further once the keyboard has left it (Tab moves it on by itself).
void TestUiControlsHeldKeys::typingRepeatsOnItsControlOnly()
{
    HeldKeysForm form;
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.code->setFocus();
    hold(Qt::Key_A, 3);
    QCOMPARE(form.code->text(), QStringLiteral("aaaa"));
    hold(Qt::Key_Backspace, 2);
    QCOMPARE(form.code->text(), QStringLiteral("a"));

    // The keyboard moved while the key was held: the repeats reach neither control.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(form.code, &press);
    form.quantity->setFocus();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QApplication::sendEvent(form.quantity, &again);
    QCOMPARE(form.code->text(), QStringLiteral("aa"));
    QCOMPARE(form.quantity->text(), QString());

    form.notes->setFocus();
    hold(Qt::Key_Return, 2);
    QCOMPARE(form.notes->blockCount(), 4);

    form.code->setFocus();
    hold(Qt::Key_Tab, 2);
    QCOMPARE(QApplication::focusWidget(), form.button);
}

// A press that moved the keyboard on leaves its release behind: the control it went to never
// sees a release without its press.
void TestUiControlsHeldKeys::releaseReachesOnlyTheControlPressed()
{
    class Releases : public QPushButton {
    public:
        int count = 0;

    protected:
        void keyReleaseEvent(QKeyEvent* event) override
        {
            ++count;
            QPushButton::keyReleaseEvent(event);
        }
    };
    HeldKeysForm form;
    auto* next = new Releases;
    form.window.layout()->addWidget(next);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    form.button->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.button, &press);
    next->setFocus();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(next, &release);
    QCOMPARE(next->count, 0);
    // Pressed and released on it, the release comes.
    hold(Qt::Key_Return, 0);
    QCOMPARE(next->count, 1);
}


void TestUiControlsHeldKeys::serverMakesTheRepeats_data()
{
    // The server's events ("p" a press, "r" a release, of a scan code at a time) and what each press
    // is, in order: F a new press, T a repeat; every press is asked for in turn, as Qt delivers it.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("verdicts");
    QTest::addRow("a held key repeats after the delay, then at the interval")
        << "p36@1000 r36@1660 p36@1660 r36@1700 p36@1700 r36@1760" << "FTT";
    QTest::addRow("a scanner's run of one digit at 0 ms") << "p10@5 r10@5 p10@5 r10@5 p10@5 r10@5" << "FFF";
    QTest::addRow("at 2 ms") << "p10@5 r10@6 p10@6 r10@8 p10@8 r10@9" << "FFF";
    QTest::addRow("a press held up by a busy machine, then the next digit at once")
        << "p10@100 r10@160 p10@160 r10@161" << "FF";
    QTest::addRow("a release that reached another client") << "p36@100 p36@5000 r36@5100" << "FF";
    QTest::addRow("another key between") << "p36@1000 r36@1660 p37@1660 r37@1700 p36@1700" << "FFF";
    QTest::addRow("the server's clock wraps") << "p36@4294967000 r36@364 p36@364" << "FT";
}

// A press is a repeat only when the X server made it one, and the verdict of a press Qt never
// delivered (a window blocked by a modal dialog) is no other press's.
void TestUiControlsHeldKeys::serverMakesTheRepeats()
{
    QFETCH(QString, events);
    QFETCH(QString, verdicts);
    ServerKeyVerdicts server;
    QList<std::pair<quint32, quint32>> presses;
    for (const QString& event : events.split(u' ')) {
        const QStringList parts = event.mid(1).split(u'@');
        const quint32 code = parts.at(0).toUInt();
        const quint32 time = parts.at(1).toUInt();
        const bool press = event.startsWith(u'p');
        server.read(press, code, time);
        if (press)
            presses.append({ code, time });
    }
    QString said;
    for (const auto& press : presses)
        said += server.verdict(press.first, press.second).value_or(false) ? u'T' : u'F';
    QCOMPARE(said, verdicts);
}

// Held down while a dialog was open, the key's repeats went to the blocked window, which Qt never
// delivers: the next press, whenever it comes, is new.
void TestUiControlsHeldKeys::repeatsNeverDeliveredAreNoOtherPress()
{
    ServerKeyVerdicts server;
    server.read(true, 36, 1000);
    for (quint32 time = 1660; time < 2500; time += 40) {
        server.read(false, 36, time);
        server.read(true, 36, time);
    }
    server.read(false, 36, 2510);
    QCOMPARE(server.verdict(36, 1000), std::optional<bool>(false));
    server.read(true, 36, 9000);
    QCOMPARE(server.verdict(36, 9000), std::optional<bool>(false));
    // A press never read (a key the application sends itself) is not judged.
    QCOMPARE(server.verdict(36, 9001), std::nullopt);
}

QTEST_MAIN(TestUiControlsHeldKeys)
#include "test_ui_controls_held_keys.moc"
