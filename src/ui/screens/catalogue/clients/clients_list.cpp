/*
 * Shows the clients found by a server search, with filter, sort order and buttons to add and
 * synchronise, and opens or hands over the row picked. Typing, sorting and DataService::changed
 * all lead to startSearch(), which runs search() without waiting for it. Searches may therefore
 * overlap, and m_generation lets only the newest one change what shows. Two nested stacks hold the
 * result: m_whole switches between content and error, m_body between rows and the empty notice.
 * Callbacks in m_options turn the list into a picker; without them it navigates to the form's
 * route.
 */
#include "screens/catalogue/clients/clients_list.h"

#include "keyboard/tab_chain.h"
#include "localization/theme_applier.h"
#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/client_route_arguments.h"
#include "screens/catalogue/clients/clients_list_delegate.h"
#include "screens/catalogue/clients/clients_list_model.h"
#include "screens/catalogue/clients/clients_query.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/articles/sync_dialog.h"
#include "widgets/primitives/clear_button_name.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/row_list.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* headerButton(const QString& name, const QString& icon, const QColor& color, double size, const QString& tip)
{
    QToolButton* button = iconButton(name, icon, tip, nullptr, size, color);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ClientsList::ClientsList(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_model(new ClientsListModel(this))
    , m_search(new QLineEdit)
    , m_title(new QLabel)
    , m_list(new QListView)
    , m_noData(new QLabel(QStringLiteral("No Data")))
    , m_error(new QLabel)
    , m_body(new QStackedLayout)
    , m_whole(new QStackedLayout)
{
    setObjectName(QStringLiteral("clientsList"));
    setMaximumWidth(Scale::px(kMaxWidth));
    const AppTheme& theme = theme_applier::activeTheme();
    m_search->setObjectName(QStringLiteral("clientsSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("search")));
    spoken_name::fromKey(m_search, QStringLiteral("search")); // kept when the hint goes
    m_search->setClearButtonEnabled(true);
    nameClearButton(m_search);
    m_search->addAction(Icons::icon(QStringLiteral("search"), theme.iconColor, 20), QLineEdit::LeadingPosition)
        ->setText(translate(QStringLiteral("search"))); // a screen reader's name for the icon
    m_search->setMinimumHeight(Scale::px(40));
    // Says that it sorts, and by what.
    m_sort = headerButton(QStringLiteral("clientsSort"), QStringLiteral("sort_by_alpha"), theme.iconColor, 24,
        translate(QStringLiteral("sortBy")) + QStringLiteral(": ") + translate(QStringLiteral("clientName")));
    m_add = headerButton(QStringLiteral("clientsAdd"), QStringLiteral("add"), theme.colorScheme.primary, 28,
        translate(QStringLiteral("clientsNew")));
    m_sync = headerButton(QStringLiteral("clientsSync"), QStringLiteral("sync"), theme.colorScheme.primary, 28,
        translate(QStringLiteral("syncData")));

    m_title->setObjectName(QStringLiteral("clientsTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(Scale::fontPx(16));
    m_title->setFont(titleFont);
    // The title's own width is ignored: it takes what the header leaves over, so a long text
    // cannot push the buttons out or widen the list.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_list->setObjectName(QStringLiteral("clientsRows"));
    m_list->setAccessibleName(translate(QStringLiteral("clients")));
    m_model->setShowArrows(!m_options.selectMode);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ClientsListDelegate(m_list));
    setUpRowList(m_list);
    m_list->setMinimumHeight(Scale::px(180));
    m_noData->setObjectName(QStringLiteral("clientsNoData"));
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setContentsMargins(Scale::margins(0, 16, 0, 0));
    m_error->setObjectName(QStringLiteral("clientsError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(Scale::margins(16, 16, 16, 16));

    auto* content = new QWidget;
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_sort);
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_add);
    header->addWidget(m_sync);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Scale::margins(8, 8, 8, 0));
    column->addLayout(searchRow);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // Each stack joins its parent before it gets its pages: a stacked layout shows its first page at
    // once, and a page without a parent would show as a window of its own and take the keyboard
    // from the application's window.
    setLayout(m_whole);
    // Must stay the first page: search() and showsNoData() refer to the content by index 0.
    m_whole->addWidget(content);
    m_whole->addWidget(m_error);
    column->addLayout(m_body, 1);
    // The first page added becomes the current one, so the empty list, not "No Data", shows until
    // the first answer.
    m_body->addWidget(m_list);
    m_body->addWidget(m_noData);
    // Only once it sits in the header: a shown widget without a parent is a window, and takes the
    // keyboard from the application's window.
    m_sync->setVisible(!m_options.selectMode);

    // Each change of the text starts its own search, without a delay; the generation check in
    // search() sorts out the answers.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // Read the field itself: it may have been rewritten meanwhile.
        m_filter = clients_query::filterFor(m_search->text());
        startSearch();
    });
    connect(m_sort, &QToolButton::clicked, this, &ClientsList::flipSort);
    connect(m_add, &QToolButton::clicked, this, &ClientsList::add);
    connect(m_sync, &QToolButton::clicked, this, [this] { SyncDialog::open(this, SyncDialog::clients()); });
    connect(m_list, &QListView::activated, this, &ClientsList::activate);
    connect(m_list, &QListView::clicked, this, &ClientsList::activate);
    // Searches again with the current filter and order, so changes made elsewhere, such as in the
    // client form, show up here.
    connect(&DataService::instance(), &DataService::changed, this, &ClientsList::startSearch);
    setFocusProxy(m_search);
    // Screen order, which the window's Tab walk follows both ways: the search row, the header's
    // buttons, then the rows, and on past the list.
    keepTabOrder(this, { m_search, m_sort, m_add, m_sync, m_list });
    // Gives the header its "..." while the first search is still under way.
    updateTitle();
    startSearch();
}

void ClientsList::startSearch()
{
    startDetached(search(), QStringLiteral("searching clients"));
}

void ClientsList::flipSort()
{
    // Flipped before startSearch(), because search() reads the order as it builds its request.
    m_descending = !m_descending;
    m_sort->setProperty("descending", m_descending);
    // Descending shows in the primary colour.
    const AppTheme& theme = theme_applier::activeTheme();
    m_sort->setIcon(Icons::icon(QStringLiteral("sort_by_alpha"), m_descending ? theme.colorScheme.primary : theme.iconColor, 24));
    startSearch();
}

bool ClientsList::showsNoData() const
{
    // Both stacks are tested because m_body keeps its page while the error covers it: after an
    // empty result followed by a failure, m_noData is still current there but not visible.
    return m_whole->currentIndex() == 0 && m_body->currentWidget() == m_noData;
}

bool ClientsList::showsError() const
{
    return m_whole->currentWidget() == m_error;
}

void ClientsList::updateTitle()
{
    // m_answered is set by the first successful answer, so "..." stands for "not known yet", as
    // opposed to a count of zero. A later failure leaves the last count in place.
    const QString count = m_answered ? clients_query::countText(m_model->rowCount()) : QStringLiteral("...");
    m_title->setText(translate(QStringLiteral("clients")) + QStringLiteral(" (") + count + QLatin1Char(')'));
}

// With onCreated the form opens in a sheet, gives the saved client to the callback and closes
// itself. Without it the form opens as a route, and the new client arrives through a later search.
void ClientsList::add()
{
    if (m_options.onCreated) {
        ModalOptions options;
        options.asModalOnLarge = true;
        // The caller's callback may belong to a picker that has gone while the form was open.
        QPointer<ClientsList> self(this);
        auto onCreated = [self, onCreated = m_options.onCreated](const Client& client) {
            if (self)
                onCreated(client);
        };
        auto* form = new ClientForm(std::nullopt, true, std::move(onCreated));
        startDetached(myModal(this, form, std::move(options)), QStringLiteral("the new client sheet"));
        return;
    }
    AdaptiveLayoutRoute::instance().pushNamed(this, QStringLiteral("clientsForm"),
        client_route::formArguments(translate(QStringLiteral("clientsNew")), std::nullopt, true));
}

void ClientsList::activate(const QModelIndex& index)
{
    // The index may come from before a newer answer that shortened the list.
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    // Taken by value: what follows may lead to a new search, which replaces the model's clients.
    const Client client = m_model->client(index.row());
    if (m_options.onSelect) {
        // The callback may close the picker and destroy this list along with m_options; the local
        // copy keeps the callable alive until it returns.
        const auto onSelect = m_options.onSelect;
        onSelect(client);
        return;
    }
    AdaptiveLayoutRoute::instance().pushNamed(this, QStringLiteral("clientsForm"),
        client_route::formArguments(translate(QStringLiteral("edit")), client, false));
}

// Down reaches this widget when the search field leaves it unhandled. With no rows it goes on to
// the base class and the focus stays.
void ClientsList::keyPressEvent(QKeyEvent* event)
{
    // From the search field, Down goes to the rows.
    if (event->key() == Qt::Key_Down && m_search->hasFocus() && m_model->rowCount() > 0) {
        m_list->setFocus();
        m_list->setCurrentIndex(m_model->index(0));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sends one request and shows its answer, provided that the list still exists and no newer search
// has begun. searchFinished is emitted for the newest search only, whether it succeeds or fails.
QCoro::Task<void> ClientsList::search()
{
    QPointer<ClientsList> self(this);
    // Typing "a" and then "ab" starts, say, generations 1 and 2. If the answer for "a" comes last,
    // 1 differs from m_generation 2 and it is dropped, so old rows never replace newer ones.
    const quint64 generation = ++m_generation;
    ++m_running;
    // Built before the wait, so later changes of filter or order do not affect this request.
    const SearchRequest request = clients_query::request(m_filter, clients_query::ordersFor(m_descending));
    std::optional<QList<Client>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await PosMwUtils::searchClients(request);
    } catch (...) {
        // Kept instead of shown at once, so that failures pass the same tests below: a late error
        // of an overtaken search must not cover newer rows.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Counted down before the generation test, as overtaken searches have ended too.
    --m_running;
    // A newer search is under way: its answer decides what shows.
    if (generation != m_generation)
        co_return;
    if (failure) {
        m_error->setText(failureText(failure));
        // Covers the whole content, search row included. The next successful answer brings it back
        // by selecting page 0.
        m_whole->setCurrentWidget(m_error);
        Q_EMIT searchFinished();
        co_return;
    }
    m_answered = true;
    m_model->setClients(std::move(*answer));
    // Follows setClients(), since the choice of page depends on the new row count; updateTitle()
    // below reads that count as well.
    m_body->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_list) : m_noData);
    m_whole->setCurrentIndex(0);
    updateTitle();
    Q_EMIT searchFinished();
}
