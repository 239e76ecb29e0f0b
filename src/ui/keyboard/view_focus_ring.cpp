#include "keyboard/view_focus_ring.h"

#include "localization/focus_ring_colour.h"
#include "widgets/primitives/row_painting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {

// Drawn over the view's viewport; the clicks pass through to the rows.
class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QAbstractScrollArea* view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName(QStringLiteral("viewFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        view->installEventFilter(this);
        follow();
    }

    void follow()
    {
        setGeometry(m_view->viewport()->geometry());
        setVisible(m_view->hasFocus());
        if (isVisible())
            raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            setGeometry(m_view->viewport()->geometry());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ring covers the view's ground (the list's base, or the grey the PDF pages lie on),
        // and the fill of a chosen row that reaches the edge.
        const QWidget* viewport = m_view->viewport();
        QList<QColor> covered { viewport->palette().color(viewport->backgroundRole()) };
        if (qobject_cast<QAbstractItemView*>(m_view))
            covered << chosenRowFill(m_view->palette());
        if (m_view->inherits("QPdfView"))
            covered << m_view->palette().color(QPalette::Dark);
        focus_ring::paint(painter, QRectF(rect()), focus_ring::ringOver(covered));
    }

private:
    QAbstractScrollArea* m_view;
};

class FocusWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        // The lists and tables, and the PDF pages and read-only documents (views that scroll by
        // the keys).
        auto* view = qobject_cast<QAbstractScrollArea*>(watched);
        if (!view
            || !(qobject_cast<QAbstractItemView*>(view) || view->inherits("QPdfView")
                || view->inherits("QTextBrowser")))
            return false;
        auto* ring = dynamic_cast<RingOverlay*>(
            view->findChild<QWidget*>(QStringLiteral("viewFocusRing"), Qt::FindDirectChildrenOnly));
        if (!ring) {
            if (event->type() == QEvent::FocusOut)
                return false;
            ring = new RingOverlay(view);
        }
        // The focus event reaches the view after this filter: hasFocus() already tells.
        ring->follow();
        return false;
    }
};

} // namespace

void view_focus_ring::install()
{
    qApp->installEventFilter(new FocusWatcher(qApp));
}
