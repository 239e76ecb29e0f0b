#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Watches the keys that reach `area` from a focused control and marks F10 as pressed in the state
// service on the release of F10 or F12 (the current invoice then prints). Only the real release
// counts: a key held down sends auto-repeated releases, which pass on untouched, so that holding
// the key prints once. Every other key event passes on.
class PrintKeyWatcher : public QObject {
    Q_OBJECT
public:
    explicit PrintKeyWatcher(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_area;
};
