#pragma once

#include "widgets/scanner/frame_source.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// A full page that shows the camera's picture and takes one photo: the shutter button (or Enter
// or Space) hands the current picture to `onTaken` and closes the page; the close button (or
// Escape) closes it without one. Without a camera the page says so and can only be closed.
class CameraCapturePage : public QWidget {
    Q_OBJECT
public:
    using OnTaken = std::function<void(const QImage& photo)>;

    // `source` is the camera by default; tests pass a source they feed. The page owns it.
    explicit CameraCapturePage(OnTaken onTaken, FrameSource* source = nullptr, QWidget* parent = nullptr);
    ~CameraCapturePage() override;

    QToolButton* shutterButton() const { return m_shutter; }
    QToolButton* closeButton() const { return m_close; }
    bool showsNoCamera() const { return m_noCamera != nullptr; }

    // Takes the current picture, when there is one.
    void takePhoto();
    void closeWithoutPhoto();

Q_SIGNALS:
    // Emitted once, when the page closes, with or without a photo.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish();

    OnTaken m_onTaken;
    FrameSource* m_source;
    QToolButton* m_shutter;
    QToolButton* m_close;
    QLabel* m_noCamera = nullptr;
    QImage m_frame;
    bool m_finished = false;
};
