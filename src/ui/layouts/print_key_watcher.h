#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Watches the keys that reach `area`, or the bill sheet over it, from a focused control: the
// release of F10 or F12 prints the current invoice at once. It marks F10 as pressed in the state
// service, where a current invoice view on screen takes the mark up and prints; when none did,
// `showBill` may bring one on screen, which takes the mark up as it shows. Either way the mark is
// gone when the key's handling ends, so that it never prints later on an unrelated change. Only
// the real release counts: a key held down sends auto-repeated releases, which pass on untouched,
// so that holding the key prints once. Every other key event passes on.
class PrintKeyWatcher : public QObject {
    Q_OBJECT
public:
    explicit PrintKeyWatcher(QWidget* area, std::function<void()> showBill = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool covers(const QWidget* widget) const;

    QPointer<QWidget> m_area;
    std::function<void()> m_showBill;
};
