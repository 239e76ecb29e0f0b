/*
 * Places up to three framed panels in a row by hand, without a layout. readPreferences() decides
 * which frames exist, creating or retiring them, and ends in arrange(), which sizes and positions
 * them; a new width or a resize runs arrange() alone. Since readPreferences() runs at every
 * DataService notification, it leaves existing frames alone unless a setting they depend on has
 * changed.
 */
#include "layouts/large_home_screen.h"

#include "layouts/home_geometry.h"
#include "layouts/home_panels.h"
#include "layouts/home_preferences.h"
#include "layouts/panel_frame.h"
#include "layouts/tabs_container.h"
#include "services/data_service.h"
#include "utils/scale.h"

#include <QResizeEvent>

namespace {

// Later, not now: the change may come from a click inside the panel that goes.
void retire(QPointer<PanelFrame>& frame)
{
    // The member is cleared at once, because deletion comes later and readPreferences() tests it
    // to decide whether to build a new frame. The frame must not be null here.
    PanelFrame* old = frame;
    frame = nullptr;
    old->hide();
    old->deleteLater();
}

} // namespace

LargeHomeScreen::LargeHomeScreen(double width, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_invoice(new PanelFrame(HomePanels::currentInvoice(true), { 0, 5, 0, 5 }, { 5, 5, 5, 5 }, this))
{
    setObjectName(QStringLiteral("largeHomeScreen"));
    m_invoice->setObjectName(QStringLiteral("invoiceFrame"));
    readPreferences();
    connect(&DataService::instance(), &DataService::changed, this, &LargeHomeScreen::readPreferences);
}

void LargeHomeScreen::setAvailableWidth(double width)
{
    m_width = width;
    arrange();
}

void LargeHomeScreen::readPreferences()
{
    const bool showInputBill = home_preferences::showInputBill();
    const bool showLists = home_preferences::showLists();
    if (showInputBill && !m_inputBill) {
        m_inputBill = new PanelFrame(HomePanels::inputBill(), { 5, 5, 0, 5 }, { 5, 5, 5, 15 }, this);
        m_inputBill->setObjectName(QStringLiteral("inputBillFrame"));
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_inputBill->show();
    } else if (!showInputBill && m_inputBill) {
        retire(m_inputBill);
    }
    // The lists read "showInputBill" when they are made: a change makes them anew, so that the open
    // accounts tab comes and goes with the bill entry.
    const bool remakeLists = m_lists && showInputBill != m_showInputBill;
    // Has to run before m_showInputBill is updated below, as the comparison needs the previous
    // value.
    if (m_lists && (!showLists || remakeLists))
        retire(m_lists);
    m_showInputBill = showInputBill;
    m_showLists = showLists;
    // After a remake m_lists is null again, so the new lists are built in this same pass.
    if (showLists && !m_lists) {
        m_lists = new PanelFrame(new TabsContainer, { 5, 5, 0, 5 }, { 5, 5, 5, 5 }, this);
        m_lists->setObjectName(QStringLiteral("listsFrame"));
        m_lists->show();
    }
    arrange();
}

void LargeHomeScreen::arrange()
{
    const auto columns = home_geometry::expandableColumns(m_width, m_showInputBill, m_showLists);
    // The 10 is the frames' top and bottom margin of 5 each: a height of 610 leaves a box of 600.
    const double boxHeight = std::max(0.0, height() / Scale::factor() - 10);
    int x = 0;
    const auto place = [&](PanelFrame* frame, double width) {
        frame->setBoxSize({ width, boxHeight });
        frame->move(x, 0);
        // The frame's width includes its outer margins. At scale 1, an invoice box of 400 puts the
        // next frame at 400, and a bill entry box of 300 with its left margin of 5 puts the lists
        // at 705.
        x += frame->width();
    };
    place(m_invoice, columns.invoice);
    if (m_inputBill && columns.inputBill)
        place(m_inputBill, *columns.inputBill);
    if (m_lists && columns.lists)
        place(m_lists, *columns.lists);
}

void LargeHomeScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}
