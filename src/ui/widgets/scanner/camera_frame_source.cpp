/*
 * Supplies camera pictures through Qt Multimedia. The constructor takes the default video input
 * and joins camera, capture session and sink; frames reaching the sink go out as images by
 * frameReady(). Without a device it returns early and creates no camera, so the other methods test
 * m_camera before using it. Changes of the torch are passed on as torchStateChanged().
 */
#include "widgets/scanner/camera_frame_source.h"

#include <QCamera>
#include <QCameraDevice>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
Q_LOGGING_CATEGORY(lcCamera, "esir.ui.camera")
}

CameraFrameSource::CameraFrameSource(QObject* parent)
    : FrameSource(parent)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return;
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        // A frame that cannot be converted gives a null image and is dropped, so receivers get
        // only real pictures.
        const QImage image = frame.toImage();
        if (!image.isNull())
            Q_EMIT frameReady(image);
    });
    connect(m_camera, &QCamera::torchModeChanged, this, &FrameSource::torchStateChanged);
    // Errors are only logged; listeners of this source are not told.
    connect(m_camera, &QCamera::errorOccurred, this, [](QCamera::Error, const QString& text) {
        qCWarning(lcCamera).noquote() << "camera error:" << text;
    });
}

CameraFrameSource::~CameraFrameSource()
{
    // The camera is a child object and still exists here, as children are deleted after this body.
    stop();
}

bool CameraFrameSource::isAvailable() const
{
    return m_camera != nullptr;
}

void CameraFrameSource::start()
{
    if (m_camera)
        m_camera->start();
}

void CameraFrameSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

bool CameraFrameSource::isActive() const
{
    return m_camera && m_camera->isActive();
}

TorchState CameraFrameSource::torchState() const
{
    // Support for the steady light decides: a camera offering only an automatic torch counts as
    // unavailable.
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn))
        return TorchState::unavailable;
    switch (m_camera->torchMode()) {
    case QCamera::TorchOn:
        return TorchState::on;
    case QCamera::TorchAuto:
        return TorchState::automatic;
    case QCamera::TorchOff:
        break;
    }
    return TorchState::off;
}

void CameraFrameSource::toggleTorch()
{
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn))
        return;
    // Automatic counts as not on, so the first toggle from it switches the light on and the next
    // one off.
    m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
}
