#pragma once

#include <QAbstractButton>

class QPainter;

// An on/off switch: a rounded track with a round thumb, in the theme's selection colour while on.
// Checkable; Space toggles it and it shows keyboard focus with a ring.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Sets the shown state without emitting toggled() (a redraw from stored values); emits
    // stateShown() when that changed it.
    void showState(bool on);

    // Draws a switch in `area`, as the widget does; list delegates draw their rows' switches with it.
    static void paint(QPainter& painter, const QRectF& area, bool on, bool enabled, bool focused);
    static QSize defaultSize();

Q_SIGNALS:
    void stateShown(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
};
