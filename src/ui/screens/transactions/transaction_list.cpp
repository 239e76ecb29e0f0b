/*
 * Lays out the receipt rows under a header with the date field, refresh and the order button, and
 * hands what the user does to the callbacks in its options. It runs no search itself: the owner
 * fills the shared model, and the model's reset switches the stack between the rows and the empty
 * text. After the initial "desc", the arrow changes when the owner calls `setOrder`, not on the
 * click itself.
 */
#include "screens/transactions/transaction_list.h"

#include "keyboard/tab_chain.h"
#include "screens/transactions/transaction_item_delegate.h"
#include "screens/transactions/transactions_list_model.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/kept_rows.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/date_dropdown_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* headerButton(const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize(QSize(Scale::px(24), Scale::px(24)));
    return button;
}

} // namespace

TransactionList::TransactionList(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_stack(new QStackedWidget(this))
    , m_view(new QListView(this))
    , m_empty(new QLabel(translate(QStringLiteral("noTransactions")), this))
{
    setObjectName(QStringLiteral("transactionList"));
    setMaximumWidth(Scale::px(600));
    auto onDate = m_options.onDateChanged;
    // An emptied or blank date field is not passed on, so clearing the field starts no load. The
    // lambda holds its own copy of the callback and does not depend on `this`.
    m_date = new DateDropdownItem(m_options.dateController, m_options.dateController, [onDate](const QString& text) {
        if (!text.trimmed().isEmpty() && onDate)
            onDate(text);
    }, this);
    m_refresh = headerButton(QStringLiteral("refreshTransactions"), translate(QStringLiteral("refresh")), this);
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), palette().color(QPalette::ButtonText)));
    m_order = headerButton(QStringLiteral("orderTransactions"), translate(QStringLiteral("eInvoicesOrder")), this);
    setOrder(QStringLiteral("desc"));
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_options.onRefresh)
            m_options.onRefresh();
    });
    connect(m_order, &QToolButton::clicked, this, [this] {
        if (m_options.onToggleOrder)
            m_options.onToggleOrder();
    });

    m_view->setObjectName(QStringLiteral("transactionRows"));
    m_view->setAccessibleName(translate(QStringLiteral("transactions")));
    m_view->setModel(m_options.model);
    m_view->setItemDelegate(new TransactionItemDelegate(m_view));
    // The view may measure one row and use its size for the others. This holds because the
    // delegate's `sizeHint` ignores the index; rows of differing heights would need it off.
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setFrameShape(QFrame::NoFrame);
    // The owner gets the stored line, not a row index, so what it opens does not shift when the
    // list is reloaded meanwhile.
    auto open = [this](const QModelIndex& index) {
        if (index.isValid() && m_options.onOpen)
            m_options.onOpen(index.data(TransactionsListModel::LineRole).toString());
    };
    connect(m_view, &QListView::clicked, this, open);
    connect(m_view, &QListView::activated, this, open);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_view);
    // The model changes its rows by a full reset, so this one signal is enough to keep the empty
    // text right.
    connect(m_options.model, &QAbstractItemModel::modelReset, this, &TransactionList::updateEmpty);
    // A reload (after a receipt closes, a copy made) keeps the row the cashier was on current,
    // so that the keyboard and a screen reader stay on it.
    new KeptRows(m_view, TransactionsListModel::LineRole);
    // The model may hold lines already, and no reset would announce those.
    updateEmpty();

    auto* column = new QVBoxLayout(this);
    const int margin = Scale::px(15);
    column->setContentsMargins(margin, margin, margin, margin);
    auto* header = new QHBoxLayout;
    header->addWidget(m_date, 1);
    header->addWidget(m_refresh);
    header->addWidget(m_order);
    column->addLayout(header);
    column->addWidget(m_stack, 1);
    // The header, then the rows; kept when the list moves into the tab widget.
    keepTabOrder(this, { m_date->field(), m_date->menuButton(), m_refresh, m_order, m_view });
}

void TransactionList::setOrder(const QString& order)
{
    // Texts other than "desc" give the up arrow.
    const bool descending = order == QLatin1String("desc");
    m_order->setIcon(Icons::icon(descending ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                 palette().color(QPalette::ButtonText)));
    // An icon cannot be read back as an order, so the button carries the order as a property too.
    m_order->setProperty("order", order);
}

void TransactionList::updateEmpty()
{
    m_stack->setCurrentWidget(m_options.model->rowCount() > 0 ? static_cast<QWidget*>(m_view) : m_empty);
}
