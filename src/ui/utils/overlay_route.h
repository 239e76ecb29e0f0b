#pragma once

#include <QPointer>
#include <QWidget>

// Where an overlay's content sits above the pages.
enum class OverlayPlacement {
    Center, // dialogs
    Bottom, // sheets
    Fill, // the loading spinner and anything that covers the whole window
};

struct OverlayOptions {
    OverlayPlacement placement = OverlayPlacement::Center;
    // A click on the dimmed barrier outside the content removes the overlay. Escape removes every
    // overlay whose content does not refuse it (escape_route).
    bool barrierDismissible = false;
    QColor barrierColor = QColor(0, 0, 0, 0x8A);
    // False for content that only shows a wait (the loading spinner): the keyboard stays on the
    // control beneath that started what is awaited, and the keys for what lies beneath do nothing
    // until the overlay goes. A layer opened above it (an alert) has its keys as usual.
    bool takesKeyboard = true;
};

// One overlay of the Navigator: a barrier that dims and blocks the pages below it, and the
// content placed on it. The Navigator owns it; the content is its child.
class OverlayRoute : public QWidget {
    Q_OBJECT
public:
    OverlayRoute(QWidget* content, OverlayOptions options, QWidget* parent);
    ~OverlayRoute() override;

    QWidget* content() const { return m_content; }
    const OverlayOptions& options() const { return m_options; }
    // The control that held the keyboard when the overlay opened: it gets it back on closing.
    QWidget* opener() const { return m_opener; }
    void setOpener(QWidget* opener) { m_opener = opener; }

Q_SIGNALS:
    void barrierClicked();
    // The content was deleted by someone else: the route has nothing left to show.
    void contentDestroyed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeContent();
    // A key for a layer beneath an overlay that takes no keyboard.
    bool holdsKeyFor(QObject* watched) const;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_opener;
    OverlayOptions m_options;
    bool m_pressedOnBarrier = false;
    bool m_dying = false;
};
