#pragma once

// A key held down as an X server sends it: the press, then each repeat as a release and a press
// marked as repeats, then the release. `repeatsTo` takes the repeats and the release, where the
// keyboard went after the press (none: where the press went).

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

inline void sendKeyRepeats(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (QEvent::Type type : { QEvent::KeyRelease, QEvent::KeyPress }) {
            QKeyEvent event(type, key, modifiers, QString(), true);
            QApplication::sendEvent(to, &event);
        }
    }
}

inline void holdKey(QWidget* pressedOn, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    int repeats = 3, QWidget* repeatsTo = nullptr)
{
    QTest::keyPress(pressedOn, key, modifiers);
    QWidget* later = repeatsTo ? repeatsTo : pressedOn;
    sendKeyRepeats(later, key, modifiers, repeats);
    QTest::keyRelease(later, key, modifiers);
}
