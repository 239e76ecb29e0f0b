#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a round thumb, in the theme's selection colour while on.
// Checkable; Space toggles it and it shows keyboard focus with a ring.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Sets the shown state without emitting toggled() (a redraw from stored values).
    void showState(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
};
