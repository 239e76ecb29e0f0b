#pragma once

#include <QWidget>

// The darkening over the camera picture: black at 45 % everywhere except a clear window of
// 250 x 150 in the centre, framed by four black corner marks (the border painter).
class ScanWindowOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ScanWindowOverlay(QWidget* parent = nullptr);

    static constexpr double kWindowWidth = 250;
    static constexpr double kWindowHeight = 150;
    // The clear window in this widget's coordinates.
    QRectF scanWindow() const;

    // Paints the four corner marks around `window` (the border painter): a rounded outline 3
    // thick, inset 3 from the window grown by 10 on every side, kept only in 60 x 60 corners.
    static void paintCornerMarks(QPainter& painter, const QRectF& window);

protected:
    void paintEvent(QPaintEvent* event) override;
};
