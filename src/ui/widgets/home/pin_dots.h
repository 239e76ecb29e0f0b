#pragma once

#include <QWidget>

// The row of PIN positions: a white circle per position, filled for each typed character, or the
// characters themselves when they are to be shown. Characters beyond `count` are not shown.
class PinDots : public QWidget {
    Q_OBJECT
public:
    explicit PinDots(int count = 4, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setShowText(bool show);
    void setCount(int count);
    QString text() const { return m_text; }
    bool showText() const { return m_showText; }
    int count() const { return m_count; }

    static constexpr int kCellWidth = 25;
    static constexpr int kCellHeight = 35;
    static constexpr int kGap = 6;

    // The cell of position `index`, in widget coordinates.
    QRect cellRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_showText = false;
    int m_count;
};
