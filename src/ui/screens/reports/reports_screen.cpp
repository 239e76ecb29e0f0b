#include "screens/reports/reports_screen.h"

#include "screens/help/help_icon.h"
#include "screens/reports/cash_data.h"
#include "screens/reports/report_preview.h"
#include "screens/reports/report_utils.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_files.h"
#include "utils/builders_sheets.h"
#include "utils/date_range.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/main_navigation_bar.h"
#include "widgets/viewers/page_closer.h"
#include "widgets/viewers/pdf_view_page.h"
#include "widgets/viewers/viewer_app_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kMaxColumnWidth = 600;

QPushButton* listEntry(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text + QStringLiteral("  ›"), parent);
    button->setProperty("listEntry", true);
    button->setStyleSheet(QStringLiteral("text-align: left;"));
    return button;
}

} // namespace

Reports::Reports(bool showNavigation, QWidget* parent)
    : QWidget(parent)
    , m_showNavigation(showNavigation)
{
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

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->addStretch(1);
    auto* content = new QWidget;
    content->setMaximumWidth(Scale::px(kMaxColumnWidth));
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll->setWidget(centring);
    page->addWidget(scroll, 1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Scale::px(8), Scale::px(8), Scale::px(8), Scale::px(8));

    if (AdaptiveLayoutRoute::instance().isLarge()) {
        m_cashEntry = listEntry(translate(QStringLiteral("cashRegister")), content);
        m_cashEntry->setObjectName(QStringLiteral("cashRegisterEntry"));
        connect(m_cashEntry, &QPushButton::clicked, this, [this] { myModal(this, new CashData(true)); });
        column->addWidget(m_cashEntry);
    } else {
        m_cashData = new CashData(false, content);
        column->addWidget(m_cashData);
    }

    QString group;
    for (const report_requests::Entry& item : report_requests::visibleEntries(DataService::instance().cashier)) {
        if (item.group != group && !item.group.isEmpty()) {
            auto* heading = new QLabel(translate(item.group), content);
            heading->setObjectName(QStringLiteral("sectionTitle"));
            column->addWidget(heading);
        }
        group = item.group;
        QPushButton* button = listEntry(translate(item.labelKey), content);
        button->setObjectName(QStringLiteral("report_") + QString::number(item.id));
        button->setProperty("reportId", item.id);
        connect(button, &QPushButton::clicked, this, [this, id = item.id] { _getReportParams(id); });
        column->addWidget(button);
        m_entries.append(button);
    }
    column->addStretch(1);

    if (m_showNavigation)
        page->addWidget(new MyNavigation(MyNavigation::kReports, {}, this));
}

QPushButton* Reports::entry(int id) const
{
    for (QPushButton* button : m_entries) {
        if (button->property("reportId").toInt() == id)
            return button;
    }
    return nullptr;
}

void Reports::_getReportParams(int id)
{
    if (!report_requests::needsParameters(id)) {
        _getReport(id, {});
        return;
    }
    QPushButton* button = entry(id);
    auto* form = new PrintParams(button ? button->text().chopped(3) : QString(), id == report_requests::transactions);
    connect(form, &PrintParams::confirmed, this, [this, id, form](const report_requests::Parameters& parameters) {
        closeEnclosingRoute(form);
        _getReport(id, parameters);
    });
    myModal(this, form);
}

QCoro::Task<void> Reports::_getReport(int id, report_requests::Parameters parameters)
{
    QPointer<Reports> self(this);
    DataService& state = DataService::instance();
    std::optional<QString> cashierName;
    if (state.cashier && !(state.prefs && state.prefs->isOn(pref::prefAutologinEnabled)))
        cashierName = state.cashier->name;
    QString posName;
    if (state.deviceSettings && state.deviceSettings->is_object() && state.deviceSettings->contains("posName")
        && (*state.deviceSettings)["posName"].is_string())
        posName = QString::fromStdString((*state.deviceSettings)["posName"].get<std::string>());
    const report_requests::Request request = report_requests::build(id, parameters, cashierName, posName);
    setEnabled(false);
    const bool wide = AdaptiveLayoutRoute::instance().isLarge() && id != report_requests::transactions;
    Json body = request.body;
    if (wide)
        body["format"] = "pdf";
    try {
        const Json answer = co_await PosMwUtils::getReport(request.path, body);
        if (!self)
            co_return;
        // The spinner goes on every path, also when the answer is not what was asked.
        setEnabled(true);
        if (id == report_requests::transactions) {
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
        myModal(this, new ReportPreview(image, id == report_requests::overview, request.path, request.body), options);
    } catch (const std::exception& error) {
        if (self)
            setEnabled(true);
        showAlertDialog(QString::fromUtf8(error.what()), AlertOptions().inContext(self));
    }
}

QCoro::Task<void> Reports::openPdfPage(Json answer, QString path, Json body)
{
    if (!answer.contains("reportPdfBase64") || !answer["reportPdfBase64"].is_string())
        throw std::runtime_error("reportPdfBase64");
    const auto text = [&answer](const char* key) {
        return answer.contains(key) && answer[key].is_string() ? QString::fromStdString(answer[key].get<std::string>())
                                                               : QString();
    };
    PdfViewPage::Options options;
    options.bytes = QByteArray::fromBase64(QByteArray::fromStdString(answer["reportPdfBase64"].get<std::string>()));
    options.reportName = text("reportName");
    if (options.reportName.isEmpty())
        options.reportName = text("filename").remove(QStringLiteral(".pdf"));
    options.menuItems = report_utils::getPreviewOptions();
    options.onSelected = [path, body](const QString& key, QWidget* page) {
        report_utils::onMenuOptionSelected(page, key, body, path);
    };
    auto* page = new PdfViewPage(std::move(options));
    page->setObjectName(QStringLiteral("reportPdf_") + text("filename"));
    AdaptiveLayoutRoute::instance().push(this, page, true);
    co_return;
}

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

Reports::FileSaver& Reports::fileSaver()
{
    static FileSaver saver
        = [](QByteArray bytes, QString name) { return saveDialogOutcome(std::move(bytes), std::move(name)); };
    return saver;
}

PrintParams::PrintParams(QString title, bool isTransactions, QWidget* parent)
    : QWidget(parent)
    , m_range(new QLineEdit(this))
    , m_confirm(new QPushButton(translate(isTransactions ? QStringLiteral("saveToFile") : QStringLiteral("confirm")), this))
{
    setObjectName(QStringLiteral("printParams"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(16), Scale::px(16), Scale::px(16));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(heading);
    m_range->setObjectName(QStringLiteral("reportDateRange"));
    m_range->setPlaceholderText(translate(QStringLiteral("dateRange")));
    m_range->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    column->addWidget(m_range);
    connect(m_range, &QLineEdit::returnPressed, this, [this] { confirm(false); });
    if (isTransactions) {
        auto* typesTitle = new QLabel(translate(QStringLiteral("invoiceTypes")), this);
        column->addWidget(typesTitle);
        for (const QString& name : report_requests::invoiceTypeNames()) {
            auto* box = new QCheckBox(translate(name), this);
            box->setProperty("invoiceType", name);
            column->addWidget(box);
            m_types.append(box);
        }
        m_email = new QLineEdit(this);
        m_email->setObjectName(QStringLiteral("reportEmail"));
        m_email->setPlaceholderText(translate(QStringLiteral("emailPlaceholder")));
        if (const auto& prefs = DataService::instance().prefs)
            m_email->setText(prefs->get(pref::lastSendEmailAdr));
        column->addWidget(m_email);
        m_emailError = new QLabel(translate(QStringLiteral("errorEmailFormat")), this);
        m_emailError->setObjectName(QStringLiteral("fieldError"));
        m_emailError->hide();
        column->addWidget(m_emailError);
    }
    m_confirm->setObjectName(QStringLiteral("reportParamsConfirm"));
    column->addWidget(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(false); });
    if (isTransactions) {
        m_send = new QPushButton(translate(QStringLiteral("sendToEmail")), this);
        m_send->setObjectName(QStringLiteral("reportParamsSend"));
        column->addWidget(m_send);
        connect(m_send, &QPushButton::clicked, this, [this] { confirm(true); });
    }
    column->addStretch(1);
    QTimer::singleShot(0, m_range, [field = m_range] { field->setFocus(); });
}

void PrintParams::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeEnclosingRoute(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrintParams::confirm(bool send)
{
    if (m_range->text().trimmed().isEmpty())
        return;
    report_requests::Parameters parameters;
    try {
        parameters.fromDate = getFromDate(m_range->text());
        parameters.toDate = getToDate(m_range->text());
    } catch (...) {
        // An unreadable range leaves the form as it is.
        return;
    }
    if (m_email) {
        const QString address = m_email->text().trimmed();
        static const QRegularExpression shape(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
        if (send && !shape.match(address).hasMatch()) {
            m_emailError->show();
            return;
        }
        m_emailError->hide();
        // The field is remembered whichever way the form is confirmed.
        if (const auto& prefs = DataService::instance().prefs)
            prefs->set(pref::lastSendEmailAdr, m_email->text());
        if (send)
            parameters.email = address;
        for (QCheckBox* box : m_types)
            parameters.invoiceTypes[box->property("invoiceType").toString()] = box->isChecked();
    }
    Q_EMIT confirmed(parameters);
}
