/*
 * Collects the date range of a report, plus an address and invoice types for the transactions
 * report, and hands them out as one value through the confirmed signal. The constructor builds
 * either variant; m_email and m_send stay null in the plain one, and the later code tests them to
 * tell the two apart. The buttons, Return in a field and Enter elsewhere all end in confirm, which
 * checks the input before it emits. It neither builds the request nor closes the form.
 */
#include "screens/reports/print_params.h"

#include "keyboard/escape_route.h"
#include "keyboard/focus_return.h"
#include "keyboard/form_return.h"
#include "localization/theme_applier.h"
#include "screens/reports/large_title.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/clock.h"
#include "utils/date_range.h"
#include "utils/icons.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/email_dialog.h"
#include "widgets/primitives/clear_button_name.h"
#include "widgets/viewers/page_closer.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The class declares m_date before m_dateItem and members are initialised in that order, so the
// controller exists when the date item receives it. Swapping the declarations would pass an
// uninitialised pointer.
PrintParams::PrintParams(QString title, bool isTransactions, QWidget* parent)
    : QWidget(parent)
    , m_date(new TextController(Clock::today().toString(QStringLiteral("dd.MM.yyyy")), this))
    , m_dateItem(new DateDropdownItem(m_date, m_date, {}, this))
{
    escape_route::onEscape(this, [this] {
        closeEnclosingRoute(this);
        return true;
    });
    setObjectName(QStringLiteral("printParams"));
    const QColor iconColor = theme_applier::activeTheme().iconColor;
    // Icons on the raised buttons take the buttons' text colour.
    const QColor buttonIcon = theme_applier::activeTheme().raisedButtonText;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(16), Scale::px(16), Scale::px(16));
    column->setSpacing(Scale::px(10));
    column->addWidget(largeTitle(title, this));
    m_dateItem->field()->setObjectName(QStringLiteral("reportDateRange"));
    column->addWidget(m_dateItem);

    if (isTransactions) {
        m_email = new QLineEdit(this);
        m_email->setObjectName(QStringLiteral("reportEmail"));
        m_email->setPlaceholderText(translate(QStringLiteral("emailPlaceholder")));
        m_email->setToolTip(translate(QStringLiteral("emailPlaceholder")));
        m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        m_email->setClearButtonEnabled(true);
        nameClearButton(m_email);
        m_email->addAction(Icons::icon(QStringLiteral("email"), iconColor), QLineEdit::LeadingPosition)
            ->setText(translate(QStringLiteral("email"))); // a screen reader's name for the icon
        // Without preferences the field starts empty.
        if (const auto& prefs = DataService::instance().prefs)
            m_email->setText(prefs->get(pref::lastSendEmailAdr));
        // The hint is gone once an address is filled in: the caption stays, and names the field.
        auto* emailCaption = new QLabel(translate(QStringLiteral("emailPlaceholder")), this);
        emailCaption->setObjectName(QStringLiteral("reportEmailLabel"));
        emailCaption->setBuddy(m_email);
        auto* emailBlock = new QVBoxLayout;
        emailBlock->setSpacing(Scale::px(2));
        emailBlock->addWidget(emailCaption);
        emailBlock->addWidget(m_email);
        column->addLayout(emailBlock);
        m_emailError = new QLabel(translate(QStringLiteral("errorEmailFormat")), this);
        m_emailError->setObjectName(QStringLiteral("errorText"));
        m_emailError->setWordWrap(true);
        m_emailError->hide();
        column->addWidget(m_emailError);
        // The error goes at the first keystroke, not only at the next confirm, so it does not
        // stand beside an address being corrected.
        connect(m_email, &QLineEdit::textEdited, m_emailError, &QLabel::hide);

        auto* typesTitle = new QLabel(translate(QStringLiteral("selectInvoiceType")), this);
        typesTitle->setWordWrap(true);
        column->addWidget(typesTitle);
        for (const QString& name : report_requests::invoiceTypeNames()) {
            auto* box = new QCheckBox(translate(name), this);
            // The caption is translated, so the untranslated name travels as a property. confirm
            // uses it as the key of the type map, and report_requests::build looks the types up by
            // the same names.
            box->setProperty("invoiceType", name);
            box->setChecked(name == QLatin1String("Normal") || name == QLatin1String("Advance"));
            column->addWidget(box);
            m_types.append(box);
        }

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(Scale::px(10));
        m_send = new QPushButton(Icons::icon(QStringLiteral("email"), buttonIcon), translate(QStringLiteral("sendToEmail")), this);
        m_send->setObjectName(QStringLiteral("reportParamsSend"));
        connect(m_send, &QPushButton::clicked, this, [this] { confirm(true); });
        buttons->addWidget(m_send, 1);
        m_confirm = new QPushButton(Icons::icon(QStringLiteral("save"), buttonIcon), translate(QStringLiteral("saveToFile")), this);
        buttons->addWidget(m_confirm, 1);
        column->addLayout(buttons);
    } else {
        m_confirm = new QPushButton(Icons::icon(QStringLiteral("check"), buttonIcon), translate(QStringLiteral("confirm")), this);
        column->addWidget(m_confirm);
    }
    // Both branches have set m_confirm by now, so its name and connection are shared. On the
    // transactions form this is the save button, hence confirm(false).
    m_confirm->setObjectName(QStringLiteral("reportParamsConfirm"));
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(false); });
    column->addStretch(1);
    // The date field is filled from its menu; the keyboard starts where there is something to type.
    QWidget* first = m_email ? static_cast<QWidget*>(m_email) : static_cast<QWidget*>(m_dateItem->menuButton());
    focus_return::focusWhenShown(first);
    // Return in the fields (the e-mail address, the range) confirms as Enter elsewhere in the form
    // does, once: the e-mail form sends.
    FormReturn::install(this, [this] { confirm(m_send != nullptr); });
}

QLineEdit* PrintParams::rangeField() const
{
    return m_dateItem->field();
}

// Receives the keys that the focused child leaves unhandled. On the transactions form, Enter on a
// check box gives confirm(true) and on the save button confirm(false); on the plain form m_send is
// null, so it is confirm(false) wherever the focus is.
void PrintParams::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms: on the transactions form by sending, unless the save button has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held key confirms once.
        if (!event->isAutoRepeat())
            confirm(m_send && focusWidget() != m_confirm);
        // Also reached for the repeats of a held key, which are swallowed here and not passed on
        // to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

// The checks come before the effects: a bad range or, when sending, a bad address returns before
// the address is remembered and before anything is emitted.
void PrintParams::confirm(bool send)
{
    const QString range = rangeField()->text().trimmed();
    if (range.isEmpty())
        return;
    report_requests::Parameters parameters;
    // Both ends are read into a local value, so a throw from the second leaves nothing half done.
    try {
        parameters.fromDate = getFromDate(range);
        parameters.toDate = getToDate(range);
    } catch (...) {
        // An unreadable range leaves the form as it is.
        return;
    }
    if (m_email) {
        const QString address = m_email->text().trimmed();
        // validateEmail answers with the text of the problem, or none for a good address. Saving
        // skips the check: "abc" in the field stops a send with the error shown, but not a save.
        if (const std::optional<QString> problem = send ? validateEmail(address) : std::nullopt) {
            m_emailError->setText(*problem);
            m_emailError->show();
            m_email->setFocus();
            return;
        }
        // An error may still stand from a refused send when the user then saves without editing
        // the field, as only an edit hides it otherwise.
        m_emailError->hide();
        // The field is remembered whichever way the form is confirmed.
        if (const auto& prefs = DataService::instance().prefs)
            prefs->set(pref::lastSendEmailAdr, m_email->text());
        // The trimmed address is sent, while the text remembered above is the field as typed. When
        // saving, the address stays none and build writes it as null.
        if (send)
            parameters.email = address;
        // Unticked boxes are recorded too, as false; build picks out the ticked ones.
        for (QCheckBox* box : m_types)
            parameters.invoiceTypes[box->property("invoiceType").toString()] = box->isChecked();
    }
    Q_EMIT confirmed(parameters);
}
