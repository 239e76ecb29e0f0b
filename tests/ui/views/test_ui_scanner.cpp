/*
 * Exercises the scanner page, the barcode decoder and the overlay of the scan window without a
 * real camera. Tests draw QR codes with libqrencode and feed them as frames through a fake source;
 * the page decodes a frame, closes itself and then hands one text to a callback. Each test starts
 * with a navigator holding one page, so a count of 2 means the scanner is open and 1 means it has
 * closed. The hand-over comes after a delay, so the tests wait both for what must happen and for
 * what must not.
 */
#include "support/fake_translator.h"
#include "utils/navigator.h"
#include "widgets/scanner/barcode_decoder.h"
#include "widgets/scanner/frame_source.h"
#include "widgets/scanner/qr_code_view.h"
#include "widgets/scanner/scan_window_overlay.h"

#include <QPainter>
#include <QToolButton>
#include <QTest>

#include <memory>
#include <optional>
#include <qrencode.h>

// Lets the types travel through QVariant, which the test table columns and QFETCH need.
Q_DECLARE_METATYPE(TorchState)
Q_DECLARE_METATYPE(ScannedCode)

namespace {

// A camera that shows what the test feeds it.
class FakeFrameSource final : public FrameSource {
public:
    bool available = true;
    bool active = false;
    int starts = 0;
    int stops = 0;
    TorchState torch = TorchState::off;
    // Set when the source goes with the page that owns it: whether it was still running then.
    std::shared_ptr<std::optional<bool>> activeWhenDestroyed = std::make_shared<std::optional<bool>>();

    // The optional stays empty while the source lives, so has_value() also tells that it has been
    // destroyed. The shared pointer keeps the answer readable after that.
    ~FakeFrameSource() override { *activeWhenDestroyed = active; }

    bool isAvailable() const override { return available; }
    void start() override
    {
        active = true;
        ++starts;
    }
    void stop() override
    {
        active = false;
        ++stops;
    }
    bool isActive() const override { return active; }
    TorchState torchState() const override { return torch; }
    void toggleTorch() override
    {
        // Any state other than on turns to on. The new state is stored before the signal goes out,
        // so a listener that asks torchState() gets the new one.
        torch = torch == TorchState::on ? TorchState::off : TorchState::on;
        Q_EMIT torchStateChanged();
    }
    // Sends the frame whether or not the source is active, which lets closeGivesNoCallback()
    // deliver one after the stop.
    void feed(const QImage& frame) { Q_EMIT frameReady(frame); }
};

// A QR code of `text`, `moduleSize` pixels a module, with a quiet zone of four modules.
QImage qrImage(const QString& text, int moduleSize = 6)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest size that holds the text. The result belongs to
    // the caller and is released by QRcode_free() below.
    QRcode* code = QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    const int modules = code->width;
    // Eight modules are added for the quiet zone, four on each side. A code of 21 modules gives
    // (21 + 8) * 6 = 174 pixels.
    const int side = (modules + 8) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the lowest bit of each byte says whether a module is black; the other bits
            // carry details of the encoding and have to be masked off.
            if (code->data[y * modules + x] & 1)
                painter.fillRect(
                    (x + 4) * moduleSize, (y + 4) * moduleSize, moduleSize, moduleSize, Qt::black);
        }
    }
    QRcode_free(code);
    return image;
}

// Two codes side by side on one frame.
QImage twoCodes(const QString& left, const QString& right)
{
    const QImage a = qrImage(left);
    const QImage b = qrImage(right);
    // The 60 extra pixels are 20 at the left, 20 between the codes and 20 at the right, and the 40
    // are 20 above and 20 below. The second code therefore starts at a.width() + 40.
    QImage frame(a.width() + b.width() + 60, qMax(a.height(), b.height()) + 40, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage(20, 20, a);
    painter.drawImage(a.width() + 40, 20, b);
    return frame;
}

} // namespace

// The camera scanner page fed frames by a fake camera.
class TestUiScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void decodesQrCodes();
    void oneCodeIsHandedOverAfterThePageCloses();
    void twoCodesGiveOneCallback();
    void detectionRules_data();
    void detectionRules();
    void closeGivesNoCallback();
    void torchIcon_data();
    void torchIcon();
    void noCameraCanStillBeClosed();
    void scanWindowIsCentred();

private:
    // Replaced for every test: init() and cleanup() run around each test and each table row.
    std::unique_ptr<FakeTranslator::Scope> m_translator;
    Navigator* m_navigator = nullptr;
};

void TestUiScanner::init()
{
    m_translator = std::make_unique<FakeTranslator::Scope>();
    m_navigator = new Navigator;
    m_navigator->resize(600, 500);
    // The page below the scanner, named as the screens are: the keyboard rests on it between them.
    auto* below = new QWidget;
    below->setAccessibleName(QStringLiteral("below"));
    m_navigator->push(below);
    m_navigator->show();
}

void TestUiScanner::cleanup()
{
    // The navigator goes first, so its pages are taken down while the translator is still in
    // place.
    delete m_navigator;
    m_navigator = nullptr;
    m_translator.reset();
}

void TestUiScanner::decodesQrCodes()
{
    const QList<ScannedCode> codes = decodeBarcodes(qrImage(QStringLiteral("8600000000017")));
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().text, std::optional<QString>(QStringLiteral("8600000000017")));
    // A null image and a blank one both give an empty list, so callers need no check of their own
    // before decoding.
    QVERIFY(decodeBarcodes(QImage()).isEmpty());
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(decodeBarcodes(blank).isEmpty());
}

void TestUiScanner::oneCodeIsHandedOverAfterThePageCloses()
{
    QStringList scanned;
    bool pageGoneWhenCalled = false;
    auto* source = new FakeFrameSource;
    // The callback captures this QPointer by reference and runs long after it is assigned. The
    // pointer turns null when the page is destroyed, which is how the callback can tell that the
    // page is gone.
    QPointer<QRViewExample> page = new QRViewExample(
        [&](const QString& code) {
            scanned << code;
            pageGoneWhenCalled = page.isNull();
        },
        QStringLiteral(""), source);
    m_navigator->push(page);
    QTRY_VERIFY(source->active);
    // Started before the frame is fed, so the measured time covers the whole hand-over delay.
    QElapsedTimer clock;
    clock.start();
    source->feed(qrImage(QStringLiteral("K:PR|V:01|C:1")));
    QTRY_COMPARE(scanned, QStringList { QStringLiteral("K:PR|V:01|C:1") });
    QVERIFY(clock.elapsed() >= QRViewExample::kHandOverDelayMs);
    QVERIFY(pageGoneWhenCalled);
    QCOMPARE(m_navigator->pageCount(), 1);
}

void TestUiScanner::twoCodesGiveOneCallback()
{
    QStringList scanned;
    auto* source = new FakeFrameSource;
    // Copied now, because the source will be gone when the flag is read.
    const auto activeWhenDestroyed = source->activeWhenDestroyed;
    auto* page = new QRViewExample(
        [&](const QString& code) { scanned << code; }, QStringLiteral("amount: 100,00 RSD"), source);
    m_navigator->push(page);
    const QImage frame = twoCodes(QStringLiteral("first"), QStringLiteral("second"));
    // Makes sure the frame really holds two readable codes; otherwise a single callback would
    // prove nothing.
    QCOMPARE(decodeBarcodes(frame).size(), 2);
    source->feed(frame);
    source->feed(frame); // a second frame while closing changes nothing
    QTRY_COMPARE(scanned.size(), 1);
    // Three delays give a second callback time to arrive before the count is checked again.
    QTest::qWait(3 * QRViewExample::kHandOverDelayMs);
    QCOMPARE(scanned.size(), 1);
    // The decoder decides which code comes first, so the expected text is taken from it and not
    // assumed to be the left one.
    QCOMPARE(scanned.first(), decodeBarcodes(frame).first().text.value());
    QCOMPARE(m_navigator->pageCount(), 1);
    // The page is gone and took its source along (read through the shared flag, not the freed
    // source): the camera was stopped before.
    QTRY_VERIFY(activeWhenDestroyed->has_value());
    QCOMPARE(activeWhenDestroyed->value(), false);
}

void TestUiScanner::detectionRules_data()
{
    QTest::addColumn<QList<ScannedCode>>("codes");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("handed");
    const std::optional<QString> none;
    QTest::newRow("no codes change nothing") << QList<ScannedCode> {} << false << QStringList {};
    // The entry without a text is skipped and "A" is handed over; "B" is dropped, as only one text
    // is given per scan.
    QTest::newRow("first code with a text")
        << QList<ScannedCode> { { none }, { QString("A") }, { QString("B") } } << true << QStringList { "A" };
    QTest::newRow("codes without text close only")
        << QList<ScannedCode> { { none }, { none } } << true << QStringList {};
}

// Calls handleDetection() directly, which allows lists that a drawn frame could not easily
// produce, such as codes without a text.
void TestUiScanner::detectionRules()
{
    QFETCH(QList<ScannedCode>, codes);
    QFETCH(bool, closes);
    QFETCH(QStringList, handed);
    QStringList scanned;
    auto* source = new FakeFrameSource;
    QPointer<QRViewExample> page
        = new QRViewExample([&](const QString& code) { scanned << code; }, QString(), source);
    m_navigator->push(page);
    page->handleDetection(codes);
    page->handleDetection(codes); // closes once
    if (closes)
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator->pageCount(), 1, 15000);
    // When nothing should be handed over this holds at once, so for those rows the real check is
    // the one after the wait below.
    QTRY_COMPARE_WITH_TIMEOUT(scanned, handed, 15000);
    // Nothing follows: no second hand-over, no second close.
    QTest::qWait(2 * QRViewExample::kHandOverDelayMs);
    QCOMPARE(scanned, handed);
    QCOMPARE(m_navigator->pageCount(), closes ? 1 : 2);
}

void TestUiScanner::closeGivesNoCallback()
{
    int calls = 0;
    auto* source = new FakeFrameSource;
    QPointer<QRViewExample> page = new QRViewExample([&](const QString&) { ++calls; }, QString(), source);
    m_navigator->push(page);
    QTRY_VERIFY(source->active);
    page->closeButton()->click();
    // The camera has to be stopped by the click itself. The source is used again on the next line,
    // so the test counts on the page being deleted later than the click.
    QCOMPARE(source->active, false);
    source->feed(qrImage(QStringLiteral("late")));
    QTest::qWait(3 * QRViewExample::kHandOverDelayMs);
    QCOMPARE(calls, 0);
    QVERIFY(page.isNull());
    QCOMPARE(m_navigator->pageCount(), 1);
}

void TestUiScanner::torchIcon_data()
{
    QTest::addColumn<TorchState>("state");
    QTest::addColumn<QString>("icon");
    QTest::newRow("on") << TorchState::on << "flash_on";
    QTest::newRow("off") << TorchState::off << "flash_off";
    QTest::newRow("auto") << TorchState::automatic << "flash_off";
    QTest::newRow("unavailable") << TorchState::unavailable << "flash_off";
}

// The page stands alone here, without the navigator. The state is set before the page is built, so
// the first check covers the icon it starts with, and the click on the off row covers the change
// by signal.
void TestUiScanner::torchIcon()
{
    QFETCH(TorchState, state);
    QFETCH(QString, icon);
    auto* source = new FakeFrameSource;
    source->torch = state;
    QRViewExample page([](const QString&) {}, QString(), source);
    QCOMPARE(page.torchIconName(), icon);
    if (state == TorchState::off) {
        page.torchButton()->click();
        QCOMPARE(page.torchIconName(), QStringLiteral("flash_on"));
    }
}

void TestUiScanner::noCameraCanStillBeClosed()
{
    int calls = 0;
    auto* source = new FakeFrameSource;
    source->available = false;
    QPointer<QRViewExample> page = new QRViewExample([&](const QString&) { ++calls; }, QString(), source);
    m_navigator->push(page);
    QVERIFY(page->showsNoCamera());
    // A source that reports itself unavailable must not be started at all.
    QCOMPARE(source->starts, 0);
    page->closeButton()->click();
    QCOMPARE(m_navigator->pageCount(), 1);
    QCOMPARE(calls, 0);
}

void TestUiScanner::scanWindowIsCentred()
{
    ScanWindowOverlay overlay;
    overlay.resize(600, 400);
    // Centred by (600 - 250) / 2 = 175 and (400 - 150) / 2 = 125.
    QCOMPARE(overlay.scanWindow(), QRectF(175, 125, 250, 150));
    QImage shot(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    // Draws without the widget's background, so the alpha values read below come from the
    // overlay's own painting on a transparent image.
    overlay.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Dark outside the window, clear inside it, black corner marks around it.
    QVERIFY(qAlpha(shot.pixel(10, 10)) > 100);
    QCOMPARE(qAlpha(shot.pixel(300, 200)), 0);
    // This point lies 7 pixels left of and above the window's corner at (175, 125), so the marks
    // sit outside the clear area.
    QCOMPARE(qAlpha(shot.pixel(168, 118)), 255);
    QCOMPARE(QColor(shot.pixel(168, 118)).rgb() & 0xFFFFFFu, 0u);
}

QTEST_MAIN(TestUiScanner)
#include "test_ui_scanner.moc"
