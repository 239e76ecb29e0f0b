/*
 * Shows the frames of a FrameSource and passes each one to a BarcodeReader until a detection or
 * the close button ends the page. Frames enter at onFrame(), which keeps the picture for
 * paintEvent() and submits it; results return through handleDetection(). Both ways out run
 * finish(), and the m_finished flag it sets turns later frames, detections and close clicks into
 * no-ops. The source starts in showEvent(), not in the constructor, and the destructor stops it
 * even if finish() never ran.
 */
#include "widgets/scanner/qr_code_view.h"

#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/scanner/barcode_decoder.h"
#include "widgets/scanner/camera_frame_source.h"
#include "widgets/scanner/scan_window_overlay.h"
#include "widgets/viewers/page_closer.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kBarHeight = 56;
constexpr double kButtonSize = 32;

QToolButton* barButton(const QString& objectName, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIconSize(Scale::size(kButtonSize, kButtonSize));
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so m_bar has to stay declared
// before the title and the buttons that take it as their parent.
QRViewExample::QRViewExample(OnScanned onScanned, const QString& title, FrameSource* source, QWidget* parent)
    : QWidget(parent)
    , m_onScanned(std::move(onScanned))
    , m_source(source ? source : new CameraFrameSource)
    , m_reader(new BarcodeReader(this))
    , m_bar(new QWidget(this))
    , m_title(new QLabel(title, m_bar))
    , m_torch(barButton(QStringLiteral("scannerTorch"), translate(QStringLiteral("scannerTorch")), m_bar))
    , m_close(barButton(QStringLiteral("scannerClose"), translate(QStringLiteral("close")), m_bar))
    , m_overlay(new ScanWindowOverlay(this))
{
    setObjectName(QStringLiteral("qrViewExample"));
    // As a child, the source is deleted by the QObject base destructor, after the body of
    // ~QRViewExample() has used it.
    m_source->setParent(this);
    // Qt no longer erases the background before painting, so paintEvent() must fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The title bar in the theme's primary colour, its texts and buttons white.
    m_bar->setObjectName(QStringLiteral("scannerBar"));
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, theme_applier::activeTheme().colorScheme.primary);
    barPalette.setColor(QPalette::WindowText, Qt::white);
    m_bar->setPalette(barPalette);
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(Scale::px(16), 0, Scale::px(8), 0);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(Scale::fontPx(20));
    m_title->setFont(titleFont);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_torch);
    barRow->addWidget(m_close);
    m_close->setIcon(Icons::icon(QStringLiteral("close"), Qt::white, kButtonSize));

    connect(m_close, &QToolButton::clicked, this, &QRViewExample::closeWithoutCode);
    connect(m_torch, &QToolButton::clicked, this, [this] { m_source->toggleTorch(); });
    connect(m_source, &FrameSource::torchStateChanged, this, &QRViewExample::updateTorchIcon);
    connect(m_source, &FrameSource::frameReady, this, &QRViewExample::onFrame);
    connect(m_reader, &BarcodeReader::detected, this, &QRViewExample::handleDetection);
    // torchStateChanged() reports changes only, so the first icon has to be set by hand.
    updateTorchIcon();

    // The layout is chosen once, here: a non-null m_noCamera is the state that onFrame(),
    // resizeEvent() and showsNoCamera() test afterwards.
    if (!m_source->isAvailable()) {
        m_noCamera = new QWidget(this);
        m_noCamera->setObjectName(QStringLiteral("scannerNoCamera"));
        auto* column = new QVBoxLayout(m_noCamera);
        column->addStretch(1);
        auto* icon = new QLabel(m_noCamera);
        icon->setPixmap(Icons::pixmap(QStringLiteral("no_photography"), Qt::white, 64));
        icon->setAlignment(Qt::AlignCenter);
        auto* text = new QLabel(translate(QStringLiteral("scannerNoCamera")), m_noCamera);
        text->setObjectName(QStringLiteral("scannerNoCameraText"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        QPalette white = text->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        text->setPalette(white);
        column->addWidget(icon);
        column->addWidget(text);
        column->addStretch(1);
        m_overlay->hide();
        m_torch->setEnabled(false);
    }
}

QRViewExample::~QRViewExample()
{
    m_source->stop();
}

// The automatic and unavailable states share the "flash_off" icon with off.
QString QRViewExample::torchIconName() const
{
    return m_source->torchState() == TorchState::on ? QStringLiteral("flash_on")
                                                    : QStringLiteral("flash_off");
}

void QRViewExample::updateTorchIcon()
{
    const bool on = m_source->torchState() == TorchState::on;
    m_torch->setIcon(Icons::icon(torchIconName(), on ? QColor(Qt::yellow) : QColor(Qt::gray), kButtonSize));
}

void QRViewExample::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once: an active source is not started twice, and a finished
    // page does not turn the camera on again.
    if (!m_finished && m_source->isAvailable() && !m_source->isActive())
        m_source->start();
}

void QRViewExample::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = Scale::px(kBarHeight);
    m_bar->setGeometry(0, 0, width(), barHeight);
    // With a bar 56 pixels high, a 400 x 800 page leaves a body of 400 x 744 starting at y = 56.
    const QRect body(0, barHeight, width(), height() - barHeight);
    m_overlay->setGeometry(body);
    if (m_noCamera)
        m_noCamera->setGeometry(body);
}

void QRViewExample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // The picture covers the body, centred, the overflow cut off.
    const QRectF body = m_overlay->geometry();
    // The larger of the two scale factors wins. A 640 x 480 frame in a 400 x 744 body grows by
    // 1.55 to 992 x 744, is drawn from x = 200 - 496 = -296 and loses 296 pixels on either side.
    const QSizeF scaled = QSizeF(m_frame.size()).scaled(body.size(), Qt::KeepAspectRatioByExpanding);
    painter.setClipRect(body);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(body.center().x() - scaled.width() / 2, body.center().y() - scaled.height() / 2,
                          scaled.width(), scaled.height()),
        m_frame);
}

void QRViewExample::onFrame(const QImage& frame)
{
    if (m_finished || m_noCamera)
        return;
    // QImage shares its pixels implicitly, so keeping the frame for repaints makes no deep copy.
    m_frame = frame;
    // A new picture changes the body only, not the bar above it.
    update(m_overlay->geometry());
    m_reader->submit(frame);
}

// An empty list leaves the scan running, while a list whose codes all lack a text still closes the
// page, without a callback. For the texts (none, "A1", "B2") the callback gets "A1".
void QRViewExample::handleDetection(const QList<ScannedCode>& codes)
{
    if (codes.isEmpty() || m_finished)
        return;
    std::optional<QString> text;
    for (const ScannedCode& code : codes) {
        if (code.text) {
            text = code.text;
            break;
        }
    }
    // Finishing before the hand-over is scheduled means that a detection arriving during the delay
    // is dropped, so the callback runs at most once. The timer's lambda holds copies of the
    // callback and the text because it must not touch the page.
    finish();
    if (!text || !m_onScanned)
        return;
    // The caller hears of the code after the page has gone; the page cannot be the timer's context.
    QTimer::singleShot(kHandOverDelayMs, QCoreApplication::instance(),
        [onScanned = m_onScanned, code = *text] { onScanned(code); });
}

void QRViewExample::closeWithoutCode()
{
    if (m_finished)
        return;
    finish();
}

// Has no guard of its own: callers check m_finished first. The flag is set before the source stops
// and the page closes, so that anything those calls trigger on this page already finds it
// finished.
void QRViewExample::finish()
{
    m_finished = true;
    m_source->stop();
    closeOwnPage(this);
}
