/*
 * Moves the focus along Qt's focus chain within a given widget, and rearranges that chain where
 * the order of creation is not the wanted one. tabStopsIn() gathers controls, chainAfter() joins
 * them once behind a given one, and keepTabOrder() joins its list again at each Show of the
 * container. focusNeighbourInChain() walks whatever order these left.
 */
#include "keyboard/tab_chain.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool isStop(QWidget* scope, QWidget* candidate)
{
    return candidate != scope && scope->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus)
        && !candidate->focusProxy() && candidate->isEnabled() && candidate->isVisibleTo(scope);
}

// Joins pair by pair: for a, b, c it puts b after a, then c after b. A control destroyed since is
// null here, and its pairs are skipped.
void chain(const QList<QPointer<QWidget>>& order)
{
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        if (order.at(i) && order.at(i + 1))
            QWidget::setTabOrder(order.at(i), order.at(i + 1));
    }
}

class OrderKeeper : public QObject {
public:
    OrderKeeper(QWidget* container, const QList<QWidget*>& order)
        : QObject(container)
    {
        for (QWidget* control : order)
            m_order << control;
        container->installEventFilter(this);
        chain(m_order);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            chain(m_order);
        return false;
    }

private:
    QList<QPointer<QWidget>> m_order;
};

} // namespace

bool focusNeighbourInChain(QWidget* scope, bool next)
{
    if (!scope)
        return false;
    QWidget* current = scope->focusWidget();
    QWidget* start = current && scope->isAncestorOf(current) ? current : scope;
    // The chain is a ring through the whole window; one round is enough.
    for (QWidget* candidate = next ? start->nextInFocusChain() : start->previousInFocusChain();
         candidate && candidate != start;
         candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        if (isStop(scope, candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // The start is not tried again, so a focused control that is the only stop ends here too.
    return false;
}

QList<QWidget*> tabStopsIn(const QWidget* container)
{
    QList<QWidget*> stops;
    if (!container)
        return stops;
    for (QWidget* control : container->findChildren<QWidget*>()) {
        // Unlike in isStop(), hidden and disabled controls count, so they have their place in the
        // chain before they appear.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy()
            && control->window() == container->window())
            stops << control;
    }
    return stops;
}

QWidget* chainAfter(QWidget* previous, const QList<QWidget*>& stops)
{
    for (QWidget* control : stops) {
        // Without a previous control the first stop stays where it is and the others line up
        // behind it.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    return previous;
}

void keepTabOrder(QWidget* container, const QList<QWidget*>& order)
{
    if (container)
        new OrderKeeper(container, order);
}
