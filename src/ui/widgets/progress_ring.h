#pragma once

#include <QWidget>

class QTimer;

// A ring that fills clockwise from the top: a light grey track with an arc in the theme's primary
// colour covering `value` (0 to 1) of it.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(double diameter = 150, double stroke = 15, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    // Other colours than the light grey track and the primary arc (a ring on a coloured button).
    void setColors(const QColor& track, const QColor& arc);
    // Turns a quarter arc round and round instead of showing a value (a wait of unknown length).
    // The arc turns only while the ring is visible.
    void setSpinning(bool on);
    bool isSpinning() const { return m_spinning; }
    bool isTurning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTurning(bool shown);

    double m_diameter;
    double m_stroke;
    double m_value = 0;
    QColor m_track;
    QColor m_arc; // invalid: the theme's primary colour
    QTimer* m_spin = nullptr;
    bool m_spinning = false;
    int m_spinAngle = 0;
};
