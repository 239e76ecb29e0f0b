#pragma once

#include "widgets/scanner/barcode_decoder.h"
#include "widgets/scanner/frame_source.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class ScanWindowOverlay;

// The camera scanner page: the camera picture under a darkening with a clear scan window, a
// title bar with the torch and close buttons. The first detection with a code stops the camera
// and closes the page (once); 100 ms later `onScanned` runs with the first code that has a text.
// Closing the page any other way never calls it. Without a camera the page says so and can
// still be closed.
class QRViewExample : public QWidget {
    Q_OBJECT
public:
    using OnScanned = std::function<void(const QString& code)>;

    // `source` is the camera by default; tests pass a source they feed. The page owns it.
    QRViewExample(
        OnScanned onScanned, const QString& title, FrameSource* source = nullptr, QWidget* parent = nullptr);
    ~QRViewExample() override;

    static constexpr int kHandOverDelayMs = 100;

    FrameSource* source() const { return m_source; }
    QToolButton* torchButton() const { return m_torch; }
    QToolButton* closeButton() const { return m_close; }
    QLabel* titleLabel() const { return m_title; }
    // True when the page shows its no-camera state.
    bool showsNoCamera() const { return m_noCamera != nullptr; }
    // The torch icon's name as shown: "flash_on" only while the torch is on.
    QString torchIconName() const;

    // One detection of the scanner: a list of codes, each with an optional text.
    void handleDetection(const QList<ScannedCode>& codes);
    // Closes the page without a code.
    void closeWithoutCode();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame(const QImage& frame);
    void updateTorchIcon();
    void finish();

    OnScanned m_onScanned;
    FrameSource* m_source;
    BarcodeReader* m_reader;
    QWidget* m_bar;
    QLabel* m_title;
    QToolButton* m_torch;
    QToolButton* m_close;
    ScanWindowOverlay* m_overlay;
    QWidget* m_noCamera = nullptr;
    QImage m_frame;
    bool m_finished = false;
};
