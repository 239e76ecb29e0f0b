#pragma once

#include <QPointer>
#include <QWidget>

class TextController;

// A code typed into a row of round character cells, one character per cell: letters become
// capitals, anything but letters and digits is refused, and the cells hide what was typed ("●")
// unless told to show it. It edits the caller's controller and reports when every cell is filled.
class PakField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellPitch = 30; // the width each cell takes
    static constexpr int kCell = 28;
    static constexpr int kBorder = 2;

    PakField(int length, TextController* controller, QWidget* parent = nullptr);

    int length() const { return m_length; }
    void setShowText(bool show);
    bool showText() const { return m_showText; }
    // The text of cell `index` as drawn: the character, "●", or empty.
    QString cellText(int index) const;
    QRect cellRect(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void completed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void type(const QString& typed);
    QString text() const;

    int m_length;
    QPointer<TextController> m_controller;
    bool m_showText = false;
};
