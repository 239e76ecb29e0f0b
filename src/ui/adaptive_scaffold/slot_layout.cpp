/*
 * Chooses a slot's content from its breakpoint map and keeps that widget filling the slot. A
 * rebuild picks a config, lets its builder make or reuse a widget, retires the one replaced and
 * announces the new size hint. Later resizes only stretch the content.
 */
#include "adaptive_scaffold/slot_layout.h"

#include <QResizeEvent>

SlotLayout::SlotLayout(QString key, QWidget* parent)
    : QWidget(parent)
    , m_key(std::move(key))
{
}

SlotLayoutConfig SlotLayout::from(QString key, SlotLayoutConfig::Builder builder)
{
    return { std::move(key), std::move(builder) };
}

std::optional<SlotLayoutConfig> SlotLayout::pickWidget(const QWidget* context, const SlotMap& map)
{
    std::optional<SlotLayoutConfig> chosen;
    // No early exit: a later active entry replaces an earlier one, and one without a config clears
    // the choice.
    for (const auto& [breakpoint, config] : map) {
        if (breakpoint && breakpoint->isActive(context))
            chosen = config;
    }
    return chosen;
}

SlotLayout* SlotLayout::enclosing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* slot = qobject_cast<SlotLayout*>(const_cast<QWidget*>(w)))
            return slot;
    }
    return nullptr;
}

void SlotLayout::rebuild()
{
    showConfig(pickWidget(this, m_map));
}

void SlotLayout::showConfig(const std::optional<SlotLayoutConfig>& config)
{
    const QString newKey = config ? config->key : QString();
    // Compared before m_chosen is overwritten below, since chosenKey() reads the old config.
    const bool sameContent = m_content && newKey == chosenKey();
    QWidget* reuse = sameContent ? m_content.data() : nullptr;
    QWidget* next = (config && config->builder) ? config->builder(reuse) : nullptr;
    if (m_content && m_content != next) {
        m_content->hide();
        // Deferred, so a rebuild started from inside the old content does not destroy it mid-call.
        m_content->deleteLater();
    }
    m_chosen = config;
    m_content = next;
    if (next) {
        // setParent() hides a widget, hence the show() after it.
        if (next->parentWidget() != this)
            next->setParent(this);
        next->setGeometry(rect());
        next->show();
    }
    updateGeometry();
}

QSize SlotLayout::sizeHint() const
{
    // With a width fixed at 72 and a hint of 120, the result is 72.
    if (!m_content)
        return { 0, 0 };
    // Fixed sizes (the rail's width) win over what the content's layout would like.
    return m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
}

void SlotLayout::resizeEvent(QResizeEvent* event)
{
    if (m_content)
        m_content->setGeometry(QRect(QPoint(0, 0), event->size()));
}
