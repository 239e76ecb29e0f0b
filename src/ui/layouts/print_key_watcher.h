#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Watches the keys that reach `area`, or the bill sheet over it, from a focused control: the
// release of F10 or F12 prints the current invoice. It marks F10 as pressed in the state service,
// where a current invoice view on screen takes the mark up and prints; when none did, `showBill`
// may bring one on screen, which takes the mark up as it shows. Either way the mark is gone when
// the print is handled, so that it never prints later on an unrelated change.
//
// Only the real release counts, so that holding the key prints once, after it is let go. A key held
// down repeats as release and press pairs; the platform marks them as auto-repeated only when it
// already sees the pair's press, so a repeat's release may come unmarked. A release therefore
// prints only when, kReleaseGraceMs later, no press of the same key followed it and the X server
// does not have the key down (the repeats' presses themselves reach no control); marked releases
// pass on untouched. Every other key event passes on.
class PrintKeyWatcher : public QObject {
    Q_OBJECT
public:
    // Long enough for the press of a repeat pair, sent together with its release, to come in;
    // short enough to feel at once.
    static constexpr int kReleaseGraceMs = 100;

    explicit PrintKeyWatcher(QWidget* area, std::function<void()> showBill = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool covers(const QWidget* widget) const;
    void print();

    QPointer<QWidget> m_area;
    std::function<void()> m_showBill;
    QTimer m_release; // runs from a release until it counts
    int m_releasedKey = 0;
    quint32 m_releasedScanCode = 0;
};
