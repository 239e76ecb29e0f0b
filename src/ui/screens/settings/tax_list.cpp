/*
 * Builds the list view over the tax rates model, fills it once from the last fiscal status and
 * hands keyboard focus to the view.
 */
#include "screens/settings/tax_list.h"

#include "screens/settings/tax_rate_delegate.h"
#include "screens/settings/tax_rates_model.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/scale.h"

#include <QListView>
#include <QVBoxLayout>

TaxList::TaxList(QWidget* parent)
    : QWidget(parent)
    , m_model(new TaxRatesModel(this))
    , m_view(new QListView(this))
{
    setObjectName(QStringLiteral("taxList"));
    // Loaded before the view is attached, so the view starts with the finished rows.
    m_model->load(DataService::instance().lpfrStatus);
    m_view->setObjectName(QStringLiteral("taxListView"));
    m_view->setAccessibleName(translate(QStringLiteral("vatGroups")));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TaxRateDelegate(m_view));
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setMouseTracking(true);
    m_view->setFrameShape(QFrame::NoFrame);
    // The view may take one row's size for all.
    m_view->setUniformItemSizes(true);
    m_view->setMinimumHeight(Scale::px(200));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    setFocusProxy(m_view);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Gives the keyboard a row to start from; an empty list has none.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0));
}
