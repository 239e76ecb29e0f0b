#include "screens/reports/print_params.h"

#include "services/data_service.h"
#include "services/translator.h"
#include "utils/date_range.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/viewers/page_closer.h"

#include <QCheckBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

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
