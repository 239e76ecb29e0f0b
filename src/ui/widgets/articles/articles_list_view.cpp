/*
 * Shows the catalogue's articles that match the typed text, in a chosen order and optionally
 * narrowed to one category. Text edits, sort clicks, category choices and the data service's
 * change signal all end in startSearch(), which runs the search() coroutine without waiting for
 * it. search() takes m_filter and m_orders when it starts and m_selectedCategory once the answer
 * is in, then fills the model and picks the list or the no-data page. Searches may overlap:
 * m_generation tells the newest from the rest, and m_running counts those still out. Each search
 * also starts readCategories(), which refreshes the map behind the category row and dialog.
 */
#include "widgets/articles/articles_list_view.h"

#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/builders_sheets.h"
#include "utils/json.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "widgets/article_row/custom_list_item_two.h"
#include "widgets/articles/articles_list_delegate.h"
#include "widgets/articles/articles_list_focus.h"
#include "widgets/articles/articles_list_model.h"
#include "widgets/articles/articles_query.h"
#include "widgets/articles/sync_dialog.h"
#include "widgets/primitives/clear_button_name.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/row_list.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QTransform>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcArticlesList, "esir.ui.articleslist")

QToolButton* headerButton(const QString& name, const QString& icon, const QString& tip)
{
    QToolButton* button = iconButton(name, icon, tip);
    button->setAutoRaise(true);
    return button;
}

// An unset count is treated like 0. Such a category is not offered in the category dialog and does
// not by itself make the category row appear.
bool counted(const Category& category)
{
    return category.articlesCount.value_or(0) != 0;
}

} // namespace

ArticlesListView::ArticlesListView(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_model(new ArticlesListModel(this))
    , m_search(new QLineEdit)
    , m_title(new QLabel(translate(QStringLiteral("articles"))))
    , m_count(new QLabel)
    , m_add(new QToolButton)
    , m_sync(new QToolButton)
    , m_sortById(headerButton(QStringLiteral("articlesSortById"), QStringLiteral("sort"), translate(QStringLiteral("articleId"))))
    , m_sortByName(headerButton(QStringLiteral("articlesSortByName"), QStringLiteral("sort_by_alpha"), translate(QStringLiteral("name"))))
    , m_categoryPath(new QLabel)
    , m_categoryButton(headerButton(QStringLiteral("articlesCategory"), QStringLiteral("category"), translate(QStringLiteral("selectCategoryTitle"))))
    , m_clearCategory(headerButton(QStringLiteral("articlesClearCategory"), QStringLiteral("clear"), translate(QStringLiteral("reset"))))
    , m_list(new QListView)
    , m_noData(new QLabel(translate(QStringLiteral("noData"))))
    , m_body(new QStackedLayout)
{
    setObjectName(QStringLiteral("articlesListView"));
    const QColor iconColor = theme_applier::activeTheme().iconColor;
    m_search->setObjectName(QStringLiteral("articlesSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("search")));
    spoken_name::fromKey(m_search, QStringLiteral("search")); // kept when the hint goes
    m_search->setClearButtonEnabled(true);
    nameClearButton(m_search);
    m_search->addAction(Icons::icon(QStringLiteral("search"), iconColor, 20), QLineEdit::LeadingPosition)
        ->setText(translate(QStringLiteral("search"))); // a screen reader's name for the icon
    m_search->setMinimumHeight(Scale::px(40));

    m_title->setObjectName(QStringLiteral("articlesTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(Scale::fontPx(16));
    m_title->setFont(titleFont);
    m_count->setObjectName(QStringLiteral("articlesCount"));
    m_count->setFont(titleFont);
    // Room for the longest count text, so that the header does not shift as the label changes
    // between "(...)", "(7)" and "(500+)".
    m_count->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("(500+)")) + Scale::px(4));
    m_add->setObjectName(QStringLiteral("articlesAdd"));
    m_add->setIcon(Icons::icon(QStringLiteral("add"), theme_applier::activeTheme().colorScheme.primary, 28));
    m_add->setIconSize(Scale::size(28, 28));
    m_add->setToolTip(translate(QStringLiteral("add")));
    m_add->setAccessibleName(m_add->toolTip());
    m_sync->setObjectName(QStringLiteral("articlesSync"));
    m_sync->setIcon(Icons::icon(QStringLiteral("sync"), theme_applier::activeTheme().colorScheme.primary, 28));
    m_sync->setIconSize(Scale::size(28, 28));
    m_sync->setToolTip(translate(QStringLiteral("syncData")));
    m_sync->setAccessibleName(m_sync->toolTip());

    m_categoryPath->setObjectName(QStringLiteral("articlesCategoryPath"));
    m_categoryPath->setStyleSheet(QStringLiteral("color: %1;").arg(theme_applier::activeTheme().colorScheme.primary.name()));
    // With the Ignored policy the length of the path has no say in the layout, so a long path
    // cannot widen the pane. The label takes the space that is left and updateCategoryRow() cuts
    // the text to it.
    m_categoryPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_categoryPath->setMinimumWidth(Scale::px(40));
    m_focus = new ArticlesListFocus(m_search, m_list, this);

    m_list->setObjectName(QStringLiteral("articlesRows"));
    m_list->setAccessibleName(translate(QStringLiteral("articles")));
    // Reached from the search field by keyboard; a tap on a row leaves the keyboard where it is.
    m_list->setFocusPolicy(Qt::TabFocus);
    // Key presses reach the view itself, mouse presses its viewport, so eventFilter() has to watch
    // both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_model->setShowArrows(!m_options.addToBill);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ArticlesListDelegate(m_list));
    setUpRowList(m_list);
    m_noData->setObjectName(QStringLiteral("articlesNoData"));
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setContentsMargins(Scale::margins(0, 16, 0, 0));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_sortById);
    searchRow->addWidget(m_sortByName);

    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addWidget(m_count);
    header->addStretch(0);
    header->addWidget(m_categoryPath, 1);
    header->addWidget(m_categoryButton);
    header->addWidget(m_clearCategory);
    header->addWidget(m_add);
    header->addWidget(m_sync);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(8, 8, 8, 0));
    column->addLayout(searchRow);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // The stack joins the column first: a stacked layout shows its first page at once, and a page
    // without a parent would flash up as a window of its own and take the keyboard from the window.
    column->addLayout(m_body, 1);
    m_body->addWidget(m_list);
    m_body->addWidget(m_noData);
    // Only once it sits in the header: a shown widget without a parent is a window.
    m_sync->setVisible(!m_options.addToBill);

    // Each edit starts a search of its own, with no delay to gather keystrokes. The generation
    // check in search() drops the answers that are overtaken.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter = articles_query::filterFor(text);
        startSearch();
    });
    connect(m_sortById, &QToolButton::clicked, this, &ArticlesListView::sortByArticleId);
    connect(m_sortByName, &QToolButton::clicked, this, &ArticlesListView::sortByName);
    connect(m_categoryButton, &QToolButton::clicked, this,
        [this] { startDetached(chooseCategory(), QStringLiteral("choosing a category")); });
    connect(m_clearCategory, &QToolButton::clicked, this, [this] { setSelectedCategory(QString()); });
    connect(m_add, &QToolButton::clicked, this, [this] {
        if (m_options.onAdd)
            m_options.onAdd();
    });
    connect(m_sync, &QToolButton::clicked, this, [this] { SyncDialog::open(this, SyncDialog::articles()); });
    connect(m_list, &QListView::clicked, this, &ArticlesListView::tapped);
    // The second tap of a quick double tap is a tap of its own.
    connect(m_list, &QListView::doubleClicked, this, &ArticlesListView::tapped);
    // The catalogue changed somewhere: read it again.
    connect(&DataService::instance(), &DataService::changed, this, &ArticlesListView::startSearch);
    setFocusProxy(m_search);
    // Screen order: the search row, the header's buttons, then the rows.
    const QList<QWidget*> chain { m_search, m_sortById, m_sortByName, m_categoryButton, m_clearCategory, m_add,
        m_sync, m_list };
    // Hidden buttons stay in the chain, and Qt passes over them when Tab is pressed.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The stored order must be in m_orders before the first search, which sends it along. m_filter
    // is still unset here, so that first request carries no filter. Once text has been typed and
    // deleted again, the filter is set, with patterns made from an empty text.
    loadOrders();
    updateCategoryRow();
    startSearch();
}

// Signals cannot wait for a task, so they connect here and the search runs on by itself.
void ArticlesListView::startSearch()
{
    startDetached(search(), QStringLiteral("searching articles"));
}

// Notes where the mouse goes down on the rows, and takes Enter and Up from the view's keys. Mouse
// presses are passed on, so the view still selects the row and emits its click signals.
bool ArticlesListView::eventFilter(QObject* watched, QEvent* event)
{
    // The click signals carry an index but no position, so the point is kept here for tapped().
    // The second press of a double click arrives as MouseButtonDblClick and has to be noted too.
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_pressPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key is no tap: the article goes at once.
        activate(m_list->currentIndex());
        // The key counts as handled even when no row is current and activate() did nothing, so
        // Enter does not travel on to a parent widget.
        return true;
    case Qt::Key_Up:
        // Above the first row is the search field.
        if (m_list->currentIndex().row() <= 0) {
            // An invalid current index has row -1, so Up leads to the search field from the first
            // row and also when no row is current.
            m_search->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ArticlesListView::tapped(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The arrow answers at once; the rest of the row after its press has shown.
    const QRect row = m_list->visualRect(index);
    // visualRect() and m_pressPoint are both in viewport coordinates. The touch area begins 8
    // scaled pixels left of the arrow and runs to the row's right edge: with the arrow's left side
    // at 300 and a scale of 1, a press at x = 292 counts as the arrow and one at 291 as the row.
    // If the noted press lies outside this row, the click is treated as one on the row.
    if (m_model->showArrows() && row.contains(m_pressPoint)
        && m_pressPoint.x() >= ArticlesListDelegate::arrowRect(row).left() - Scale::px(8)) {
        activate(index);
        return;
    }
    // The row's article as it was tapped: a new answer may replace the rows meanwhile.
    QPointer<ArticlesListView> self(this);
    const Article article = m_model->article(index.row());
    // Each tap has its own timer and its own copy of the article, so two quick taps on a row call
    // onTap twice. With this as the context, the timer does not fire once the list is gone.
    QTimer::singleShot(CustomListItemTwo::kTapDelayMs, this, [self, article] {
        if (self && self->m_options.onTap)
            self->m_options.onTap(article);
    });
}

// Fills m_orders from the preferences and derives the two sort flags from it. Missing preferences,
// an exception while reading, a value that is not an array and an empty array all lead to the
// default order, so m_orders has a first entry when the flags are read.
void ArticlesListView::loadOrders()
{
    QList<Order> orders;
    if (const Preferences* prefs = DataService::instance().prefs.get()) {
        try {
            const Json stored = json::parse(prefs->get(pref::articleOrders).toUtf8());
            if (stored.is_array())
                for (const Json& entry : stored)
                    orders.append(Order::fromJson(entry));
        } catch (const std::exception& e) {
            // An unreadable choice falls back to the default order.
            qCWarning(lcArticlesList).noquote() << "articleOrders:" << e.what();
            // An entry can fail after earlier ones were appended. Dropping those too avoids
            // sorting by half of a stored choice.
            orders.clear();
        }
    }
    if (orders.isEmpty())
        orders = articles_query::defaultOrders();
    m_orders = orders;
    // Only the first order decides the flags. A first entry of "name" with "-" sets both to true;
    // a direction other than "-" counts as ascending, and a property other than "name" as the
    // article number.
    m_descending = m_orders.first().direction == QStringLiteral("-");
    m_byName = m_orders.first().property == QStringLiteral("name");
    updateSortButtons();
}

// The common end of both sort methods. They must set m_orders, m_byName and m_descending before
// the call, because it saves the first, redraws the buttons from the other two and searches again.
// Without preferences the new order still applies, but only to this widget.
void ArticlesListView::storeOrders()
{
    if (Preferences* prefs = DataService::instance().prefs.get()) {
        Json list = Json::array();
        for (const Order& order : m_orders)
            list.push_back(order.toJson());
        prefs->set(pref::articleOrders, QString::fromUtf8(json::dump(list)));
    }
    updateSortButtons();
    startSearch();
}

void ArticlesListView::sortByArticleId()
{
    // Must read m_byName before the next line clears it. Coming from the name order gives
    // ascending; a further click flips the direction. From name descending, the first click sends
    // articleId "+" and the second articleId "-". With the two lines swapped, the old direction
    // would be flipped even on a change of field.
    m_descending = m_byName ? false : !m_descending;
    m_byName = false;
    m_orders = { Order { QStringLiteral("articleId"), m_descending ? QStringLiteral("-") : QStringLiteral("+") },
        Order { QStringLiteral("name"), QStringLiteral("+") } };
    storeOrders();
}

// The mirror of sortByArticleId(): a change of field starts ascending, a repeated click flips. The
// second order stays ascending either way, so articles of the same name are listed by rising
// article number.
void ArticlesListView::sortByName()
{
    m_descending = m_byName ? !m_descending : false;
    m_byName = true;
    m_orders = { Order { QStringLiteral("name"), m_descending ? QStringLiteral("-") : QStringLiteral("+") },
        Order { QStringLiteral("articleId"), QStringLiteral("+") } };
    storeOrders();
}

void ArticlesListView::updateSortButtons()
{
    const AppTheme& theme = theme_applier::activeTheme();
    const QColor primary = theme.colorScheme.primary;
    QPixmap sort = Icons::pixmap(QStringLiteral("sort"), m_byName ? theme.iconColor : primary, 24);
    // The picture is turned for a descending order whichever field is active, so it shows the
    // direction of the name order too; the name button's own icon changes only its colour.
    if (m_descending)
        sort = sort.transformed(QTransform().rotate(180));
    m_sortById->setIcon(QIcon(sort));
    m_sortById->setProperty("active", !m_byName);
    m_sortById->setProperty("descending", m_descending);
    m_sortByName->setIcon(Icons::icon(QStringLiteral("sort_by_alpha"), m_byName ? primary : theme.iconColor, 24));
    m_sortByName->setProperty("active", m_byName);
}

// The category is not part of the request: search() applies it to the answer. updateCategoryRow()
// runs before the search because it may empty the selection again, when no category has articles.
void ArticlesListView::setSelectedCategory(const QString& uuid)
{
    m_selectedCategory = uuid;
    updateCategoryRow();
    m_filter = articles_query::filterFor(m_search->text());
    startSearch();
}

void ArticlesListView::updateCategoryRow()
{
    const CategoryPathMap& categories = m_model->categories();
    const bool any = std::any_of(categories.begin(), categories.end(), counted);
    // Without a category that has articles, the path and both buttons are hidden. A selection left
    // in place would go on narrowing the rows with no button in view to reset it.
    if (!any)
        m_selectedCategory.clear();
    // A uuid that the map does not hold gives an empty path, yet the reset button still shows,
    // since its visibility depends on the uuid and not on the category found.
    const Category* chosen = m_selectedCategory.isEmpty() ? nullptr : categories.find(m_selectedCategory);
    const QString path = chosen ? chosen->path : QString();
    // The cut uses the width the label has at this moment, but at least 40 scaled pixels. The
    // tooltip keeps the whole path.
    m_categoryPath->setText(QFontMetrics(m_categoryPath->font()).elidedText(path, Qt::ElideMiddle,
        std::max(m_categoryPath->width(), Scale::px(40))));
    m_categoryPath->setToolTip(path);
    m_categoryPath->setVisible(any);
    m_categoryButton->setVisible(any && m_selectedCategory.isEmpty());
    m_clearCategory->setVisible(any && !m_selectedCategory.isEmpty());
}

// Offers the categories that have articles, by path. The choice does not come back as a result of
// the await but through onSelect, which takes the uuid from the item's hiddenText and leaves the
// rest to setSelectedCategory().
QCoro::Task<void> ArticlesListView::chooseCategory()
{
    QList<SelectItem> items;
    // A category without a uuid is left out, because a selection is stored as a uuid and could not
    // name it.
    for (const Category& category : m_model->categories())
        if (counted(category) && category.uuid)
            items.append(SelectItem { category.path, std::nullopt, *category.uuid });
    // Every argument is built before the await: a temporary made in its argument list does not
    // survive the coroutine's first suspension with this compiler.
    QString chosenPath;
    if (const Category* chosen = m_selectedCategory.isEmpty() ? nullptr : m_model->categories().find(m_selectedCategory))
        chosenPath = chosen->path;
    const QString title = translate(QStringLiteral("selectCategoryTitle"));
    QPointer<ArticlesListView> self(this);
    // The callback holds a guarded pointer, since the list may be destroyed before an item is
    // chosen.
    std::function<void(const SelectItem&)> onSelect = [self](const SelectItem& item) {
        if (self && item.hiddenText)
            self->setSelectedCategory(*item.hiddenText);
    };
    co_await showSelectDialog(this, items, std::move(onSelect), chosenPath, title);
}

bool ArticlesListView::holdsKeyboard() const
{
    return m_focus->holdsKeyboard();
}

// The rows are the first page of the stack and so the current one from the start: this stays false
// until a search ends without rows.
bool ArticlesListView::showsNoData() const
{
    return m_body->currentWidget() == m_noData;
}

// Calls onTap without the delay that tapped() gives to the rest of a row. Enter and the arrow both
// come here; Enter with no current row brings an invalid index, which is ignored.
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
        // Set explicitly, because the list may still have a current row from an earlier visit.
        // Down from the search field starts at the first row each time.
        m_list->setCurrentIndex(m_model->index(0));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shows "(...)" while any search is out. Otherwise it counts the rows in the model, after the
// category has narrowed them: 500 articles of which 12 belong to the category give "(12)", while
// 500 rows give "(500+)".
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
        // The widget may be gone once the request returns, so self is tested before a member is
        // touched. An empty answer leaves the earlier map in place.
        if (self && !categories.isEmpty()) {
            m_model->setCategories(Category::getMapWithPath(categories));
            updateCategoryRow();
        }
    } catch (...) {
        // The rows simply show no category paths.
        qCDebug(lcArticlesList).noquote() << "categories:" << failureText(std::current_exception());
    }
}

QCoro::Task<void> ArticlesListView::search()
{
    QPointer<ArticlesListView> self(this);
    // Example: search 1 is out when search 2 starts, so m_generation is 2 and m_running is 2. If
    // answer 1 comes first, it is dropped and the count stays "(...)". If answer 2 comes first,
    // its rows show at once, but the count stays "(...)" until answer 1 returns and brings
    // m_running to 0.
    const quint64 generation = ++m_generation;
    ++m_running;
    updateCount();
    // Not awaited, so that slow or failing categories do not hold up the articles.
    startDetached(readCategories(), QStringLiteral("reading the categories"));
    std::optional<QList<Article>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await PosMwUtils::searchArticles(articles_query::request(m_filter, m_orders));
    } catch (...) {
        // Kept for later, because the checks for a destroyed list and a newer search come first:
        // an overtaken search that fails raises no alert.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // While the list lives, answered, failed and overtaken searches all pass here. A return placed
    // above this line would leave the count at "(...)" for good.
    --m_running;
    // A newer search is under way: its answer decides what shows.
    if (generation != m_generation) {
        updateCount();
        co_return;
    }
    if (failure) {
        // Not awaited, so the empty rows and searchFinished() do not wait for the alert to be
        // closed.
        startDetached(showAlertDialog(failureText(failure), AlertOptions().inContext(this)),
            QStringLiteral("an articles list alert"));
        // The lines below dereference answer, so a failure has to leave an empty list in it.
        answer = QList<Article>();
    }
    // The category narrows what the limited answer holds.
    if (!m_selectedCategory.isEmpty())
        answer->removeIf([this](const Article& a) { return a.categoryUuid.value_or(QString()) != m_selectedCategory; });
    m_model->setArticles(std::move(*answer));
    // The cast gives both branches a common type; a list view and a label pointer have none of
    // their own here.
    m_body->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_list) : m_noData);
    updateCount();
    Q_EMIT searchFinished();
}
