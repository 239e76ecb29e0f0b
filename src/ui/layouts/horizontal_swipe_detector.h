#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <deque>

// Watches the mouse inside `area` (children included, without taking any event from them) and
// reports a horizontal drag when it ends: its speed in logical pixels per second, negative
// leftward, and 0 when the drag ended at rest.
class HorizontalSwipeDetector : public QObject {
    Q_OBJECT
public:
    // A drag starts once the pointer has moved this far sideways.
    static constexpr double kSlop = 18;
    // Slower ends count as no speed at all.
    static constexpr double kMinSpeed = 50;

    explicit HorizontalSwipeDetector(QWidget* area);

Q_SIGNALS:
    void dragEnded(double velocity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sample {
        double x;
        qint64 ms;
    };
    bool inArea(QObject* watched) const;
    double velocity() const;

    QPointer<QWidget> m_area;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
    std::deque<Sample> m_samples;
};
