/*
 * Loads purchase or sales e-invoices from the middleware and shows them under a header with a date
 * range, an order button and, for purchases, a button that marks them read. The date field,
 * start(), toggleOrder() and markAllAsRead() end in getTransactions(), which builds the request
 * from the search filter or the date text and gives the answer to the model. The model's reset
 * then runs updateHeader(), which sets the buttons and swaps the rows for the empty label. The
 * coroutines can outlast the widget, so after a wait they test a QPointer before they touch
 * members.
 */
#include "screens/transactions/e_invoices/e_transactions.h"

#include "keyboard/tab_chain.h"
#include "screens/transactions/e_invoices/e_invoice_filter.h"
#include "screens/transactions/e_invoices/e_invoices_model.h"
#include "screens/transactions/e_invoices/e_transaction_item.h"
#include "screens/transactions/e_invoices/e_transaction_item_delegate.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/clock.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/kept_rows.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/signal_latch.h"
#include "utils/text_controller.h"
#include "utils/ws_utils.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button shows no text, so the tip doubles as its accessible name. An empty icon name leaves
// the icon to the caller: the order button gets its arrow from updateHeader().
QToolButton* eListHeaderButton(const QString& name, const QString& tip, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // A tool button takes focus by Tab only by default; this lets a click focus it too.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize(QSize(Scale::px(24), Scale::px(24)));
    if (!icon.isEmpty())
        button->setIcon(Icons::icon(icon, parent->palette().color(QPalette::ButtonText)));
    return button;
}

QString todayDateText()
{
    return Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The parameter is moved into m_type first, so the initialisers after it read the member and not
// the parameter. m_dateField and m_orderButton get their values in the body only, so
// updateHeader() must not run before they are set.
ETransactions::ETransactions(QString type, OnFilterChanged onFilterChanged, QWidget* parent)
    : QWidget(parent)
    , m_type(std::move(type))
    , m_onFilterChanged(std::move(onFilterChanged))
    , m_model(new EInvoicesModel(m_type, this))
    , m_date(new TextController(todayDateText(), this))
    , m_stack(new QStackedWidget(this))
    , m_view(new QListView(this))
    , m_delegate(new ETransactionItemDelegate(m_view))
    , m_empty(new QLabel(translate(QStringLiteral("noTransactions")), this))
{
    setObjectName(m_type + QStringLiteral("ETransactions"));
    setMaximumWidth(Scale::px(600));
    QPointer<ETransactions> self(this);
    // This callback is not a connection that Qt cuts when the widget dies, so it tests the pointer
    // itself. Empty text is passed over, so that clearing the field, as getTransactions() does
    // under a filter, cannot drop that filter.
    m_dateField = new DateDropdownItem(m_date, m_date, [self](const QString& text) {
        // A date drops the search: the list shows that range.
        if (!self || text.trimmed().isEmpty())
            return;
        self->m_filter.reset();
        startDetached(self->getTransactions(), QStringLiteral("load e-invoices"));
    }, this);
    m_orderButton = eListHeaderButton(QStringLiteral("orderEInvoices"), translate(QStringLiteral("eInvoicesOrder")), {}, this);
    connect(m_orderButton, &QToolButton::clicked, this, &ETransactions::toggleOrder);
    auto* header = new QHBoxLayout;
    header->addWidget(m_dateField, 1);
    header->addWidget(m_orderButton);
    // The unread count covers purchase invoices only. For sales m_markAllRead stays null, so each
    // use of it has to test for that.
    if (m_type == QLatin1String("purchase")) {
        m_markAllRead = eListHeaderButton(QStringLiteral("markAllRead"), translate(QStringLiteral("eInvoicesMarkAllRead")),
                                          QStringLiteral("mark_email_read"), this);
        connect(m_markAllRead, &QToolButton::clicked, this, [self] {
            if (self)
                startDetached(self->markAllAsRead(), QStringLiteral("mark e-invoices read"));
        });
        // The unread count can change without a reload of this list, so the model's reset alone
        // would not keep the button right.
        connect(&WsUtils::instance(), &WsUtils::changed, this, &ETransactions::updateHeader);
        header->addWidget(m_markAllRead);
    }

    m_view->setObjectName(QStringLiteral("eInvoiceRows"));
    m_view->setAccessibleName(translate(QStringLiteral("eInvoices")));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // The view may take one row's size for all rows, so the delegate's size hint must not differ
    // from row to row.
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->installEventFilter(this);
    // takeButtonClick() stands first in the test so that each click reads the flag, and so clears
    // it; a flag left set would swallow the next tap on a row.
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A press on a row's button is not a tap on the row.
        if (!m_delegate->takeButtonClick() && index.isValid())
            openRow(index.row());
    });
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRow(index.row());
    });
    connect(m_delegate, &ETransactionItemDelegate::refreshClicked, this, [this](const QModelIndex& index) {
        if (auto item = itemAt(index.row()))
            startDetached(item->refresh(), QStringLiteral("refresh e-invoice"));
    });
    connect(m_delegate, &ETransactionItemDelegate::commentClicked, this, [this](const QModelIndex& index) {
        if (auto item = itemAt(index.row()))
            startDetached(item->showComment(), QStringLiteral("e-invoice comment"));
    });
    m_empty->setObjectName(QStringLiteral("noEInvoices"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_view);
    // The order button and the visible page depend on the row count, which a reset changes.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ETransactions::updateHeader);
    // A reload (a status changed, the order flipped) keeps the row the cashier was on and the
    // open e-invoice's fill, so that the keyboard and a screen reader stay on them.
    new KeptRows(m_view, EInvoicesModel::InvoiceIdRole);

    auto* column = new QVBoxLayout(this);
    const int margin = Scale::px(15);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addLayout(header);
    column->addWidget(m_stack, 1);
    // The header, then the rows; kept when the list moves into the tab widget.
    QList<QWidget*> order;
    order << m_dateField->field() << m_dateField->menuButton() << m_orderButton;
    if (m_markAllRead)
        order << m_markAllRead;
    order << m_view;
    keepTabOrder(this, order);
    // Focus given to the whole list widget lands on the rows.
    setFocusProxy(m_view);
    // The first call gives the order button its arrow and, as the model is still empty, shows the
    // empty label.
    updateHeader();
}

void ETransactions::updateHeader()
{
    const bool descending = m_order == QLatin1String("desc");
    m_orderButton->setIcon(Icons::icon(descending ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                       palette().color(QPalette::ButtonText)));
    m_orderButton->setProperty("order", m_order);
    m_orderButton->setEnabled(m_model->rowCount() > 0);
    if (m_markAllRead)
        m_markAllRead->setEnabled(WsUtils::instance().values().purchaseInvoicesUnreadCount > 0);
    // The two branches have unrelated pointer types, so one is cast to their common base for the
    // conditional to compile.
    m_stack->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_view) : m_empty);
}

void ETransactions::start(std::optional<Json> filter)
{
    m_date->setText(todayDateText());
    m_order = QStringLiteral("desc");
    // Set after the date text: the date field's callback resets m_filter, so a filter stored
    // earlier could be lost.
    m_filter = std::move(filter);
    updateHeader();
    startDetached(getTransactions(), QStringLiteral("load e-invoices"));
}

// Turns the arrow at once and asks the middleware for the list in the new order; the rows shown
// stay until the answer comes. An empty list has nothing to reorder.
void ETransactions::toggleOrder()
{
    if (m_model->rowCount() == 0)
        return;
    m_order = m_order == QLatin1String("desc") ? QStringLiteral("asc") : QStringLiteral("desc");
    updateHeader();
    startDetached(getTransactions(), QStringLiteral("load e-invoices"));
}

// Builds the body, stores the merged filter, sends the request and applies the answer if no later
// load has begun. It emits loaded() on success and on failure, but not when the load was overtaken
// or the widget is gone.
QCoro::Task<void> ETransactions::getTransactions()
{
    QPointer<ETransactions> self(this);
    // A filter that does not fit this list's type is dropped and the screen is told, so that both
    // hold the same state; the load then goes by the date text.
    if (m_filter && !e_invoice_filter::fitsType(*m_filter, m_type)) {
        m_filter.reset();
        if (m_onFilterChanged)
            m_onFilterChanged(std::nullopt);
    }
    Json body;
    // C++ forbids co_await inside a catch block, so the text is kept here and the dialog is shown
    // after it.
    QString failure;
    try {
        if (m_filter) {
            m_date->setText(QString());
            body = e_invoice_filter::filterBody(m_type, *m_filter, m_order);
        } else {
            body = e_invoice_filter::dateBody(m_date->text(), m_order);
        }
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // This return comes before m_request is raised, so a load already under way still shows its
    // answer. loaded() goes out before the dialog, so listeners do not wait for the cashier to
    // close it.
    if (!failure.isEmpty()) {
        Q_EMIT loaded();
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    // Stored before the request is sent, so the filter is kept even if the request fails.
    m_filter = e_invoice_filter::merge(m_filter, body);
    if (m_onFilterChanged)
        m_onFilterChanged(m_filter);

    // With loads 1 and 2 under way m_request is 2, so answer 1 is dropped whichever arrives first.
    // The model's ticket is also taken before the wait and goes back with the rows.
    const quint64 request = ++m_request;
    const quint64 ticket = m_model->takeTicket();
    QList<EInvoice> invoices;
    bool read = false;
    try {
        const Json answer = co_await PosMwUtils::getETransactions(m_type, body);
        if (!answer.is_array())
            throw std::runtime_error("the e-invoice list is not a list");
        for (const Json& entry : answer)
            invoices.append(EInvoice::fromJson(entry));
        // Reached only once the whole list has been read: one entry that throws fails the load,
        // and no partial list is shown.
        read = true;
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // A later load has been started: its answer is the one to show.
    if (!self || request != m_request)
        co_return;
    // setInvoices() is not called on this path, so the rows from before stay in the model.
    if (!read) {
        Q_EMIT loaded();
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    m_model->setInvoices(std::move(invoices), ticket);
    Q_EMIT loaded();
}

QCoro::Task<void> ETransactions::markAllAsRead()
{
    QPointer<ETransactions> self(this);
    Navigator* navigator = Navigator::of(this);
    if (!navigator || WsUtils::instance().values().purchaseInvoicesUnreadCount <= 0)
        co_return;
    // Shared between the dialog's callback and this coroutine, which reads it after the dialog is
    // gone. It stays false unless the cashier confirms.
    auto confirmed = std::make_shared<bool>(false);
    YesNoOptions options;
    options.text = translate(QStringLiteral("eInvoicesMarkAllReadConfirmation"));
    options.onConfirm = [confirmed] { *confirmed = true; };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("markAllReadQuestion"));
    SignalLatch closed;
    // Waiting for the dialog's destruction ends the wait however it is closed; any way other than
    // confirming counts as no.
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await closed.wait();
    if (!*confirmed || !self)
        co_return;
    // The list empties at once; what the request answers is not looked at.
    m_model->setInvoices({});
    co_await PosMwUtils::markAllETransactionsAsRead();
    if (!self)
        co_return;
    co_await getTransactions();
}

// Makes a new item on each call, so two calls for one row give separate objects. The range test
// comes first because QList::at() needs a valid index and a row may be gone after a reload.
std::shared_ptr<ETransactionItem> ETransactions::itemAt(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return std::make_shared<ETransactionItem>(m_model->invoices().at(row), m_type, QPointer<ETransactions>(this));
}

void ETransactions::openRow(int row)
{
    // A double click (a tap and an activation) opens one page.
    if (m_opening)
        return;
    // A QCoro task runs at once up to its first wait, so m_opening is already set when a second
    // signal for the same tap arrives.
    if (auto item = itemAt(row))
        startDetached(openItem(item), QStringLiteral("open e-invoice"));
}

// The item is taken by value: the coroutine's copy of the pointer keeps it alive until the page
// has opened.
QCoro::Task<void> ETransactions::openItem(std::shared_ptr<ETransactionItem> item)
{
    QPointer<ETransactions> self(this);
    m_opening = true;
    LoadingOverlay overlay(this);
    overlay.show();
    try {
        co_await item->open(&overlay);
    } catch (...) {
        // The flag has to drop on failure too, or openRow() would ignore the rows from then on.
        // The exception goes on to the caller.
        overlay.hide();
        if (self)
            m_opening = false;
        throw;
    }
    overlay.hide();
    if (self)
        m_opening = false;
}

bool ETransactions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With no current row this is -1, which fails both tests below and lets the key through to
        // the view.
        const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
        // Ctrl+R refreshes the current row, Ctrl+M shows its status comment.
        if (row >= 0 && key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_R) {
            if (auto item = itemAt(row))
                startDetached(item->refresh(), QStringLiteral("refresh e-invoice"));
            // Returning true keeps the key from the view. Modifiers must match exactly, so
            // Ctrl+Shift+R is not taken.
            return true;
        }
        // On a row without a comment Ctrl+M is not consumed and goes on to the view.
        if (row >= 0 && key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_M
            && m_model->index(row).data(EInvoicesModel::HasCommentRole).toBool()) {
            if (auto item = itemAt(row))
                startDetached(item->showComment(), QStringLiteral("e-invoice comment"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
