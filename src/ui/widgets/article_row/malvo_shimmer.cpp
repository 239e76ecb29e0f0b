/*
 * Drives one timed sweep: an animation runs from 0 to 1, hands each value to the shimmer effect,
 * and on finishing records the sweep and its end state, which decides whether a later
 * setEnabledSweep() may start it.
 */
#include "widgets/article_row/malvo_shimmer.h"

#include "widgets/article_row/shimmer_effect.h"

#include <QVBoxLayout>

MalvoShimmer* MalvoShimmer::fromColors(
    QWidget* child, QColor baseColor, QColor highlightColor, bool enabled, QWidget* parent)
{
    return new MalvoShimmer(child, baseColor, highlightColor, enabled, parent);
}

MalvoShimmer::MalvoShimmer(
    QWidget* child, QColor baseColor, QColor highlightColor, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_effect(new ShimmerEffect(baseColor, highlightColor, this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        box->addWidget(m_child);
    // Without a child nothing is painted, and no effect is needed.
    if (m_child)
        setGraphicsEffect(m_effect);

    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    m_controller.setDuration(kPeriodMs);
    connect(&m_controller, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_effect->setPercent(value.toDouble()); });
    connect(&m_controller, &QVariantAnimation::finished, this, &MalvoShimmer::onSweepFinished);
    if (enabled)
        m_controller.start();
}

double MalvoShimmer::percent() const
{
    return m_effect->percent();
}

void MalvoShimmer::onSweepFinished()
{
    m_atEnd = true;
    ++m_sweeps;
    // With kLoop at 1 the first finish makes m_sweeps 1 and returns here, so m_atEnd stays true
    // and later calls of setEnabledSweep() start nothing.
    if (m_stop || m_sweeps >= kLoop)
        return;
    m_atEnd = false;
    m_controller.start();
}

void MalvoShimmer::setEnabledSweep(bool enabled)
{
    // Disabling does not halt a running sweep; the flag is read when that sweep finishes.
    m_stop = !enabled;
    // A sweep already at its end stays there; one that never started runs now.
    if (m_atEnd || isSweeping())
        return;
    m_controller.start();
}
