#pragma once

#include <QWidget>

// One small dot per page of a slide show: the page on show is filled white, the others are white
// rings.
class PageDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDot = 8;
    static constexpr int kSideMargin = 2;
    static constexpr int kVerticalMargin = 10;

    explicit PageDots(QWidget* parent = nullptr);

    void setCount(int count);
    void setCurrent(int index);
    int count() const { return m_count; }
    int current() const { return m_current; }
    // The dot of `index`, in widget coordinates.
    QRect dotRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
    int m_current = 0;
};
