#pragma once

#include <QObject>

// A drop-down changes its value by the mouse wheel only while it has the keyboard focus: turning
// the wheel over an unfocused one scrolls the form or page it sits in instead. Installed once on
// the application; it serves every QComboBox. The wheel no longer gives a drop-down the focus (a
// click or Tab does), so that scrolling past one never starts changing it.
class ComboWheelFocus : public QObject {
    Q_OBJECT
public:
    explicit ComboWheelFocus(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
