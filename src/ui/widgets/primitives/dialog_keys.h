#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Enter and Escape on a dialog card. Enter clicks the focused button of the card, or else runs
// `onEnter` (the default button); Escape runs `onEscape` when the dialog may be dismissed. Each
// acts on the release of a key whose press the card saw, so that the release of the key that
// opened the dialog does not close it at once; auto-repeats do nothing. The card's parent
// receives the keys the card leaves alone.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    DialogKeys(QWidget* card, std::function<void()> onEnter, std::function<void()> onEscape = {});

    void setOnEscape(std::function<void()> onEscape) { m_onEscape = std::move(onEscape); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_card;
    std::function<void()> m_onEnter;
    std::function<void()> m_onEscape;
    int m_pressedKey = 0;
};
