/*
 * Searches the company register by up to five criteria and hands the picked hit to the caller. The
 * fields feed request(); search() waits for the answer and switches a stacked area between
 * progress, error, an empty gap and the rows. From a row the way leads either to select(), which
 * runs the caller's callback at once, or to addClient(), which opens a client form first and runs
 * the callback when the form reports a client. A generation counter and weak pointers guard what
 * happens after a wait, when a newer search may have started or the widget may be gone.
 */
#include "screens/catalogue/clients/companies_search.h"

#include "screens/catalogue/clients/client_form.h"
#include "screens/catalogue/clients/companies_list_delegate.h"
#include "screens/catalogue/clients/companies_list_model.h"
#include "screens/catalogue/clients/contact_row_painter.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/row_list.h"
#include "widgets/progress_ring.h"
#include "widgets/settings/settings_field.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Turns a blank field into no criterion instead of an empty one: " 12 " gives "12", while a field
// of blanks gives nullopt.
std::optional<QString> criterion(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

CompaniesSearch::CompaniesSearch(OnSelected onSelected, bool showAddClient, QWidget* parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
    , m_showAddClient(showAddClient)
    , m_model(new CompaniesListModel(this))
    , m_list(new QListView)
    , m_progress(new ProgressRing(36, 4))
    , m_error(new QLabel)
    , m_gap(new QWidget)
    , m_results(new QStackedLayout)
{
    setObjectName(QStringLiteral("companiesSearch"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 16, 16, 8));
    column->setSpacing(Scale::px(10));
    column->addWidget(addField(Field::name, QStringLiteral("clientName"), QStringLiteral("business"), false));
    column->addWidget(addField(Field::taxId, QStringLiteral("clientPib"), QStringLiteral("numbers"), true));
    column->addWidget(addField(Field::registrationId, QStringLiteral("clientRegistrationId"), QStringLiteral("badge"), true));
    column->addWidget(addField(Field::budgetId, QStringLiteral("clientBudgetId"), QStringLiteral("account_balance"), true));
    column->addWidget(addField(Field::bankAccount, QStringLiteral("eInvoiceBankAcc"), QStringLiteral("credit_card"), true));
    // The second button empties the fields; it does not close the search.
    m_buttons = new ActionButtons([this] { startDetached(search(), QStringLiteral("searching the company register")); },
        translate(QStringLiteral("find")), [this] { clearInputs(); }, std::nullopt, QStringLiteral("search"));
    column->addWidget(m_buttons);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    m_model->setShowAdd(m_showAddClient);
    m_list->setObjectName(QStringLiteral("companiesRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CompaniesListDelegate(m_list));
    setUpRowList(m_list);
    m_list->setMinimumHeight(Scale::px(ContactRowPainter::kRowHeight * 2));
    // Mouse events arrive at the viewport and key events at the list itself, so the filter has to
    // sit on both: one for the position of a click, the other for the keys that add a hit.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_progress->setObjectName(QStringLiteral("companiesProgress"));
    m_progress->setSpinning(true);
    auto* progressBox = new QWidget;
    auto* progressLine = new QVBoxLayout(progressBox);
    progressLine->addWidget(m_progress, 0, Qt::AlignCenter);
    m_error->setObjectName(QStringLiteral("companiesError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_gap->setFixedHeight(Scale::px(10));
    // The order of the pages is tied to Results, because showResults() and results() cast between
    // the enum and the page index. Moving a page here without changing the enum would show the
    // wrong one.
    m_results->addWidget(progressBox);
    m_results->addWidget(m_error);
    m_results->addWidget(m_gap);
    m_results->addWidget(m_list);
    column->addLayout(m_results, 1);

    connect(m_list, &QListView::clicked, this, &CompaniesSearch::clicked);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            select(index.row());
    });
    // Focus given to the search as a whole lands in the name field.
    setFocusProxy(m_fields[Field::name]->lineEdit());
    // The first search starts with blank fields and so carries no criteria. It also puts the stack
    // on its progress page.
    startDetached(search(), QStringLiteral("searching the company register"));
}

// Files the controller and the widget under the same key, where request() and field() look them
// up. The object name is built from the translation key, so it does not change with the language.
// The event filter on the line edit is what makes Enter search.
SettingsField* CompaniesSearch::addField(Field field, const QString& key, const QString& icon, bool numeric)
{
    auto* controller = new TextController(QString(), this);
    auto* widget = new SettingsField(controller, translate(key), icon,
        numeric ? SettingsField::KeyboardType::number : SettingsField::KeyboardType::text);
    widget->setObjectName(QStringLiteral("companyField_") + key);
    widget->lineEdit()->installEventFilter(this);
    m_controllers.insert(field, controller);
    m_fields.insert(field, widget);
    return widget;
}

SettingsField* CompaniesSearch::field(Field field) const
{
    // value() gives null for a field that was not added and inserts nothing.
    return m_fields.value(field);
}

QPushButton* CompaniesSearch::findButton() const
{
    return m_buttons->okButton();
}

QPushButton* CompaniesSearch::cancelButton() const
{
    return m_buttons->cancelButton();
}

CompaniesSearch::Results CompaniesSearch::results() const
{
    return Results(m_results->currentIndex());
}

void CompaniesSearch::showResults(Results results)
{
    m_results->setCurrentIndex(int(results));
}

CompanySearch CompaniesSearch::request() const
{
    CompanySearch request;
    request.name = criterion(m_controllers[Field::name]->text());
    request.taxId = criterion(m_controllers[Field::taxId]->text());
    request.registrationId = criterion(m_controllers[Field::registrationId]->text());
    request.budgetId = criterion(m_controllers[Field::budgetId]->text());
    request.bankAccount = criterion(m_controllers[Field::bankAccount]->text());
    return request;
}

// Clears the criteria only: the rows shown and a search already under way stay as they are.
void CompaniesSearch::clearInputs()
{
    for (TextController* controller : std::as_const(m_controllers))
        controller->clear();
}

// Runs one search and shows its outcome unless a newer one has started meanwhile. For example, the
// first call waits with generation 1 and a second raises the counter to 2; when the first answer
// arrives, 1 differs from 2, so it leaves without touching the page or emitting searchFinished,
// and the second fills the list.
QCoro::Task<void> CompaniesSearch::search()
{
    // The waiting coroutine does not keep the widget alive, so no member may be used after the
    // wait until this pointer has been checked.
    QPointer<CompaniesSearch> self(this);
    const quint64 generation = ++m_generation;
    ++m_running;
    showResults(Results::progress);
    // Taken before the wait, so typing during a running search does not alter what it asked for.
    const CompanySearch body = request();
    std::optional<QList<CompanySearch>> answer;
    QString problem;
    try {
        answer = co_await PosMwUtils::findCompany(body);
    } catch (...) {
        // The failure is only kept as text here and shown after the checks below, so that of an
        // overtaken search stays unseen.
        problem = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // Counted down before the generation check, because an overtaken search has ended too;
    // otherwise the counter would not return to 0.
    --m_running;
    if (generation != m_generation)
        co_return;
    if (!problem.isEmpty()) {
        m_error->setText(problem);
        showResults(Results::error);
    } else {
        m_model->setCompanies(answer.value_or(QList<CompanySearch>()));
        showResults(m_model->rowCount() > 0 ? Results::rows : Results::gap);
    }
    Q_EMIT searchFinished();
}

void CompaniesSearch::select(int row)
{
    if (row < 0 || row >= m_model->rowCount() || !m_onSelected)
        return;
    // The callback may close the route this widget lies in. Calling a copy keeps the function
    // object alive until it returns, even if the member goes with the widget.
    const OnSelected onSelected = m_onSelected;
    onSelected(m_model->company(row), m_list);
}

void CompaniesSearch::addClient(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied out of the model, because the form stays open while another search may replace the
    // rows.
    const CompanySearch company = m_model->company(row);
    QPointer<QListView> context(m_list);
    const OnSelected onSelected = m_onSelected;
    // The hit goes to the caller only while the search is still there to receive it.
    auto* form = new ClientForm(company.client(), false, [onSelected, company, context](const Client&) {
        if (onSelected && context)
            onSelected(company, context.data());
    });
    ModalOptions options;
    options.asModalOnLarge = true;
    startDetached(myModal(this, form, std::move(options)), QStringLiteral("the client sheet of a register hit"));
}

void CompaniesSearch::clicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The add button is painted and is no widget of its own, so a click belongs to it when the
    // last release lies in the painter's trailing rectangle. The clicked signal carries no
    // position, hence the one kept by eventFilter(). Without add buttons the same area picks the
    // row.
    if (m_showAddClient && ContactRowPainter::trailingRect(m_list->visualRect(index)).contains(m_lastRelease)) {
        addClient(index.row());
        return;
    }
    select(index.row());
}

bool CompaniesSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the view handles the release and emits clicked, so the position is up
    // to date by then. The event is passed on, since the view needs it to emit that signal at all.
    // Position and visualRect() both use viewport coordinates.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_lastRelease = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in a criterion searches; "+" or Insert on a hit adds it as a client.
        if (enter && qobject_cast<QLineEdit*>(watched)) {
            startDetached(search(), QStringLiteral("searching the company register"));
            // Ends the key here, so that neither the line edit nor the widgets around it react to
            // it as well.
            return true;
        }
        // Adding by key needs a current row and add buttons; otherwise the key goes on to the list
        // as usual.
        if (watched == m_list && m_showAddClient && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Insert)
            && m_list->currentIndex().isValid()) {
            addClient(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
