#pragma once

#include <QImage>
#include <QObject>

// The torch of a camera, as the scanner's torch button shows it.
enum class TorchState { automatic, off, on, unavailable };

// Where the scanner page gets its pictures: a camera, or in tests a source that is fed frames.
// The page starts it when shown, stops it when a code was read and deletes it with itself.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when there is no camera at all: the page then shows its no-camera state.
    virtual bool isAvailable() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual TorchState torchState() const = 0;
    // Switches the torch on or off; torchStateChanged() follows once it has taken effect.
    virtual void toggleTorch() = 0;

Q_SIGNALS:
    void frameReady(const QImage& frame);
    void torchStateChanged();
};
