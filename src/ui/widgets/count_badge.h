#pragma once

#include <QColor>
#include <QWidget>

// A count in white on a filled circle, as the unread e-invoices beside their tab's label. A count
// of several digits widens the circle with it: the text stays inside, the shape stays round.
class CountBadge : public QWidget {
    Q_OBJECT
public:
    explicit CountBadge(QColor color, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    QString text() const { return QString::number(m_count); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_count = 0;
};
