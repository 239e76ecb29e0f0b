// The waiting loader over the cashier's home screen in a 1400 x 900 window, for 5 s: the process's
// CPU time per second and the pixels repainted per frame, beside a bare window whose widget turns
// a ring of the same size and repaints that ring alone. Goal: the loader within 2x the bare ring,
// at most a few percent of a core.
//
// Usage: bench_loader_repaint [bare|loader|both] [seconds]. Offscreen unless QT_QPA_PLATFORM says
// otherwise (under Xvfb: QT_QPA_PLATFORM=xcb).

#include "support/demo_shop_window.h"
#include "support/repaint_meter.h"
#include "support/sim_harness.h"
#include "widgets/primitives/loading_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
// The loader's ring: 36 px across, a 4 px pen, 6 degrees every 16 ms.
constexpr int kBareDiameter = 36;
constexpr int kBarePen = 4;
constexpr int kBareFrameMs = 16;
constexpr int kBareStep = 6;

double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the window settle, measures the CPU time of `seconds` of it, then counts its frames and
// pixels for a second more (apart: the meter's event filter costs time of its own), and prints
// one line.
void measure(const char* what, QWidget* window, double seconds)
{
    runFor(1000);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(int(seconds * 1000));
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;

    RepaintMeter meter(window);
    QElapsedTimer counted;
    counted.start();
    runFor(1000);
    const double countedSeconds = double(counted.nsecsElapsed()) / 1e9;
    std::printf("%-28s %4dx%d, %.1f s: CPU %6.1f ms/s (%5.2f %% of a core), %5.1f frames/s, %9.0f px/frame\n",
        what, window->width(), window->height(), elapsed, 1000 * cpu / elapsed, 100 * cpu / elapsed,
        meter.frames() / countedSeconds, meter.pixelsPerFrame());
    std::fflush(stdout);
}

// The reference: a window that repaints only a turning ring like the loader's.
class BareRing : public QWidget {
public:
    BareRing()
    {
        m_timer.setInterval(kBareFrameMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + kBareStep) % 360;
            update(ring().adjusted(-kBarePen, -kBarePen,
                kBarePen, kBarePen).toAlignedRect());
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Highlight), kBarePen);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(ring(), -m_angle * 16, 270 * 16);
    }

private:
    QRectF ring() const
    {
        const double d = kBareDiameter;
        return { width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d };
    }

    QTimer m_timer;
    int m_angle = 0;
};

void benchBare(double seconds)
{
    BareRing window;
    window.resize(kWidth, kHeight);
    window.show();
    measure("bare ring", &window, seconds);
}

void benchLoader(double seconds)
{
    SimHarness sim;
    if (!sim.isRunning()) {
        std::fprintf(stderr, "the simulator did not start: %s\n", qPrintable(sim.error()));
        return;
    }
    DemoShopWindow road(sim, kWidth, kHeight);
    InputBill* bill = road.loginByKeyboard(QStringLiteral("1111"));
    if (!bill) {
        std::fprintf(stderr, "the home screen did not show\n");
        return;
    }
    measure("home screen, idle", road.window.get(), seconds);
    LoadingOverlay overlay(bill);
    overlay.show();
    measure("loader over the home screen", road.window.get(), seconds);
    overlay.hide();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("both");
    const double seconds = argc > 2 ? std::max(0.5, QString::fromLocal8Bit(argv[2]).toDouble()) : 5.0;
    if (mode == QLatin1String("bare") || mode == QLatin1String("both"))
        benchBare(seconds);
    if (mode == QLatin1String("loader") || mode == QLatin1String("both"))
        benchLoader(seconds);
    return 0;
}
