/*
 * Carries the current row, the selection and the focus of an item view over a model reset.
 * remember() runs while the old rows can still be read; restore() then looks each kept identity up
 * among the new rows through rowOf(). The signals are connected to the model the view has at
 * construction, so a model set later is not followed.
 */
#include "utils/kept_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelection>

KeptRows::KeptRows(QAbstractItemView* view, int identityRole)
    : QObject(view)
    , m_view(view)
    , m_role(identityRole)
{
    QAbstractItemModel* model = view->model();
    Q_ASSERT(model);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &KeptRows::remember);
    // The view connected its own reset when it was given the model, so restore() runs after that
    // reset has cleared the selection.
    connect(model, &QAbstractItemModel::modelReset, this, &KeptRows::restore);
    connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (m_view && m_view->selectionModel() && index.isValid())
            m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    });
}

void KeptRows::remember()
{
    if (!m_view || !m_view->selectionModel())
        return;
    // An empty list has nothing to give: what was there before it stays remembered.
    if (m_view->model()->rowCount() == 0)
        return;
    const QModelIndex current = m_view->currentIndex();
    m_currentRow = current.isValid() ? current.row() : -1;
    m_current = current.isValid() ? current.data(m_role) : QVariant();
    m_chosen.clear();
    for (const QModelIndex& chosen : m_view->selectionModel()->selectedIndexes())
        m_chosen << chosen.data(m_role);
    m_hadFocus = m_view->hasFocus();
}

int KeptRows::rowOf(const QVariant& identity) const
{
    if (!identity.isValid())
        return -1;
    QAbstractItemModel* model = m_view->model();
    const int rows = model->rowCount();
    // Scans column 0 of the top level; of rows with equal identities the first wins.
    for (int row = 0; row < rows; ++row) {
        if (model->index(row, 0).data(m_role) == identity)
            return row;
    }
    return -1;
}

void KeptRows::restore()
{
    if (!m_view || !m_view->selectionModel())
        return;
    QAbstractItemModel* model = m_view->model();
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    QItemSelectionModel* selection = m_view->selectionModel();
    QItemSelection chosen;
    for (const QVariant& identity : std::as_const(m_chosen)) {
        const int row = rowOf(identity);
        if (row >= 0)
            chosen.select(model->index(row, 0), model->index(row, 0));
    }
    if (m_currentRow >= 0) {
        // Identity goes before position. If the old current row 7 is gone and five rows are left,
        // qMin(7, 4) picks the last row.
        const int same = rowOf(m_current);
        const QModelIndex current = model->index(same >= 0 ? same : qMin(m_currentRow, rows - 1), 0);
        // The current row moves without choosing anything: the chosen rows are those kept.
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        if (m_hadFocus)
            m_view->scrollTo(current);
    }
    selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    // The list may have been hidden behind its empty text meanwhile, which took the keyboard; a
    // keyboard the cashier moved elsewhere stays where it is.
    if (m_hadFocus && !m_view->hasFocus() && m_view->isVisible()) {
        QWidget* holder = QApplication::focusWidget();
        QWidget* area = m_view->parentWidget();
        if (!holder || (area && area->isAncestorOf(holder)))
            m_view->setFocus(Qt::OtherFocusReason);
    }
    // remember() skips an empty list, so without this clearing a later reset from an empty list
    // could bring back rows already restored once.
    m_currentRow = -1;
    m_current.clear();
    m_chosen.clear();
    m_hadFocus = false;
}
