#pragma once

#include <QMargins>
#include <QSizeF>
#include <QWidget>

class QFrame;

// The frame of a home panel: a thin light border rounded by 10 around the panel, an outer margin and
// an inner spacing (5 each unless the layout says otherwise). The frame owns its panel.
class PanelFrame : public QWidget {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* panel, QMarginsF outer = { 5, 5, 5, 5 }, QMarginsF inner = { 5, 5, 5, 5 },
        QWidget* parent = nullptr);

    // The bordered box's size, in logical pixels; the frame grows by the outer margin around it.
    void setBoxSize(const QSizeF& size);
    QFrame* box() const { return m_box; }
    QWidget* panel() const { return m_panel; }

private:
    QFrame* m_box;
    QWidget* m_panel;
    QMarginsF m_outer;
};
