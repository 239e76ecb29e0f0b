#include "widgets/articles/articles_list_view.h"

#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/articles/articles_list_delegate.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_query.h"
#include "widgets/articles/sync_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcArticlesList, "esir.ui.articleslist")
}

ArticlesListView::ArticlesListView(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_model(new ArticlesListModel(this))
    , m_search(new QLineEdit)
    , m_title(new QLabel(translate(QStringLiteral("articles"))))
    , m_count(new QLabel)
    , m_add(new QToolButton)
    , m_sync(new QToolButton)
    , m_list(new QListView)
    , m_noData(new QLabel(translate(QStringLiteral("noData"))))
    , m_body(new QStackedLayout)
{
    setObjectName(QStringLiteral("articlesListView"));
    const QColor iconColor = theme_applier::activeTheme().iconColor;
    m_search->setObjectName(QStringLiteral("articlesSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("search")));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), iconColor, 20), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(Scale::px(40));

    m_title->setObjectName(QStringLiteral("articlesTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(Scale::fontPx(16));
    m_title->setFont(titleFont);
    m_count->setObjectName(QStringLiteral("articlesCount"));
    m_count->setFont(titleFont);
    m_count->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("(500+)")) + Scale::px(4));
    m_add->setObjectName(QStringLiteral("articlesAdd"));
    m_add->setIcon(Icons::icon(QStringLiteral("add"), theme_applier::activeTheme().colorScheme.primary, 28));
    m_add->setIconSize(Scale::size(28, 28));
    m_add->setToolTip(translate(QStringLiteral("add")));
    m_sync->setObjectName(QStringLiteral("articlesSync"));
    m_sync->setIcon(Icons::icon(QStringLiteral("sync"), theme_applier::activeTheme().colorScheme.primary, 28));
    m_sync->setIconSize(Scale::size(28, 28));
    m_sync->setToolTip(translate(QStringLiteral("syncData")));

    m_list->setObjectName(QStringLiteral("articlesRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ArticlesListDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noData->setObjectName(QStringLiteral("articlesNoData"));
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setContentsMargins(Scale::margins(0, 16, 0, 0));

    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_add);
    header->addWidget(m_sync);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(8, 8, 8, 0));
    column->addWidget(m_search);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_body->addWidget(m_list);
    m_body->addWidget(m_noData);
    column->addLayout(m_body, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter = articles_query::filterFor(text);
        startDetached(search(), QStringLiteral("searching articles"));
    });
    connect(m_add, &QToolButton::clicked, this, [this] {
        if (m_options.onAdd)
            m_options.onAdd();
    });
    connect(m_sync, &QToolButton::clicked, this, [this] { SyncDialog::open(this, SyncDialog::articles()); });
    connect(m_list, &QListView::activated, this, &ArticlesListView::activate);
    connect(m_list, &QListView::clicked, this, &ArticlesListView::activate);
    // The catalogue changed somewhere: read it again.
    connect(&DataService::instance(), &DataService::changed, this, [this] {
        startDetached(search(), QStringLiteral("searching articles"));
    });
    setFocusProxy(m_search);
    startDetached(search(), QStringLiteral("searching articles"));
}

bool ArticlesListView::showsNoData() const
{
    return m_body->currentWidget() == m_noData;
}

void ArticlesListView::activate(const QModelIndex& index)
{
    if (!index.isValid() || !m_options.onTap)
        return;
    m_options.onTap(m_model->article(index.row()));
}

void ArticlesListView::keyPressEvent(QKeyEvent* event)
{
    // From the search field, Down goes to the rows.
    if (event->key() == Qt::Key_Down && m_model->rowCount() > 0) {
        m_list->setFocus();
        m_list->setCurrentIndex(m_model->index(0));
        return;
    }
    QWidget::keyPressEvent(event);
}

void ArticlesListView::updateCount()
{
    m_count->setText(QStringLiteral("(%1)").arg(m_running > 0 ? QStringLiteral("...")
                                                               : articles_query::countText(m_model->rowCount())));
}

QCoro::Task<void> ArticlesListView::readCategories()
{
    QPointer<ArticlesListView> self(this);
    try {
        const QList<Category> categories = co_await PosMwUtils::getCategories();
        if (self && !categories.isEmpty())
            m_model->setCategories(Category::getMapWithPath(categories));
    } catch (...) {
        // The rows simply show no category paths.
        qCDebug(lcArticlesList).noquote() << "categories:" << failureText(std::current_exception());
    }
}

QCoro::Task<void> ArticlesListView::search()
{
    QPointer<ArticlesListView> self(this);
    const quint64 generation = ++m_generation;
    ++m_running;
    updateCount();
    startDetached(readCategories(), QStringLiteral("reading the categories"));
    std::optional<QList<Article>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await PosMwUtils::searchArticles(articles_query::request(m_filter, articles_query::defaultOrders()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_running;
    // A newer search is under way: its answer decides what shows.
    if (generation != m_generation) {
        updateCount();
        co_return;
    }
    if (failure) {
        startDetached(showAlertDialog(failureText(failure), AlertOptions().inContext(this)),
            QStringLiteral("an articles list alert"));
        answer = QList<Article>();
    }
    m_model->setArticles(std::move(*answer));
    m_body->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_list) : m_noData);
    updateCount();
    Q_EMIT searchFinished();
}
