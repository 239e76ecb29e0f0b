/*
 * Each resize runs arrange(), which first picks an arrangement and then positions its widgets. The
 * content is rebuilt only when the arrangement changes; otherwise the same widgets are just
 * resized and moved, so they keep their state. Either m_large or the three frames exist at a time,
 * and the null state of m_large decides which branch positions the content. The help icon is made
 * once and outlives the rebuilds.
 */
#include "layouts/standard_layout.h"

#include "adaptive_scaffold/breakpoints.h"
#include "layouts/home_geometry.h"
#include "layouts/home_panels.h"
#include "layouts/home_preferences.h"
#include "layouts/large_home_screen.h"
#include "layouts/panel_frame.h"
#include "layouts/tabs_container.h"
#include "utils/scale.h"

#include <QResizeEvent>

namespace {

const QString kStandardHelpAnchor = QStringLiteral("unos-računa");

} // namespace

StandardLayout::StandardLayout(QWidget* parent)
    : QWidget(parent)
    , m_help(HomePanels::helpIcon(kStandardHelpAnchor))
{
    setObjectName(QStringLiteral("standardLayout"));
    // Makes the layout the icon's owner. Reparenting also hides a widget, so arrange() shows it
    // again.
    m_help->setParent(this);
}

void StandardLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void StandardLayout::clearContent()
{
    // The widgets are hidden at once because deleteLater() destroys them only when control is back
    // in the event loop; until then they would still be drawn beside their replacements.
    for (QWidget* child : { static_cast<QWidget*>(m_invoice), static_cast<QWidget*>(m_inputBill),
             static_cast<QWidget*>(m_lists), static_cast<QWidget*>(m_large) }) {
        if (child) {
            child->hide();
            child->deleteLater();
        }
    }
    // The pointers are cleared here instead of waiting for the deletion, because arrange() reads
    // m_large right afterwards to choose its branch.
    m_invoice = m_inputBill = m_lists = nullptr;
    m_large = nullptr;
}

void StandardLayout::arrange()
{
    // Turns pixels into unscaled units: 1500 pixels at a factor of 1.25 give 1200.
    const double W = width() / Scale::factor();
    const double H = height() / Scale::factor();
    const bool desktop = WidthPlatformBreakpoint::windowWidth(this) >= home_geometry::kDesktopWidth;
    const Arrangement wanted = !desktop           ? Arrangement::twoColumns
        : home_preferences::isExpandableOnLarge() ? Arrangement::expandable
                                                  : Arrangement::threeColumns;
    // The first call always builds, as the arrangement starts as none, which is never a wanted
    // value.
    if (wanted != m_arrangement) {
        clearContent();
        m_arrangement = wanted;
        if (wanted == Arrangement::expandable) {
            m_large = new LargeHomeScreen(W, this);
            m_large->show();
        } else {
            m_invoice
                = new PanelFrame(HomePanels::currentInvoice(true), { 5, 5, 5, 5 }, { 5, 5, 5, 5 }, this);
            m_invoice->setObjectName(QStringLiteral("invoiceFrame"));
            m_inputBill = new PanelFrame(HomePanels::inputBill(), { 5, 5, 5, 5 }, { 5, 5, 5, 5 }, this);
            m_inputBill->setObjectName(QStringLiteral("inputBillFrame"));
            m_lists = new PanelFrame(new TabsContainer, { 5, 5, 5, 5 }, { 5, 5, 5, 5 }, this);
            m_lists->setObjectName(QStringLiteral("listsFrame"));
            for (QWidget* frame : { m_invoice.data(), m_inputBill.data(), m_lists.data() })
                frame->show();
        }
    }

    if (m_large) {
        m_large->setGeometry(rect());
        m_large->setAvailableWidth(W);
    } else {
        const auto columns = home_geometry::standardColumns(W, H, desktop);
        // All three boxes are sized before any is moved, since the positions below are sums of the
        // frames' widths: with 400 for the invoice and 300 for the bill entry, the lists start at
        // 700.
        m_invoice->setBoxSize(columns.invoice);
        m_inputBill->setBoxSize(columns.inputBill);
        m_lists->setBoxSize(columns.lists);
        m_invoice->move(0, 0);
        if (columns.threeColumns) {
            m_inputBill->move(m_invoice->width(), 0);
            m_lists->move(m_invoice->width() + m_inputBill->width(), 0);
        } else {
            // With two columns the lists and the bill entry share the right one, the lists on top.
            m_lists->move(m_invoice->width(), 0);
            m_inputBill->move(m_invoice->width(), m_lists->height());
        }
    }
    // The help icon stands over the content, 10 from the top and 10 from the right.
    m_help->adjustSize();
    m_help->move(width() - Scale::px(10) - m_help->width(), Scale::px(10));
    // Panels built after the icon are stacked above it, so it has to be raised again.
    m_help->raise();
    m_help->show();
    // The tab bar under the help icon ends before it, once the panels have settled.
    for (TabsContainer* tabs : findChildren<TabsContainer*>())
        QMetaObject::invokeMethod(tabs, &TabsContainer::fitUnderHelpIcon, Qt::QueuedConnection);
}
