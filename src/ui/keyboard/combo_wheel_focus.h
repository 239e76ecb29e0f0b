#pragma once

#include <QObject>

// What every drop-down of the application does, installed once on the application:
// - It changes its value by the mouse wheel only while it has the keyboard focus: turning the wheel
//   over an unfocused one scrolls the form or page it sits in instead. The wheel no longer gives a
//   drop-down the focus (a click or Tab does), so that scrolling past one never starts changing it.
// - Its open list, which takes the keyboard, is named after it (its accessible name, else the text
//   of its label, else what a screen reader calls it) each time it opens, so that a screen reader
//   says which list it is in. A completer's list is named after its field the same way.
class ComboWheelFocus : public QObject {
    Q_OBJECT
public:
    explicit ComboWheelFocus(QObject* parent = nullptr);

    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
