/*
 * Shows the category tree as a searchable list, for editing or, in select mode, for choosing one.
 * reload() reads the categories without a search text and gives the model both the answer and
 * m_searchText, so the search is applied on this side. Clicks come from the delegate and keys
 * through eventFilter(), and both end in the same row methods. Adding and editing open a
 * CategoryForm whose record goes to storeCategory(). After a successful save that calls
 * notifyListeners() on the data service, whose changed signal is connected to reload() here.
 */
#include "widgets/articles/categories_list.h"

#include "localization/theme_applier.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "widgets/articles/categories_list_delegate.h"
#include "widgets/articles/categories_list_model.h"
#include "widgets/articles/category_form.h"
#include "widgets/articles/sync_dialog.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* categoryHeaderButton(const QString& name, const QString& icon, const QString& tip)
{
    return iconButton(name, icon, tip, nullptr, 28, theme_applier::activeTheme().colorScheme.primary);
}

} // namespace

CategoriesList::CategoriesList(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_model(new CategoriesListModel(this))
    , m_search(new QLineEdit)
    , m_count(new QLabel)
    , m_list(new QListView)
    , m_noData(new QLabel(translate(QStringLiteral("noData"))))
    , m_body(new QStackedLayout)
{
    setObjectName(QStringLiteral("categoriesList"));
    const AppTheme& theme = theme_applier::activeTheme();
    m_search->setObjectName(QStringLiteral("categoriesSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("search")));
    // The hint goes with the first letter typed: the field says what it searches.
    spoken_name::fromKeys(m_search, QStringLiteral("search"), QStringLiteral("categories"));
    m_search->addAction(
        Icons::icon(QStringLiteral("search"), theme.iconColor, 20), QLineEdit::LeadingPosition)
        ->setText(translate(QStringLiteral("search"))); // a screen reader's name for the icon
    // Its own clear control: clearing makes the search absent, which typing a letter and deleting
    // it does not.
    m_clearSearch = m_search->addAction(
        Icons::icon(QStringLiteral("clear"), theme.iconColor, 20), QLineEdit::TrailingPosition);
    m_clearSearch->setText(translate(QStringLiteral("delete")));
    m_search->setMinimumHeight(Scale::px(40));

    auto* title = new QLabel(translate(QStringLiteral("categories")));
    title->setObjectName(QStringLiteral("categoriesTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(Scale::fontPx(16));
    title->setFont(titleFont);
    m_count->setObjectName(QStringLiteral("categoriesCount"));
    m_count->setFont(titleFont);
    m_count->setMinimumWidth(
        QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("(500+)")) + Scale::px(4));
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addWidget(m_count);
    header->addStretch(1);
    // In select mode the two buttons are not created, and the methods behind them check the mode
    // again for themselves.
    if (!m_options.selectMode) {
        m_add = categoryHeaderButton(
            QStringLiteral("categoriesAdd"), QStringLiteral("add"), translate(QStringLiteral("add")));
        m_sync = categoryHeaderButton(
            QStringLiteral("categoriesSync"), QStringLiteral("sync"), translate(QStringLiteral("syncData")));
        header->addWidget(m_add);
        header->addWidget(m_sync);
        connect(m_add, &QToolButton::clicked, this, &CategoriesList::addRoot);
        connect(m_sync, &QToolButton::clicked, this, &CategoriesList::openSync);
    }

    auto* delegate = new CategoriesListDelegate(m_options.selectMode, m_list);
    m_list->setObjectName(QStringLiteral("categoriesRows"));
    spoken_name::fromKey(m_list, QStringLiteral("categories"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    // The view then takes one row's size for all of them, so the delegate has to give every row
    // the same height.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);
    m_noData->setObjectName(QStringLiteral("categoriesNoData"));
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setContentsMargins(Scale::margins(0, 16, 0, 0));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(8, 8, 8, 0));
    column->addWidget(m_search);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // In the column before the pages: a page without a parent would show as a window of its own.
    column->addLayout(m_body, 1);
    m_body->addWidget(m_list);
    m_body->addWidget(m_noData);
    m_body->setCurrentWidget(m_noData);

    // textEdited rather than textChanged: the clear() in the action below changes the text without
    // emitting textEdited. Otherwise a search for "" would be set just before the search is made
    // absent.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { setSearch(text); });
    connect(m_clearSearch, &QAction::triggered, this, [this] {
        m_search->clear();
        setSearch(std::nullopt);
    });
    // The view's own clicked() also fires for a click on a row's button: taps come from the delegate.
    connect(delegate, &CategoriesListDelegate::rowClicked, this,
        [this](const QModelIndex& index) { tapRow(index.row()); });
    connect(delegate, &CategoriesListDelegate::addChildClicked, this,
        [this](const QModelIndex& index) { addChild(index.row()); });
    connect(delegate, &CategoriesListDelegate::editClicked, this,
        [this](const QModelIndex& index) { edit(index.row()); });
    connect(&DataService::instance(), &DataService::changed, this,
        [this] { startDetached(reload(), QStringLiteral("reading the categories")); });
    setFocusProxy(m_search);
    updateCount();
    startDetached(reload(), QStringLiteral("reading the categories"));
}

// The no-data page is current from construction until a read first reaches the model. reload()
// then turns to the rows, also for an empty answer.
bool CategoriesList::showsNoData() const
{
    return m_body->currentWidget() == m_noData;
}

// std::nullopt means no search, which the model is told apart from a search for an empty text.
// Before the first read there are no rows to narrow, so the text only waits in m_searchText until
// reload() passes it on.
void CategoriesList::setSearch(std::optional<QString> text)
{
    m_searchText = std::move(text);
    // The rows follow the search at once; the read that follows brings them up to date.
    if (m_model->hasRead()) {
        m_model->setSearch(m_searchText);
        updateCount();
    }
    startDetached(reload(), QStringLiteral("reading the categories"));
}

void CategoriesList::updateCount()
{
    m_count->setText(QStringLiteral("(%1)").arg(m_model->countText()));
}

// Reads the categories and replaces the rows. Reads may overlap; each takes a number from
// m_generation, and only the one that still holds the latest number may change the rows. With
// reads 1 and 2 out, answer 1 is dropped whether it comes before or after answer 2.
QCoro::Task<void> CategoriesList::reload()
{
    QPointer<CategoriesList> self(this);
    const quint64 generation = ++m_generation;
    std::optional<QList<Category>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await PosMwUtils::getCategories();
    } catch (...) {
        // co_await is not allowed inside a catch handler, so the exception is kept and the alert
        // is awaited further down.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // A failure that a newer read has overtaken is dropped without an alert.
        if (generation != m_generation)
            co_return;
        co_await showAlertDialog(failureText(failure), AlertOptions().inContext(this));
        // During the alert the list may have been destroyed or a newer read started, so both are
        // tested again. Without that, the empty list made for the failure could replace newer
        // rows.
        if (!self || generation != m_generation)
            co_return;
        answer = QList<Category>();
    }
    // A newer read is under way: its answer decides what shows.
    if (generation != m_generation)
        co_return;
    // m_searchText is read here and not at the start, so letters typed while the request was out
    // already count.
    m_model->setCategories(std::move(*answer), m_searchText);
    m_body->setCurrentWidget(m_list);
    updateCount();
    Q_EMIT readFinished();
}

// Gives the category to onSelect when there is one, else opens it for editing. The presence of the
// callback decides this, not select mode.
void CategoriesList::tapRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because what follows may lead to new rows in the model while the category is still
    // in use.
    const Category category = m_model->category(row);
    if (m_options.onSelect) {
        // The callback is copied too: it may destroy this list, and m_options with it, while it is
        // still running. For the same reason no member is touched after the call.
        const auto onSelect = m_options.onSelect;
        onSelect(category);
        return;
    }
    openForm(category, true);
}

// Unlike a tap, this does nothing in select mode, and it goes to the form even when onSelect is
// set.
void CategoriesList::edit(int row)
{
    if (row < 0 || row >= m_model->rowCount() || m_options.selectMode)
        return;
    openForm(m_model->category(row), true);
}

void CategoriesList::addChild(int row)
{
    if (row < 0 || row >= m_model->rowCount() || m_options.selectMode)
        return;
    // A reference into the model, used only until the uuid has been copied into the child, before
    // the form opens.
    const Category& parent = m_model->category(row);
    // A parent at kMaxDepth or deeper gets no child; one a level above still does. The check
    // stands here because the keyboard reaches this method without the row's plus button.
    if (m_model->depthOf(parent) >= CategoriesListDelegate::kMaxDepth)
        return;
    Category child;
    child.parentUuid = parent.uuid;
    openForm(child, false);
}

void CategoriesList::addRoot()
{
    // With no category given, the form starts without a record and without a parent, where
    // addChild() passes one with parentUuid set.
    if (!m_options.selectMode)
        openForm(std::nullopt, false);
}

void CategoriesList::openSync()
{
    if (m_options.selectMode)
        return;
    QPointer<CategoriesList> self(this);
    // The dialog keeps this callback and may call it after the list is gone, hence the guarded
    // pointer.
    SyncDialog::open(this, SyncDialog::categories([self] {
        if (self)
            startDetached(self->reload(), QStringLiteral("reading the categories"));
    }));
}

void CategoriesList::openForm(std::optional<Category> category, bool update)
{
    // The callback captures only the update flag and not the list, so a save still works after the
    // list has been destroyed. For this, addCategory() and updateCategory() must stay callable
    // without an object.
    auto* form = new CategoryForm(
        [update](QWidget* formContext, const Category& record) {
            startDetached(update ? updateCategory(formContext, record) : addCategory(formContext, record),
                QStringLiteral("saving a category"));
        },
        std::move(category));
    // Over the whole window when there is one, so that the form outlives a list in a pane.
    QWidget* context = Navigator::root() ? static_cast<QWidget*>(Navigator::root()) : this;
    startDetached(myModal(context, form), QStringLiteral("the category form"));
}

// Not a coroutine itself: it hands on the task of storeCategory(), which owns the moved arguments.
QCoro::Task<void> CategoriesList::addCategory(QPointer<QWidget> form, Category category)
{
    return storeCategory(std::move(form), std::move(category), false);
}

QCoro::Task<void> CategoriesList::updateCategory(QPointer<QWidget> form, Category category)
{
    return storeCategory(std::move(form), std::move(category), true);
}

// Saves the record, then reports to the form. The arguments are taken by value so that the
// coroutine has its own copies across the awaits, and the form is held by a guarded pointer
// because it can be closed while the request is out.
QCoro::Task<void> CategoriesList::storeCategory(QPointer<QWidget> form, Category category, bool update)
{
    std::exception_ptr failure;
    try {
        if (update)
            co_await PosMwUtils::updateCategory(category);
        else
            co_await PosMwUtils::addCategory(category);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!form)
        co_return;
    if (failure) {
        // The form hears of the failure before the alert is awaited, not after it.
        if (auto* categoryForm = qobject_cast<CategoryForm*>(form.data()))
            categoryForm->saveFailed();
        co_await showAlertDialog(failureText(failure), AlertOptions().inContext(form));
        co_return;
    }
    DataService::instance().notifyListeners();
    // The listeners notified above run other code first, so the form is looked up again; if it is
    // gone, the cast gives null and nothing is closed.
    if (auto* categoryForm = qobject_cast<CategoryForm*>(form.data()))
        categoryForm->closeForm();
}

// A Down key that comes up from the list itself is left alone; without the focus test it would
// throw the user back to the first row.
void CategoriesList::keyPressEvent(QKeyEvent* event)
{
    // From the search field, Down goes to the rows.
    if (event->key() == Qt::Key_Down && m_model->rowCount() > 0 && !m_list->hasFocus()) {
        m_list->setFocus();
        m_list->setCurrentIndex(m_model->index(0));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CategoriesList::eventFilter(QObject* watched, QEvent* event)
{
    // On a row, Enter taps it and Insert (or +) adds a subcategory, as the row's plus button does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Both pairs of keys need a current row. With none, the event goes on to the view as
        // usual; with one, returning true keeps the view from acting on the same key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            tapRow(m_list->currentIndex().row());
            return true;
        }
        if ((key == Qt::Key_Insert || key == Qt::Key_Plus) && m_list->currentIndex().isValid()) {
            addChild(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
