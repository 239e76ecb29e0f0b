#pragma once

#include <QWidget>

class QFrame;
class QToolButton;

// A dialog card with a round close button that stands out beyond its top right corner. The
// close button (and Escape) only emits closeRequested(); whoever shows the card removes it.
class CornerCloseCard : public QWidget {
    Q_OBJECT
public:
    // `body` is taken over and laid into the card; `above` and `right` are how far (logical
    // pixels) the close button stands out above and to the right of the corner.
    CornerCloseCard(QWidget* body, double above, double right, QWidget* parent = nullptr);

    QFrame* card() const { return m_card; }
    QWidget* body() const { return m_body; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeClose();

    QFrame* m_card;
    QWidget* m_body;
    QToolButton* m_close;
};
