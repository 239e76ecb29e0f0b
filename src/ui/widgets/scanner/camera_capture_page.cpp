/*
 * Shows live camera frames on a black page and hands one over as the photo. The source feeds
 * m_frame, which paintEvent() draws and takePhoto() copies. The camera starts when the page is
 * shown and stops when it closes. Taking a photo and closing without one both end in finish(),
 * while the destructor covers a page deleted without it; m_finished keeps finished() from going
 * out twice.
 */
#include "widgets/scanner/camera_capture_page.h"

#include "keyboard/escape_route.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/scale.h"
#include "widgets/scanner/camera_frame_source.h"
#include "widgets/viewers/page_closer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// Sizes before scaling; roundButton() passes them through Scale.
constexpr double kShutterSize = 72;
constexpr double kCloseSize = 40;

QToolButton* roundButton(const QString& objectName, const QString& icon, const QString& tip, double size,
                         QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    // The button shows only an icon, so the tip also serves as its name for a screen reader.
    button->setAccessibleName(tip);
    button->setIcon(Icons::icon(icon, Qt::white, size * 0.6));
    button->setIconSize(Scale::size(size * 0.6, size * 0.6));
    button->setFixedSize(Scale::size(size, size));
    // Without focus on the buttons, Enter and Space reach the page's keyPressEvent().
    button->setFocusPolicy(Qt::NoFocus);
    // A radius of half the side makes a circle: 36 for the shutter's 72, before scaling.
    button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,120); border-radius: %1px; }")
                              .arg(Scale::px(size / 2)));
    return button;
}

} // namespace

CameraCapturePage::CameraCapturePage(OnTaken onTaken, FrameSource* source, QWidget* parent)
    : QWidget(parent)
    , m_onTaken(std::move(onTaken))
    , m_source(source ? source : new CameraFrameSource)
    , m_shutter(roundButton(QStringLiteral("cameraShutter"), QStringLiteral("photo_camera"),
                            translate(QStringLiteral("articleImageCamera")), kShutterSize, this))
    , m_close(roundButton(QStringLiteral("cameraClose"), QStringLiteral("close"), translate(QStringLiteral("close")),
                          kCloseSize, this))
{
    escape_route::onEscape(this, [this] {
        closeWithoutPhoto();
        return true;
    });
    setObjectName(QStringLiteral("cameraCapturePage"));
    // paintEvent() fills the whole page with black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The page takes ownership of the source, including one passed in by the caller.
    m_source->setParent(this);
    connect(m_shutter, &QToolButton::clicked, this, &CameraCapturePage::takePhoto);
    connect(m_close, &QToolButton::clicked, this, &CameraCapturePage::closeWithoutPhoto);
    connect(m_source, &FrameSource::frameReady, this, [this](const QImage& frame) {
        // A frame may still arrive after the page has finished; it must not replace the picture or
        // enable the shutter.
        if (m_finished)
            return;
        m_frame = frame;
        m_shutter->setEnabled(true);
        update();
    });
    m_shutter->setEnabled(false);
    // Decided once, here: a camera that turns up later does not bring the shutter back.
    if (!m_source->isAvailable()) {
        m_noCamera = new QLabel(translate(QStringLiteral("scannerNoCamera")), this);
        m_noCamera->setObjectName(QStringLiteral("cameraNoCamera"));
        m_noCamera->setAlignment(Qt::AlignCenter);
        m_noCamera->setWordWrap(true);
        QPalette white = m_noCamera->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        m_noCamera->setPalette(white);
        m_shutter->hide();
    }
}

CameraCapturePage::~CameraCapturePage()
{
    // The source is a child, and children are deleted only after this body has run, so it can
    // still be stopped.
    m_source->stop();
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished();
    }
}

void CameraCapturePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Puts the keyboard on the page at once, so the shutter keys work without a click.
    setFocus(Qt::OtherFocusReason);
    // A page can be shown more than once; an already active camera is not started again.
    if (!m_finished && m_source->isAvailable() && !m_source->isActive())
        m_source->start();
}

void CameraCapturePage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keys bypass the disabled shutter button, but takePhoto() itself does nothing before
        // the first frame.
        takePhoto();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CameraCapturePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // Fits the frame without distortion: 1920 x 1080 in a page of 800 x 800 becomes 800 x 450,
    // with 175 of black above and below.
    const QSizeF scaled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                      m_frame);
}

void CameraCapturePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int margin = Scale::px(16);
    m_close->move(width() - m_close->width() - margin, margin);
    m_shutter->move((width() - m_shutter->width()) / 2, height() - m_shutter->height() - 2 * margin);
    if (m_noCamera)
        m_noCamera->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
}

void CameraCapturePage::takePhoto()
{
    if (m_finished || m_frame.isNull())
        return;
    // QImage shares its pixels until one side changes, so this copy is cheap.
    const QImage photo = m_frame;
    // Closing may delete the page: keep what the hand-over needs.
    const OnTaken onTaken = m_onTaken;
    finish();
    if (onTaken)
        onTaken(photo);
}

void CameraCapturePage::closeWithoutPhoto()
{
    if (!m_finished)
        finish();
}

void CameraCapturePage::finish()
{
    // Set before anything else, so that a slot reacting to finished() cannot finish the page a
    // second time. Closing comes last because the page may be gone after it.
    m_finished = true;
    m_source->stop();
    Q_EMIT finished();
    closeOwnPage(this);
}
