#pragma once

#include "widgets/scanner/frame_source.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

// The system's default camera through QtMultimedia; every video frame becomes a QImage.
class CameraFrameSource final : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    bool isAvailable() const override;
    void start() override;
    void stop() override;
    bool isActive() const override;
    TorchState torchState() const override;
    void toggleTorch() override;

private:
    QCamera* m_camera = nullptr; // none without a camera
    QMediaCaptureSession* m_session = nullptr;
    QVideoSink* m_sink = nullptr;
};
