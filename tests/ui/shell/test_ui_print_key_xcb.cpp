// F10 held down on a real X server with auto-repeat on, as a person holds it: nothing prints while
// it is held, one print once it is let go. The server's repeats reach Qt as release and press pairs,
// some of which Qt cannot mark as repeats; only a real server shows that. The suite runs under
// Xvfb on the xcb platform (see tests.cmake) and skips elsewhere.
#include "layouts/print_key_watcher.h"
#include "support/x_tools.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using esir_test::runTool;

namespace {

// Counts the F10 presses that reach one control and how many of them came marked as repeats.
class HeldKeyCounter : public QObject {
public:
    explicit HeldKeyCounter(QObject* target)
        : m_target(target)
    {
        qApp->installEventFilter(this);
    }
    int presses = 0;
    int markedRepeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_target && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F10) {
                ++presses;
                markedRepeats += key->isAutoRepeat() ? 1 : 0;
            }
        }
        return false;
    }

private:
    QObject* m_target;
};

} // namespace

class TestUiPrintKeyXcb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void heldF10PrintsOnceAfterRelease();

private:
    QString m_xdotool;
};

void TestUiPrintKeyXcb::initTestCase()
{
    QString skip;
    m_xdotool = esir_test::xdotoolOnRealX(skip);
    if (m_xdotool.isEmpty())
        QSKIP(qPrintable(skip));
    // The test proves something only where the server repeats a held key.
    const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset"));
    if (!xset.isEmpty()) {
        const std::optional<QString> settings = runTool(xset, { QStringLiteral("q") });
        QVERIFY(settings);
        QVERIFY2(settings->contains(QRegularExpression(QStringLiteral("auto repeat:\\s+on"))),
            "the X server's auto-repeat is off");
    }
}

void TestUiPrintKeyXcb::cleanup()
{
    // A failure must not leave the key held on the server.
    if (!m_xdotool.isEmpty())
        runTool(m_xdotool, { QStringLiteral("keyup"), QStringLiteral("F10") });
}

void TestUiPrintKeyXcb::heldF10PrintsOnceAfterRelease()
{
    QWidget window;
    window.resize(1280, 800);
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> printedAt;
    new PrintKeyWatcher(&window, [&] { printedAt.append(clock.elapsed()); });
    HeldKeyCounter counter(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QVERIFY(runTool(m_xdotool, { QStringLiteral("keydown"), QStringLiteral("F10") }));
    QTest::qWait(1500);
    QVERIFY2(counter.presses > 1,
        qPrintable(QStringLiteral("the server repeated nothing (%1 presses)").arg(counter.presses)));
    QVERIFY2(printedAt.isEmpty(),
        qPrintable(QStringLiteral("printed while held, after %1 ms (%2 presses, %3 marked as repeats)")
                       .arg(printedAt.value(0))
                       .arg(counter.presses)
                       .arg(counter.markedRepeats)));

    const qint64 released = clock.elapsed();
    QVERIFY(runTool(m_xdotool, { QStringLiteral("keyup"), QStringLiteral("F10") }));
    QTRY_COMPARE(printedAt.size(), 1);
    QVERIFY(printedAt.front() >= released);
    QTest::qWait(300);
    QCOMPARE(printedAt.size(), 1);
}

QTEST_MAIN(TestUiPrintKeyXcb)
#include "test_ui_print_key_xcb.moc"
