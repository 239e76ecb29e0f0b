#pragma once

#include <QWidget>

// The grab bar at the top of a sheet. A tap anywhere on its strip closes the sheet that holds it.
class CloseIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CloseIndicator(double leftInset = 0, QWidget* parent = nullptr);

    double leftInset() const { return m_leftInset; }
    // The bar's rectangle, centred in the strip right of the inset.
    QRect barRect() const;
    QSize sizeHint() const override { return { 200, 34 }; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_leftInset;
};
