// What the animations cost a 1400 x 900 window: each frame repaints what moves and no more (the
// loader's ring, not the window beneath it), and nothing turns on when its widget is hidden.
#include "screens/invoice/card_terminal.h"
#include "screens/invoice/invoice_table.h"
#include "screens/invoice/invoice_table_model.h"
#include "screens/sales/buffer_line.h"
#include "support/demo_shop_window.h"
#include "support/repaint_meter.h"
#include "support/sim_harness.h"
#include "utils/main_window.h"
#include "utils/navigator.h"
#include "widgets/articles/article_image_tile.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/progress_ring.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 900;
constexpr int kLoaderFrames = 20;
// A text field's blinking caret: a line of the text's height.
constexpr qint64 kCaretPixels = 400;

// One animation on a page of the window: the part of the window that a frame of it may repaint,
// and whether its timer runs.
struct MovingPart {
    std::function<QRegion()> region; // window coordinates
    std::function<bool()> running;
    std::function<void()> start = [] {};
};
using AnimationScene = std::function<MovingPart(QWidget* page)>;

QRegion inWindow(const QWidget* widget, const QRect& rect)
{
    return QRegion(rect.translated(widget->mapTo(widget->window(), QPoint(0, 0))));
}

Item sweepLine(int n, double quantity)
{
    Item item;
    item.name = QStringLiteral("Artikal %1").arg(n);
    item.unitPrice = 10 + n;
    item.quantity = quantity;
    item.labels = { QStringLiteral("Ђ") };
    item.totalAmount = item.unitPrice * quantity;
    item.articleUuid = QStringLiteral("sweep-%1").arg(n);
    return item;
}

QList<Item> sweepBill(int changedRow)
{
    QList<Item> lines;
    for (int n = 0; n < 12; ++n)
        lines.append(sweepLine(n, n == changedRow ? 2 : 1));
    return lines;
}

// A widget centred on the page, as the dialogs and forms place them.
template <class T> T* centred(QWidget* page, T* widget)
{
    auto* column = new QVBoxLayout(page);
    column->addWidget(widget, 0, Qt::AlignCenter);
    return widget;
}

} // namespace

Q_DECLARE_METATYPE(AnimationScene)

class TestUiAnimationRepaints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loaderRepaintsOnlyItsRing();
    void animationsRepaintOnlyWhatMoves_data();
    void animationsRepaintOnlyWhatMoves();

private:
    std::unique_ptr<SimHarness> m_sim;
};

void TestUiAnimationRepaints::initTestCase()
{
    m_sim = std::make_unique<SimHarness>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->error()));
}

void TestUiAnimationRepaints::loaderRepaintsOnlyItsRing()
{
    // The cashier's home screen, with its tiles, keypad and bill, under the waiting loader.
    DemoShopWindow road(*m_sim, kWindowWidth, kWindowHeight);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    QVERIFY(bill);
    RepaintMeter meter(road.window.get(), kCaretPixels);
    // Once its data has come in the idle home screen repaints nothing but the search field's
    // caret.
    QTRY_VERIFY_WITH_TIMEOUT(meter.quietFor(1000), 15000);
    meter.reset();
    LoadingOverlay overlay(bill);
    overlay.show();
    auto* loader = road.window->findChild<FullScreenLoader*>();
    QVERIFY(loader);
    QCOMPARE(loader->size(), QSize(kWindowWidth, kWindowHeight));
    // Showing the loader dims the whole window once.
    QTRY_VERIFY(meter.painted().contains(QRect(0, 0, kWindowWidth, kWindowHeight)));
    QTRY_VERIFY(loader->isTurning());
    meter.reset();

    QTRY_VERIFY_WITH_TIMEOUT(meter.frames() >= kLoaderFrames, 10000);
    const qint64 ring = RepaintMeter::areaOf(loader->ringRect());
    // The bill entry's blinking cursor under the dimming may share a frame with the ring.
    QVERIFY2(meter.pixels() <= qint64(meter.frames()) * 3 * ring,
        qPrintable(QStringLiteral("%1 pixels in %2 frames, the ring has %3")
                       .arg(meter.pixels())
                       .arg(meter.frames())
                       .arg(ring)));
    QVERIFY(meter.painted().boundingRect().width() < kWindowWidth / 2);

    overlay.hide();
    QVERIFY(!loader->isTurning());
}

void TestUiAnimationRepaints::animationsRepaintOnlyWhatMoves_data()
{
    QTest::addColumn<AnimationScene>("scene");
    QTest::addColumn<int>("frames");

    QTest::newRow("spinning ring: the ring") << AnimationScene([](QWidget* page) {
        auto* ring = centred(page, new ProgressRing(36, 4));
        ring->setSpinning(true);
        return MovingPart { [ring] { return inWindow(ring, ring->rect()); }, [ring] { return ring->isTurning(); } };
    }) << kLoaderFrames;

    QTest::newRow("bill entry cursor: the cursor") << AnimationScene([](QWidget* page) {
        auto* line = centred(page, new BufferLine);
        line->setFixedWidth(600);
        return MovingPart { [line] { return inWindow(line, line->cursorRect()); }, [line] { return line->isBlinking(); } };
    }) << kLoaderFrames;

    QTest::newRow("picture loading: the ring, not the tile") << AnimationScene([](QWidget* page) {
        auto* tile = centred(page, new ArticleImageTile([] {}));
        tile->setLoading(true);
        return MovingPart { [tile] { return inWindow(tile, tile->ringRect()); }, [tile] { return tile->isTurning(); } };
    }) << 10; // a step every 50 ms

    QTest::newRow("bill line sweep: the changed row") << AnimationScene([](QWidget* page) {
        auto* table = centred(page, new InvoiceTable);
        table->setFixedSize(600, 700);
        table->setLines(sweepBill(-1), false, true, false, false);
        const auto changedRow = [table] { return table->view()->visualRect(table->model()->index(5)); };
        return MovingPart { [table, changedRow] { return inWindow(table->view()->viewport(), changedRow()); },
            [table] { return table->model()->index(5).data(InvoiceTableModel::ShimmerRole).toDouble() >= 0; },
            [table] { table->setLines(sweepBill(5), false, true, false, false); } };
    }) << 10; // the sweep lasts half a second

    QTest::newRow("card terminal wait: the two rings") << AnimationScene([](QWidget* page) {
        LoadingOverlay(page).show();
        Navigator* navigator = Navigator::of(page);
        YesNoDialog* dialog = CardTerminal::progressDialog([] {});
        navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
        auto* loader = page->window()->findChild<FullScreenLoader*>();
        auto* ring = dialog->findChild<ProgressRing*>();
        return MovingPart { [loader, ring] { return inWindow(loader, loader->ringRect()) + inWindow(ring, ring->rect()); },
            [loader, ring] { return loader->isTurning() && ring->isTurning(); } };
    }) << kLoaderFrames;
}

void TestUiAnimationRepaints::animationsRepaintOnlyWhatMoves()
{
    QFETCH(AnimationScene, scene);
    QFETCH(int, frames);
    MainWindow window;
    window.resize(kWindowWidth, kWindowHeight);
    auto* page = new QWidget;
    // Named as the screens are, so that the window's keyboard rests on it while nothing in it
    // takes the keyboard.
    page->setAccessibleName(QStringLiteral("scene"));
    window.navigator()->push(page);
    const MovingPart part = scene(page);
    RepaintMeter meter(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first frames paint the window whole; what follows is the animation alone.
    QTRY_VERIFY(meter.painted().contains(QRect(0, 0, kWindowWidth, kWindowHeight)));
    part.start();
    QTRY_VERIFY(part.running());
    QTRY_VERIFY(meter.frames() >= 2);
    meter.reset();

    QTRY_VERIFY_WITH_TIMEOUT(meter.frames() >= frames, 10000);
    const QRegion moving = part.region();
    const QRegion outside = meter.painted() - moving;
    QVERIFY2(outside.isEmpty(),
        qPrintable(QStringLiteral("painted outside the moving part: %1 pixels around (%2,%3) %4x%5")
                       .arg(RepaintMeter::areaOf(outside))
                       .arg(outside.boundingRect().x())
                       .arg(outside.boundingRect().y())
                       .arg(outside.boundingRect().width())
                       .arg(outside.boundingRect().height())));
    QVERIFY(meter.pixels() <= qint64(meter.frames()) * RepaintMeter::areaOf(moving));

    // Out of sight nothing turns on (a sweep runs to its end).
    window.hide();
    QTRY_VERIFY(!part.running());
}

QTEST_MAIN(TestUiAnimationRepaints)
#include "test_ui_animation_repaints.moc"
