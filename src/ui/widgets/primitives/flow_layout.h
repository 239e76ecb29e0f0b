#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows that wrap when the width runs out, `hSpacing` apart in a row and
// `vSpacing` between rows; each row is centred, or put against the right edge, when asked to.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void setCentered(bool centered) { m_centered = centered; }
    void setRightAligned(bool rightAligned) { m_rightAligned = rightAligned; }
    void setVertical(bool vertical) { m_vertical = vertical; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    bool m_centered = false;
    bool m_rightAligned = false;
    bool m_vertical = false;
};
