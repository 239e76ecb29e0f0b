/*
 * Builds the reports menu and takes a chosen report from the tap to its result. The constructor
 * makes a row for each visible entry, and placeCashRegister() switches the cash register between a
 * row and an inline panel as the layout changes. A tap enters _getReportParams(), which runs
 * _getReport() at once or after a form is confirmed. _getReport() builds the request, waits for
 * the middleware and passes the answer to a spreadsheet delivery, a PDF page or an image preview.
 * The screen can be destroyed during that wait, so a QPointer is checked before it is used as a
 * parent again.
 */
#include "screens/reports/reports_screen.h"

#include "keyboard/escape_route.h"
#include "keyboard/tab_chain.h"
#include "localization/theme_applier.h"
#include "screens/help/help_icon.h"
#include "screens/reports/cash_data.h"
#include "screens/reports/print_params.h"
#include "screens/reports/report_preview.h"
#include "screens/reports/report_utils.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_files.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/primitives/centred_scroll_column.h"
#include "widgets/primitives/loading_hold.h"
#include "widgets/settings_tap_row.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QFrame>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Before scaling; Scale::px() is applied where the column is made.
constexpr double kMaxColumnWidth = 600;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("reportsDivider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain frame draws its line in the WindowText colour. It is read once, when the line is
    // made.
    palette.setColor(QPalette::WindowText, theme_applier::activeTheme().dividerColor);
    line->setPalette(palette);
    return line;
}

SettingsTapRow* row(const QString& title, SettingsTapRow::Mark mark, QWidget* parent)
{
    auto* entry = new SettingsTapRow(parent);
    entry->setTitle(title);
    entry->setLargeTitle(true);
    entry->setMark(mark);
    return entry;
}

} // namespace

// The rows are a snapshot for the cashier logged in at construction; nothing here rebuilds them
// when the cashier changes.
Reports::Reports(bool showNavigation, QWidget* parent)
    : QWidget(parent)
    , m_showNavigation(showNavigation)
    , m_content(new QWidget)
{
    // The system back action leads home instead of closing the screen (as a route of its own).
    escape_route::onEscape(this, [this] {
        // Gives false in the shell, or when no navigator is found, and then replaces nothing.
        Navigator* navigator = m_showNavigation ? Navigator::of(this) : nullptr;
        return navigator && navigator->pushReplacementNamed(QString());
    });
    setObjectName(QStringLiteral("reportsScreen"));
    setAutoFillBackground(true);
    auto* bar = new ViewerAppBar(this, translate(QStringLiteral("reports")),
        showNavigation ? ViewerAppBar::Leading::custom : ViewerAppBar::Leading::none, this,
        [this] {
            if (Navigator* navigator = Navigator::of(this))
                navigator->pushReplacementNamed(QString());
        });
    bar->addTrailing(new HelpIcon(QStringLiteral("blagajna")));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(bar);
    page->addWidget(centredScrollColumn(m_content, Scale::px(kMaxColumnWidth), QStringLiteral("reportsScroll"), this), 1);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(Scale::px(8), Scale::px(8), Scale::px(8), Scale::px(8));
    m_column->setSpacing(0);

    // The wide layout's way to the cash register; the narrow one shows the panel itself here.
    m_cashEntry = row(translate(QStringLiteral("cashRegister")), SettingsTapRow::Mark::arrow, m_content);
    m_cashEntry->setObjectName(QStringLiteral("cashRegisterEntry"));
    connect(m_cashEntry, &SettingsTapRow::tapped, this,
        [this] { startDetached(myModal(this, new CashData(true)), QStringLiteral("cash register page")); });
    m_column->addWidget(m_cashEntry);
    m_cashDivider = divider(m_content);
    m_column->addWidget(m_cashDivider);

    // `target` is the layout that takes the next row, `groupKey` the group being filled. Entries
    // of a group must be adjacent, because each change of group starts afresh. With the groups "",
    // "A", "A", "" the first row goes to the main column, the next two under a header for A, and
    // the last to the main column again. A key that came back later would replace its earlier
    // Group in m_groups.
    QVBoxLayout* target = m_column;
    QString groupKey;
    for (const report_requests::Entry& item : report_requests::visibleEntries(DataService::instance().cashier)) {
        if (item.group != groupKey) {
            // Rows inside a group have no dividers, so leaving a group draws the one that closes
            // it.
            if (!groupKey.isEmpty())
                m_column->addWidget(divider(m_content));
            groupKey = item.group;
            target = m_column;
            if (!groupKey.isEmpty()) {
                Group group;
                group.header = row(translate(groupKey), SettingsTapRow::Mark::expand, m_content);
                group.header->setObjectName(QStringLiteral("reportGroup_") + groupKey);
                group.body = new QWidget(m_content);
                target = new QVBoxLayout(group.body);
                target->setContentsMargins(Scale::px(16), 0, 0, 0);
                target->setSpacing(0);
                // Hidden explicitly, as isGroupOpen() reads this flag: a group starts closed,
                // matching the expand mark on its header.
                group.body->hide();
                connect(group.header, &SettingsTapRow::tapped, this,
                    [this, groupKey] { setGroupOpen(groupKey, !isGroupOpen(groupKey)); });
                m_column->addWidget(group.header);
                m_column->addWidget(group.body);
                m_groups.insert(groupKey, group);
            }
        }
        const QString label = translate(item.labelKey);
        SettingsTapRow* entry = row(label, SettingsTapRow::Mark::arrow, m_content);
        entry->setObjectName(QStringLiteral("report_") + QString::number(item.id));
        // The id is copied, since `item` refers into a list that ends with the loop.
        connect(entry, &SettingsTapRow::tapped, this, [this, id = item.id] { _getReportParams(id); });
        target->addWidget(entry);
        // Top-level entries are divided; those inside a group are not.
        if (groupKey.isEmpty())
            m_column->addWidget(divider(m_content));
        m_entries.append(entry);
        // Kept for the title of the parameter form, which is opened by id alone.
        m_labels.insert(item.id, label);
    }
    // When the list ends inside a group, no later entry triggers its closing divider, so it is
    // added here.
    if (!groupKey.isEmpty())
        m_column->addWidget(divider(m_content));
    m_column->addStretch(1);

    if (m_showNavigation)
        page->addWidget(new MyNavigation(MyNavigation::kReports, {}, this));

    // The shell writes the layout while it builds; follow it once it is done.
    connect(&AdaptiveLayoutRoute::instance(), &AdaptiveLayoutRoute::isLargeChanged, this,
        &Reports::placeCashRegister, Qt::QueuedConnection);
    // The first placement is done directly; later ones arrive through the signal.
    placeCashRegister();
}

// May run any number of times. The panel is built the first time the layout is narrow and then
// only shown or hidden, so going wide and back keeps the same widget.
void Reports::placeCashRegister()
{
    const bool large = AdaptiveLayoutRoute::instance().isLarge();
    m_cashEntry->setVisible(large);
    m_cashDivider->setVisible(large);
    if (!large && !m_cashData) {
        m_cashData = new CashData(false, m_content);
        m_column->insertWidget(0, m_cashData);
        // Made after the rows, it comes after them in the Tab order: the rows follow it instead,
        // so that Tab reads it first, where it stands.
        const QList<QWidget*> cashStops = tabStopsIn(m_cashData);
        // last() needs a non-empty list; a panel without tab stops leaves the order as it is.
        if (!cashStops.isEmpty()) {
            QList<QWidget*> rows = tabStopsIn(m_content);
            // The panel lies inside m_content, so its own controls were found as well. They must
            // go, or they would be chained behind their own last stop.
            rows.removeIf([this](QWidget* control) { return m_cashData->isAncestorOf(control); });
            chainAfter(cashStops.last(), rows);
        }
    }
    if (m_cashData)
        m_cashData->setVisible(!large);
}

// Finds the row by the object name the constructor gave it, so both must build the name alike.
// Null for a report this cashier has no row for.
SettingsTapRow* Reports::entry(int id) const
{
    const QString name = QStringLiteral("report_") + QString::number(id);
    for (SettingsTapRow* row : m_entries) {
        if (row->objectName() == name)
            return row;
    }
    return nullptr;
}

// An unknown key yields a default Group, hence a null header.
SettingsTapRow* Reports::groupHeader(const QString& key) const
{
    return m_groups.value(key).header;
}

bool Reports::isGroupOpen(const QString& key) const
{
    const Group group = m_groups.value(key);
    // isHidden() and not isVisible(): the latter is also false while a parent is hidden, and would
    // report an open group as closed whenever the screen itself is not showing.
    return group.body && !group.body->isHidden();
}

void Reports::setGroupOpen(const QString& key, bool open)
{
    const Group group = m_groups.value(key);
    if (!group.body)
        return;
    group.body->setVisible(open);
    group.header->setMark(open ? SettingsTapRow::Mark::collapse : SettingsTapRow::Mark::expand);
}


// Reports without parameters run at once with an empty Parameters, so they have no dates and no
// address.
void Reports::_getReportParams(int id)
{
    if (!report_requests::needsParameters(id)) {
        startDetached(_getReport(id, {}), QStringLiteral("report"));
        return;
    }
    auto* form = new PrintParams(m_labels.value(id), id == report_requests::transactions);
    // Tied to `this`, so a confirmation after the screen is gone starts nothing. On the wide
    // layout the form stays and can confirm again, each time starting a new request.
    connect(form, &PrintParams::confirmed, this, [this, id, form](const report_requests::Parameters& parameters) {
        // The form stays in the pane of the wide layout; the narrow layout's sheet closes.
        if (!AdaptiveLayoutRoute::instance().isLarge())
            closeEnclosingRoute(form);
        startDetached(_getReport(id, parameters), QStringLiteral("report"));
    });
    startDetached(myModal(this, form), QStringLiteral("report parameters"));
}

// Started detached, hence the parameters by value: the form that emitted them may be closed before
// the answer arrives.
QCoro::Task<void> Reports::_getReport(int id, report_requests::Parameters parameters)
{
    QPointer<Reports> self(this);
    DataService& state = DataService::instance();
    std::optional<QString> cashierName;
    // Missing preferences count as automatic login being off, so the cashier's name is then sent.
    if (state.cashier && !(state.prefs && state.prefs->isOn(pref::prefAutologinEnabled)))
        cashierName = state.cashier->name;
    QString posName;
    if (state.deviceSettings && state.deviceSettings->is_object() && state.deviceSettings->contains("posName")
        && (*state.deviceSettings)["posName"].is_string())
        posName = QString::fromStdString((*state.deviceSettings)["posName"].get<std::string>());
    const report_requests::Request request = report_requests::build(id, parameters, cashierName, posName);
    // Transactions are left out because they are delivered as a spreadsheet on either layout,
    // never as a page.
    const bool wide = AdaptiveLayoutRoute::instance().isLarge() && id != report_requests::transactions;
    // A copy, so that the PDF format set for the wide layout does not touch request.body, which
    // the narrow preview receives.
    Json body = request.body;
    if (wide)
        body["format"] = "pdf";
    // The spinner belongs to this request, not to the screen: it goes when the answer is in, on
    // every path, also when the screen was replaced meanwhile (the window must not stay blocked).
    LoadingHold spinner(this);
    try {
        const Json answer = co_await PosMwUtils::getReport(request.path, body);
        // Released before a result or dialog opens, and before the check below, so it also ends
        // when the screen is gone.
        spinner.release();
        if (!self)
            co_return;
        if (id == report_requests::transactions) {
            // With an address given the answer is not searched for a file; only the success
            // message follows.
            co_await deliverSpreadsheet(answer, parameters.email.has_value());
            co_return;
        }
        if (wide) {
            co_await openPdfPage(answer, request.path, body);
            co_return;
        }
        if (!answer.contains("reportImagePngBase64") || !answer["reportImagePngBase64"].is_string())
            throw std::runtime_error("reportImagePngBase64");
        const QString image = QString::fromStdString(answer["reportImagePngBase64"].get<std::string>());
        ModalOptions options;
        options.backgroundColor = QColor(Qt::white);
        // Not awaited, so this coroutine ends once the preview is open. The path and body go along
        // with it so that the preview can refer to the same request.
        startDetached(myModal(this, new ReportPreview(image, id == report_requests::overview, request.path, request.body),
                          options),
            QStringLiteral("report preview"));
    } catch (const std::exception& error) {
        // Also reached after the release above, for instance when the answer lacks its image, so
        // release() can run twice for one request.
        spinner.release();
        showAlertDialog(QString::fromUtf8(error.what()), AlertOptions().inContext(self));
    }
}

// Has nothing to wait for, but as a coroutine it keeps a thrown error in its task; the co_await in
// _getReport() rethrows it into the catch block there.
QCoro::Task<void> Reports::openPdfPage(Json answer, QString path, Json body)
{
    if (!answer.contains("reportPdfBase64") || !answer["reportPdfBase64"].is_string())
        throw std::runtime_error("reportPdfBase64");
    // Gives an empty string for a field that is absent or not text, so optional names never throw.
    const auto text = [&answer](const char* key) {
        return answer.contains(key) && answer[key].is_string() ? QString::fromStdString(answer[key].get<std::string>())
                                                               : QString();
    };
    PdfViewPage::Options options;
    options.bytes = QByteArray::fromBase64(QByteArray::fromStdString(answer["reportPdfBase64"].get<std::string>()));
    options.reportName = text("reportName");
    // Without a report name the file name serves, less its ending: "sales.pdf" becomes "sales".
    if (options.reportName.isEmpty())
        options.reportName = text("filename").remove(QStringLiteral(".pdf"));
    options.menuItems = report_utils::getPreviewOptions();
    // Captures no `this`: the page is the context of its own actions and does not depend on the
    // menu screen. The "pdf" format in `body` does no harm, since each action sets its own.
    options.onSelected = [path, body](const QString& key, QWidget* page) {
        startDetached(report_utils::onMenuOptionSelected(page, key, body, path), QStringLiteral("report option"));
    };
    auto* page = new PdfViewPage(std::move(options));
    page->setObjectName(QStringLiteral("reportPdf_") + text("filename"));
    AdaptiveLayoutRoute::instance().push(this, page, true);
    co_return;
}

// Throws for a missing file or a failed save, and the catch block in _getReport() shows it. The
// file name falls back to "report.xlsx".
QCoro::Task<void> Reports::deliverSpreadsheet(Json answer, bool mailed)
{
    QPointer<Reports> self(this);
    if (mailed) {
        co_await showAlertDialog(translate(QStringLiteral("reportSend")),
            AlertOptions().inContext(self).withTitle(translate(QStringLiteral("success"))));
        co_return;
    }
    if (!answer.contains("reportXlsxBase64") || !answer["reportXlsxBase64"].is_string())
        throw std::runtime_error("reportXlsxBase64");
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(answer["reportXlsxBase64"].get<std::string>()));
    const QString name = answer.contains("filename") && answer["filename"].is_string()
        ? QString::fromStdString(answer["filename"].get<std::string>())
        : QStringLiteral("report.xlsx");
    const SaveOutcome outcome = co_await fileSaver()(bytes, name);
    if (outcome.error)
        throw std::runtime_error(outcome.error->toStdString());
    // A cancelled dialog or a declined replacement wrote nothing and says nothing.
    if (outcome.written && self)
        co_await showAlertDialog(translate(QStringLiteral("reportSaved")),
            AlertOptions().inContext(self).withTitle(translate(QStringLiteral("success"))));
}

// Returns the one saver of the whole process, made on the first call. Assigning through the
// reference replaces it for later saves, including those of report_utils::save().
Reports::FileSaver& Reports::fileSaver()
{
    static FileSaver saver
        = [](QByteArray bytes, QString name) { return saveDialogOutcome(std::move(bytes), std::move(name)); };
    return saver;
}

