/*
 * Runs the transactions screen: it loads receipts by date or by search form, opens single ones,
 * and adds tabs of e-invoices when the settings and the cashier's rights allow it. List searches
 * for receipts meet in `searchTransaction`, which keeps the body in `m_filter` and numbers the
 * request, so that the newest search alone fills the model. Refresh and the order button repeat
 * that body. The tabs share `m_filter`, and changing tabs clears it. Coroutines hold a `QPointer`
 * to the screen, because it can be deleted while they wait.
 */
#include "screens/transactions/transactions_screen.h"

#include "keyboard/escape_route.h"
#include "layouts/home_panels.h"
#include "screens/transactions/e_invoices/e_invoice_search.h"
#include "screens/transactions/e_invoices/e_transactions.h"
#include "screens/transactions/number_search.h"
#include "screens/transactions/preview_utils.h"
#include "screens/transactions/transaction_list.h"
#include "screens/transactions/transaction_preview.h"
#include "screens/transactions/transactions_list_model.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/clock.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/preferences.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "utils/ws_utils.h"
#include "widgets/count_badge.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Without a cashier the answer is false, so what depends on a right stays closed.
bool hasRight(const char* right)
{
    const auto& cashier = DataService::instance().cashier;
    return cashier && cashier->hasRights(QStringLiteral("transactions"), QString::fromLatin1(right));
}

bool eInvoicingConfigured()
{
    const auto& settings = DataService::instance().deviceSettings;
    if (!settings || !settings->is_object())
        return false;
    const auto it = settings->find("eFakturaApiKey");
    // A missing key, a value that is not text and an empty text all count as not configured. The
    // type is tested before the value is read as a string, since that read throws on another type.
    return it != settings->end() && it->is_string() && !it->get<std::string>().empty();
}

// A single day in the form the date field uses, so that the first load asks for today.
QString todayText()
{
    return Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

Transactions::Transactions(bool showBottomNavigation, QWidget* parent)
    : QWidget(parent)
    , m_date(new TextController(todayText(), this))
    , m_model(new TransactionsListModel(this))
    , m_showBottomNavigation(showBottomNavigation)
{
    // The system back action leads home instead of closing the screen (as a route of its own).
    escape_route::onEscape(this, [this] {
        // Without the bottom navigation, or when no navigator is found, this gives false and
        // replaces nothing.
        Navigator* navigator = m_showBottomNavigation ? Navigator::of(this) : nullptr;
        return navigator && navigator->pushReplacementNamed(QString());
    });
    setObjectName(QStringLiteral("transactions"));
    auto* bar = new ViewerAppBar(this, translate(QStringLiteral("transactions")), ViewerAppBar::Leading::none);
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("transactionsSearch"));
    m_search->setAutoRaise(true);
    m_search->setToolTip(translate(QStringLiteral("search")));
    m_search->setAccessibleName(translate(QStringLiteral("search")));
    m_search->setIcon(Icons::icon(QStringLiteral("search"), palette().color(QPalette::ButtonText)));
    m_search->setIconSize(QSize(Scale::px(24), Scale::px(24)));
    connect(m_search, &QToolButton::clicked, this, &Transactions::openSearch);
    // F3 opens the form at once: the button's own shortcut would take the keyboard itself and
    // press a tenth of a second later, so that keys typed right after F3 went to the button.
    auto* searchKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(searchKey, &QShortcut::activated, this, [this] {
        // The shortcut goes past the button, so it has to check for itself that the button could
        // be pressed.
        if (m_search->isVisible() && m_search->isEnabled())
            openSearch();
    });
    bar->addTrailing(m_search);
    bar->addTrailing(HomePanels::helpIcon(QStringLiteral("transakcije")));

    // The list and its tabs keep these callbacks. They hold a guarded pointer instead of `this`,
    // so a call that comes after the screen is gone does nothing.
    QPointer<Transactions> self(this);
    TransactionList::Options options;
    options.dateController = m_date;
    options.model = m_model;
    // The text can be ignored: `getTransactions` reads it from `m_date`, the controller the field
    // was given.
    options.onDateChanged = [self](const QString&) {
        if (self)
            startDetached(self->getTransactions(), QStringLiteral("load receipts"));
    };
    options.onRefresh = [self] {
        if (self)
            self->refresh();
    };
    options.onToggleOrder = [self] {
        if (self)
            self->toggleOrder();
    };
    options.onOpen = [self](const QString& line) {
        if (self)
            startDetached(self->openLine(line), QStringLiteral("open receipt"));
    };
    // The list is created without a parent. The tab widget, the `setParent` call or the layout
    // below gives it one, so a new branch has to do the same.
    m_list = new TransactionList(std::move(options));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    const bool overview = hasRight("invoiceOverview");
    if (eInvoicingConfigured() && hasRight("eInvoiceOverview")) {
        DataService::instance().setTabLength();
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("transactionsTabs"));
        // A tap on a tab leaves the keyboard on it, not on the container around it.
        m_tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
        m_tabs->setMaximumWidth(Scale::px(600));
        if (overview)
            m_tabs->addTab(m_list, translate(QStringLiteral("trTabFiscalInvoices")));
        else {
            // Kept but not shown: the screen still owns it.
            m_list->setParent(this);
            m_list->hide();
        }
        // Both e-invoice lists report into the one `m_filter`, from which the search form is
        // opened.
        auto onFilterChanged = [self](const std::optional<Json>& filter) {
            if (self)
                self->m_filter = filter;
        };
        m_incoming = new ETransactions(QStringLiteral("purchase"), onFilterChanged);
        m_outgoing = new ETransactions(QStringLiteral("sales"), onFilterChanged);
        m_tabs->addTab(m_incoming, translate(QStringLiteral("trTabEInvoiceIn")));
        m_tabs->addTab(m_outgoing, translate(QStringLiteral("trTabEInvoiceOut")));
        m_badge = new CountBadge(QColor(0x2e, 0x7d, 0x32), m_tabs);
        m_badge->setObjectName(QStringLiteral("unreadBadge"));
        m_badge->hide();
        connect(&WsUtils::instance(), &WsUtils::changed, this, &Transactions::updateBadge);
        // This looks the tab up by `m_incoming`, so it has to follow `addTab`. The signal tells of
        // later changes only; the count known by now is read here.
        updateBadge();
        // Connected after the tabs are added, because adding the first one already changes the
        // current tab. The first load is started at the end of the constructor instead.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
            AdaptiveLayoutRoute::instance().cleanHistory();
            // The filter belongs to the tab being left: the body of a receipt search must not
            // reach an e-invoice form, nor the other way round.
            m_filter.reset();
            m_selectedTab = index;
            startShownEInvoiceList();
        });
        centred->addWidget(m_tabs, 1);
    } else {
        centred->addWidget(m_list, 1);
    }
    centred->addStretch(0);
    column->addLayout(centred, 1);
    if (showBottomNavigation)
        column->addWidget(new MyNavigation(MyNavigation::kTransactions));
    setFocusProxy(m_list);

    // With the right, the receipts are what is shown first. Without it the first tab is an
    // e-invoice list; if there are no tabs either, the other call does nothing.
    if (overview)
        startDetached(getTransactions(), QStringLiteral("load receipts"));
    else
        startShownEInvoiceList();
}

// Loads the shown e-invoice list on the first visit to its tab; later visits leave it as it is. On
// the receipt list it does nothing.
void Transactions::startShownEInvoiceList()
{
    ETransactions* list = eInvoiceList();
    if (!list || m_startedLists.contains(list))
        return;
    m_startedLists.insert(list);
    // Today's e-invoices, newest first.
    list->start(std::nullopt);
}

// Null means that the receipts are shown or that there are no tabs. Refresh and search use this to
// choose between the two kinds of list.
ETransactions* Transactions::eInvoiceList() const
{
    return m_tabs ? qobject_cast<ETransactions*>(m_tabs->currentWidget()) : nullptr;
}

int Transactions::tabLength() const
{
    // Without a tab widget the receipt list counts as the single tab.
    return m_tabs ? m_tabs->count() : 1;
}

bool Transactions::mayOverview()
{
    return hasRight("invoiceOverview");
}

void Transactions::updateBadge()
{
    // The badge is created after the tabs and the incoming list, so this check covers both of
    // those as well.
    if (!m_badge)
        return;
    const int count = WsUtils::instance().values().purchaseInvoicesUnreadCount;
    m_badge->setCount(count);
    // The tab bar places a tab's button at the size the button has, and sizes the tab by it:
    // give the badge room for its number. A hidden button would still take its room, so without
    // unread e-invoices the tab has none.
    m_badge->resize(m_badge->sizeHint());
    QTabBar* bar = m_tabs->tabBar();
    const int index = m_tabs->indexOf(m_incoming);
    const bool shown = count > 0;
    // The tab button is touched only when the badge has to come or go. From 3 to 5 unread both
    // sides are true and it stays; from 1 to 0 they differ and the tab's button is set to null.
    if (shown != (bar->tabButton(index, QTabBar::LeftSide) == m_badge))
        bar->setTabButton(index, QTabBar::LeftSide, shown ? m_badge : nullptr);
    // The text stays the same; writing it again makes the tab bar work out its sizes anew for the
    // resized badge.
    bar->setTabText(index, bar->tabText(index));
    m_badge->setVisible(shown);
    // A screen reader reads the tab, not the painted circle: the tab's name carries the count.
    const QString unread = translate(QStringLiteral("unreadCount"), { { QStringLiteral("count"), QString::number(count) } });
    m_badge->setAccessibleName(unread);
    bar->setAccessibleTabName(index, shown ? bar->tabText(index) + QStringLiteral(", ") + unread : QString());
}

void Transactions::refresh()
{
    if (ETransactions* list = eInvoiceList()) {
        startDetached(list->getTransactions(), QStringLiteral("refresh e-invoices"));
        return;
    }
    // Repeats the last body, whether it came from the date or from the form. After a tab change
    // there is no filter, and an empty object is sent.
    startDetached(searchTransaction(m_filter.value_or(Json::object())), QStringLiteral("refresh receipts"));
}

void Transactions::toggleOrder()
{
    // The order is not part of the filter: `searchTransaction` reads `m_order` when it starts, so
    // the change has to come before the refresh.
    m_order = m_order == QLatin1String("desc") ? QStringLiteral("asc") : QStringLiteral("desc");
    m_list->setOrder(m_order);
    refresh();
}

QCoro::Task<void> Transactions::getTransactions()
{
    if (!mayOverview())
        co_return;
    QPointer<Transactions> self(this);
    Json body;
    QString failure;
    // The message is carried out of the handler because C++ does not allow `co_await` inside a
    // catch block. The methods below do the same where they show a dialog for a failure.
    try {
        body = receipt_search::dateBody(m_date->text());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    co_await searchTransaction(body);
}

QCoro::Task<void> Transactions::searchTransaction(Json body)
{
    // The right may have been taken since the screen opened.
    if (!mayOverview())
        co_return;
    QPointer<Transactions> self(this);
    // Kept before the request goes out, so a refresh after a failure tries the same body again.
    m_filter = body;
    // If search 4 starts while 3 is still waiting, the answer to 3 finds `m_request` at 4 and is
    // dropped, whichever of the two arrives first.
    const quint64 request = ++m_request;
    const QString order = m_order;
    QStringList lines;
    QString failure;
    try {
        lines = receipt_search::mapLines(co_await PosMwUtils::searchTransactions(body, order));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // `self` has to be tested first, since `m_request` is gone with a deleted screen. A superseded
    // search ends silently: no dialog, no signal and no change to the rows.
    if (!self || request != m_request)
        co_return;
    if (!failure.isEmpty()) {
        // An old list must not pass for the answer of this search.
        m_model->setLines({});
        // Sent before the dialog, so that listeners do not wait for the user to close it.
        Q_EMIT searchFinished();
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    m_model->setLines(lines);
    Q_EMIT searchFinished();
}

QCoro::Task<void> Transactions::onNumberSearch(receipt_search::SearchForm form)
{
    QPointer<Transactions> self(this);
    // A whole number names one receipt, so the other fields of the form are not used. The receipt
    // is fetched and opened directly, and the date field and the filter stay as they were.
    if (receipt_search::isWholeNumber(form.invoiceNumber)) {
        const QString number = form.invoiceNumber;
        if (!mayOverview())
            co_return;
        LoadingOverlay overlay(this);
        overlay.show();
        std::optional<TransactionResponse> receipt;
        try {
            receipt = co_await PosMwUtils::getTransaction(number);
        } catch (const std::exception&) {
            // A failed request is treated like a receipt that was not found: both end in the same
            // toast.
            receipt.reset();
        }
        overlay.hide();
        if (!self)
            co_return;
        if (!receipt) {
            showToast(translate(QStringLiteral("noTransaction"), { { QStringLiteral("p"), number } }),
                      ToastOptions().withType(ToastType::error));
            co_return;
        }
        co_await showReceipt(*receipt, false);
        co_return;
    }
    Json body;
    QString failure;
    try {
        body = receipt_search::searchBody(form);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    // The list no longer follows the date, so the field must not go on showing one. The list
    // passes no empty text on, so clearing it starts no second load.
    m_date->clear();
    m_filter = body;
    startDetached(searchTransaction(body), QStringLiteral("search receipts"));
}

QCoro::Task<void> Transactions::openLine(QString line)
{
    if (!mayOverview())
        co_return;
    QPointer<Transactions> self(this);
    // Only the number is taken from the line; the receipt itself is fetched anew.
    const QString number = receipt_search::parseRow(line).number;
    DataService& data = DataService::instance();
    PosMwUtils::TransactionOptions options;
    // Without a preference store the format is Png, and a layout that is unset or empty becomes
    // Slip. The format also decides at the end whether the PDF page or the image preview opens.
    options.imageFormat = data.prefs ? data.prefs->get(pref::imageFormatPreview) : QStringLiteral("Png");
    const std::optional<QString> layout = data.prefs ? data.prefs->get(pref::receiptLayoutPreview) : std::nullopt;
    options.receiptLayout = layout && !layout->isEmpty() ? *layout : QStringLiteral("Slip");
    LoadingOverlay overlay(this);
    overlay.show();
    std::optional<TransactionResponse> receipt;
    QString failure;
    try {
        receipt = co_await PosMwUtils::getTransaction(number, options);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    overlay.hide();
    if (!self)
        co_return;
    if (!receipt) {
        co_await showAlertDialog(failure, AlertOptions().inContext(this));
        co_return;
    }
    co_await showReceipt(*receipt, options.imageFormat == QLatin1String("Pdf"));
}

QCoro::Task<void> Transactions::showReceipt(TransactionResponse receipt, bool pdf)
{
    QPointer<Transactions> self(this);
    // This serves the PDF page's menu. The image preview gets no such callback; for it the list is
    // searched again once the preview has closed.
    auto onDone = [self] {
        if (self)
            self->refresh();
    };
    if (pdf) {
        PdfViewPage::Options options;
        options.bytes = QByteArray::fromBase64(receipt.receiptImageBase64.toLatin1());
        for (const PreviewOption& option : PreviewUtils::getPreviewOptions(receipt))
            options.menuItems.append(option.toMap());
        const QString number = receipt.invoiceResponse.invoiceNumber.value_or(QString());
        options.reportName = translate(QStringLiteral("invoice")) + QStringLiteral(": ") + number;
        // The receipt is captured by value because this coroutine returns while the page is still
        // open.
        options.onSelected = [receipt, onDone](const QString& key, QWidget* page) {
            PreviewUtils::onMenuOptionSelected(page, key, receipt, onDone);
        };
        auto* page = new PdfViewPage(std::move(options));
        page->setObjectName(number);
        AdaptiveLayoutRoute::instance().push(this, page, true);
        co_return;
    }
    // `receipt` is moved from here on and must not be read further down.
    auto* preview = new TransactionPreview(std::move(receipt));
    QWidget* window = this->window();
    // Fills most of the window's height: where the scale is 1, a window of 800 gives 800 - 40 - 60
    // = 700. `qMax` keeps a very low window from giving a negative height.
    if (window)
        preview->setMinimumHeight(qMax(0, window->height() - Scale::px(40) - Scale::px(60)));
    ModalOptions modal;
    modal.backgroundColor = QColor(Qt::white);
    // Tells after the wait whether the preview was deleted with its sheet or lives on in a pane.
    QPointer<TransactionPreview> shown(preview);
    co_await myModal(this, preview, modal);
    if (!self)
        co_return;
    if (shown) {
        // The wide layout's pane holds the preview: the list's last search runs again when the
        // pane lets it go, unless another tab has taken the screen by then.
        connect(shown, &QObject::destroyed, self, [self] {
            if (self && !self->eInvoiceList())
                self->refresh();
        });
        co_return;
    }
    // The sheet has closed: copies and refunds made from it show in the list.
    refresh();
}

void Transactions::openSearch()
{
    // The shown tab decides which of the two search forms opens.
    if (ETransactions* list = eInvoiceList()) {
        openEInvoiceSearch(list);
        return;
    }
    if (m_selectedTab != 0 || !mayOverview() || (m_tabs && m_tabs->tabText(0) != translate(QStringLiteral("trTabFiscalInvoices"))))
        return; // the e-invoice search comes with the e-invoice lists
    QPointer<Transactions> self(this);
    auto* form = new NumberSearch(m_filter, [self](const receipt_search::SearchForm& values) {
        if (self)
            startDetached(self->onNumberSearch(values), QStringLiteral("receipt search"));
    });
    QPointer<NumberSearch> formRef(form);
    connect(form, &NumberSearch::closeRequested, form, [formRef] {
        if (formRef)
            PreviewUtils::closePreview(formRef, true);
    });
    // Both tasks are detached, so the sheet does not wait for the form to finish loading.
    startDetached(form->load(), QStringLiteral("search form"));
    // The sheet is opened from the root navigator's widget if there is one, otherwise from this
    // screen.
    QWidget* root = Navigator::root();
    startDetached(myModal(root ? root : this, form), QStringLiteral("search form sheet"));
}

void Transactions::openEInvoiceSearch(ETransactions* list)
{
    // The form's callback writes to the screen and restarts the list, so it guards both.
    QPointer<Transactions> self(this);
    QPointer<ETransactions> listRef(list);
    auto* form = new EInvoiceSearch(m_filter, list->type(), [self, listRef](const Json& values) {
        // The list starts anew with the form's values as its filter.
        if (!self || !listRef)
            return;
        // Remembered so that the form opens with these values next time, until the tab changes.
        self->m_filter = values;
        listRef->start(values);
    });
    QPointer<EInvoiceSearch> formRef(form);
    connect(form, &EInvoiceSearch::closeRequested, form, [formRef] {
        if (formRef)
            PreviewUtils::closePreview(formRef, true);
    });
    QWidget* root = Navigator::root();
    startDetached(myModal(root ? root : this, form), QStringLiteral("e-invoice search sheet"));
}

void Transactions::keyPressEvent(QKeyEvent* event)
{
    // F5 serves whichever list is shown, as `refresh` chooses it. Other keys go to the base class,
    // so that a parent widget can still get them.
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}
