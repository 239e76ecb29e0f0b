#pragma once

#include <QWidget>

class QVariantAnimation;

// The keypad's typing line: the buffer in large type, cut with an ellipsis, or a blinking cursor
// while it is empty; underlined in the primary colour while typing goes to the keypad and in the
// disabled colour otherwise.
class BufferLine : public QWidget {
    Q_OBJECT
public:
    explicit BufferLine(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The cursor's opacity now (1 while the buffer holds text).
    double cursorOpacity() const;
    bool isBlinking() const;
    // What a step of the blink repaints: the cursor's glyph, not the line.
    QRect cursorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateBlinking(bool shown);
    QFont lineFont() const;
    QRect textArea() const;

    QString m_text;
    bool m_active = true;
    QVariantAnimation* m_blink;
};
