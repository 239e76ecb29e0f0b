#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class ShimmerEffect;

// Paints its child in a colour gradient whose highlight sweeps once from left to right in
// 500 ms. Before and after the sweep the child shows entirely in the base colour. A shimmer that
// starts disabled waits; setEnabledSweep() (the row rebuilt with new values) then drives one sweep
// to its end. A changed row gets a new shimmer, and with it a new sweep.
class MalvoShimmer : public QWidget {
    Q_OBJECT
public:
    static MalvoShimmer* fromColors(
        QWidget* child, QColor baseColor, QColor highlightColor, bool enabled, QWidget* parent = nullptr);

    static constexpr int kPeriodMs = 500;
    static constexpr int kLoop = 1;

    QWidget* child() const { return m_child; }
    ShimmerEffect* effect() const { return m_effect; }
    double percent() const;
    int completedSweeps() const { return m_sweeps; }
    bool isSweeping() const { return m_controller.state() == QAbstractAnimation::Running; }

    // The row was rebuilt: stop after this sweep unless `enabled`, and drive the sweep forward.
    void setEnabledSweep(bool enabled);

private:
    MalvoShimmer(QWidget* child, QColor baseColor, QColor highlightColor, bool enabled, QWidget* parent);
    void onSweepFinished();

    QWidget* m_child;
    ShimmerEffect* m_effect;
    QVariantAnimation m_controller;
    int m_sweeps = 0;
    bool m_stop = false;
    bool m_atEnd = false;
};
