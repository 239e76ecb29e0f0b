/*
 * Nests two layouts, the outer margin around a bordered box and the inner spacing around the
 * panel, and fixes the sizes of box and frame together.
 */
#include "layouts/panel_frame.h"

#include "utils/scale.h"

#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QMargins scaled(const QMarginsF& m)
{
    return Scale::margins(m.left(), m.top(), m.right(), m.bottom());
}

} // namespace

PanelFrame::PanelFrame(QWidget* panel, QMarginsF outer, QMarginsF inner, QWidget* parent)
    : QWidget(parent)
    , m_box(new QFrame(this))
    , m_panel(panel)
    , m_outer(outer)
{
    setObjectName(QStringLiteral("panelFrame"));
    m_box->setObjectName(QStringLiteral("panelBox"));
    // The rule names the box because a plain QFrame selector would also draw borders on frames and
    // labels inside the panel.
    m_box->setStyleSheet(QStringLiteral("QFrame#panelBox { border: 1px solid #e0e0e0; border-radius: %1px; }")
                             .arg(Scale::px(10)));
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(scaled(inner));
    boxLayout->setSpacing(0);
    if (panel)
        boxLayout->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(outer));
    layout->setSpacing(0);
    layout->addWidget(m_box);
}

void PanelFrame::setBoxSize(const QSizeF& size)
{
    // Negative sizes become 0, as when a window is too small for its columns.
    const QSize box(Scale::px(std::max(0.0, size.width())), Scale::px(std::max(0.0, size.height())));
    m_box->setFixedSize(box);
    // With margins of 5 at scale 1, a 300 by 200 box gives a 310 by 210 frame.
    const QMargins m = scaled(m_outer);
    setFixedSize(box.width() + m.left() + m.right(), box.height() + m.top() + m.bottom());
}
