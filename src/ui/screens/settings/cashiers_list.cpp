/*
 * Shows the stored cashiers as rows and leads from them to the cashier form and the rights editor.
 * Clicks on a row's icons arrive as delegate signals and keys as actions of the view, and both end
 * in openForm or openRights with a row number. Each showing of the widget, and each closing of a
 * form opened here, starts a read that replaces the whole model. The rights editor instead hands
 * its changed record to the model, which updates that single row. The two actions follow the
 * current row, so their enabled state is refreshed whenever that row or its data changes.
 */
#include "screens/settings/cashiers_list.h"

#include "screens/settings/cashier_form.h"
#include "screens/settings/cashier_rights.h"
#include "screens/settings/cashier_row_delegate.h"
#include "screens/settings/cashiers_model.h"
#include "screens/settings/settings_page.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "localization/theme_applier.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The actions take m_view as their parent, so m_view has to stay declared before them in the
// class.
CashiersList::CashiersList(QWidget* parent)
    : QWidget(parent)
    , m_model(new CashiersModel(this))
    , m_view(new QListView(this))
    , m_add(new QPushButton(this))
    , m_editAction(new QAction(m_view))
    , m_rightsAction(new QAction(m_view))
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("cashiersList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(12), Scale::px(8), Scale::px(12), Scale::px(8));
    column->setSpacing(Scale::px(8));
    auto* header = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    m_add->setObjectName(QStringLiteral("cashierAdd"));
    m_add->setIcon(Icons::icon(QStringLiteral("add"), theme_applier::activeTheme().colorScheme.primary));
    header->addWidget(m_add);
    column->addLayout(header);
    // Parented to the view because setItemDelegate takes no ownership.
    auto* delegate = new CashierRowDelegate(m_view);
    m_view->setObjectName(QStringLiteral("cashierRows"));
    m_view->setAccessibleName(translate(QStringLiteral("salesman")));
    m_view->setModel(m_model);
    m_view->setItemDelegate(delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_view, 1);
    connect(m_add, &QPushButton::clicked, this, &CashiersList::openNew);
    connect(delegate, &CashierRowDelegate::editRequested, this, &CashiersList::openForm);
    connect(delegate, &CashierRowDelegate::rightsRequested, this, &CashiersList::openRights);

    // The keyboard's way to the icons painted in the rows, for the row that has the focus.
    m_editAction->setObjectName(QStringLiteral("cashierEditAction"));
    m_editAction->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    m_rightsAction->setObjectName(QStringLiteral("cashierRightsAction"));
    m_rightsAction->setShortcut(QKeySequence(Qt::Key_Space));
    for (QAction* action : { m_editAction, m_rightsAction }) {
        // The keys work only while the view itself has the focus, so Enter or Space on the add
        // button does not trigger them.
        action->setShortcutContext(Qt::WidgetShortcut);
        // A held key opens one form, whose fields the repeats must not reach.
        action->setAutoRepeat(false);
        m_view->addAction(action);
    }
    // Without a current row, row() is -1, which openForm and openRights refuse.
    connect(m_editAction, &QAction::triggered, this, [this] { openForm(m_view->currentIndex().row()); });
    connect(m_rightsAction, &QAction::triggered, this, [this] { openRights(m_view->currentIndex().row()); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &CashiersList::updateActions);
    // A reset clears the current index without emitting currentChanged, so the actions would
    // otherwise stay enabled for a row that is gone.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CashiersList::updateActions);
    // A replaced record can change whether the current row is an administrator's while the current
    // index stays the same.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CashiersList::updateActions);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &CashiersList::showRowMenu);

    setTabOrder(m_add, m_view);
    // Focus given to the list goes on to the rows, where the action keys work.
    setFocusProxy(m_view);
    setMinimumHeight(Scale::px(300));
    // The list fills the sheet or page it is shown in.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    retranslate();
    // No row is current yet, so this starts both actions disabled.
    updateActions();
}

void CashiersList::retranslate()
{
    m_title->setText(translate(QStringLiteral("cashier")));
    m_add->setText(translate(QStringLiteral("add")));
    m_editAction->setText(translate(QStringLiteral("edit")));
    m_rightsAction->setText(translate(QStringLiteral("accessRights")));
}

void CashiersList::updateActions()
{
    const QModelIndex current = m_view->currentIndex();
    m_editAction->setEnabled(current.isValid());
    // Administrators' rows have no rights icon, so no rights action either.
    m_rightsAction->setEnabled(current.isValid() && !current.data(CashiersModel::AdminRole).toBool());
}

void CashiersList::showRowMenu(const QPoint& at)
{
    // The view reports the position in its viewport's coordinates, which is what indexAt expects
    // and why the menu is placed through the viewport below. A click beneath the last row gives an
    // invalid index and no menu.
    const QModelIndex index = m_view->indexAt(at);
    if (!index.isValid())
        return;
    // Has to come before the menu is filled: the change of current row runs updateActions, so the
    // actions then act on the clicked row and the rights action's state is that row's.
    m_view->setCurrentIndex(index);
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu deletes itself on closing. The actions belong to the
    // view and outlive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_editAction);
    if (m_rightsAction->isEnabled())
        menu->addAction(m_rightsAction);
    menu->popup(m_view->viewport()->mapToGlobal(at));
}

void CashiersList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Moving into a sheet or pane page reorders the window's focus chain: Tab goes from "add" to
    // the rows again, and from the rows on out of the list.
    setTabOrder(m_add, m_view);
    // Shown anew (a first opening, or back on the wide layout's pane): read what is stored.
    reload();
}

void CashiersList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void CashiersList::reload()
{
    startDetached(read(), QStringLiteral("read the cashiers"));
}

// Fetches the cashiers and puts them into the model. The list may be destroyed during the wait, so
// `self` is tested before any member is touched again.
QCoro::Task<void> CashiersList::read()
{
    QPointer<CashiersList> self(this);
    // Numbers the reads so that answers may arrive in any order. If read 1 is still waiting when
    // read 2 starts, m_reads is 2, and read 1 finds 1 != 2 and stops, whether it answers first or
    // last.
    const int ticket = ++m_reads;
    QList<Cashier> cashiers = co_await PosMwUtils::getUsers();
    // Only the newest read's answer counts.
    if (!self || ticket != m_reads)
        co_return;
    m_model->setCashiers(std::move(cashiers));
    Q_EMIT loaded();
}

void CashiersList::openForm(int row)
{
    // Guards against -1 from an invalid index and against a row beyond the current list: with 3
    // cashiers only 0 to 2 pass.
    if (row < 0 || row >= m_model->cashiers().size())
        return;
    QPointer<CashiersList> self(this);
    // The form gets a copy of the record, so a reload that replaces the model's list does not
    // touch what is being edited. The callback holds a QPointer because the list may be gone when
    // the form closes.
    openCashierForm(this, m_model->cashiers().at(row), false, [self] {
        if (self)
            self->reload();
    });
}

void CashiersList::openNew()
{
    // The record starts without an id or name from here; only the PIN is filled in beforehand.
    Cashier cashier;
    cashier.pin = CashiersForm::newCashierPin();
    QPointer<CashiersList> self(this);
    openCashierForm(this, std::move(cashier), false, [self] {
        if (self)
            self->reload();
    });
}

void CashiersList::openRights(int row)
{
    // Refuses administrators here too, not just through the disabled action, because the method is
    // public. A cashier whose administrator flag is absent counts as an ordinary one.
    if (row < 0 || row >= m_model->cashiers().size() || m_model->cashiers().at(row).isAdmin.value_or(false))
        return;
    auto* editor = new CashierRights(translate(QStringLiteral("accessRights")), m_model->cashiers().at(row));
    QPointer<CashiersModel> model(m_model);
    // Updating the one row keeps the current row and the scroll position, which a reload's model
    // reset would lose. The model is also the connection's context, so the connection ends with
    // it.
    connect(editor, &CashierRights::rightsChanged, m_model, [model](const Cashier& cashier) {
        if (model)
            model->replace(cashier);
    });
    auto* page = new SettingsPage(QString(), editor);
    page->heading()->hide();
    startDetached(myModal(this, page), QStringLiteral("access rights"));
}

void CashiersList::openCashierForm(QWidget* from, Cashier cashier, bool ownRecord, std::function<void()> onClose)
{
    // Without a widget to open from, no form is built and `onClose` does not run.
    if (!from)
        return;
    auto* page = new SettingsPage(QString(), new CashiersForm(QString(), std::move(cashier), ownRecord));
    page->heading()->hide();
    ModalOptions options;
    options.onClose = std::move(onClose);
    startDetached(myModal(from, page, std::move(options)), QStringLiteral("cashier form"));
}
