/*
 * Edits the payee of the payment QR code in three inputs below a switch. getData() fills the form
 * from the preferences, setEnabledState() makes the inputs follow the switch, and setData()
 * checks, stores and closes. The switch writes its own preference as soon as it is toggled, while
 * the payee waits for setData(). The account is shown with hyphens by a mask and completed when
 * its field loses focus; setData() completes it again, because Enter can submit while the field
 * still has focus.
 */
#include "screens/settings/ips_qr_settings.h"

#include "localization/theme_applier.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/icons.h"
#include "utils/input_formatter.h"
#include "utils/ips_qr_rules.h"
#include "utils/refused_save.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/toggle_switch.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAccountDigits = 18;

// The mask "###-#############-##": digits only, at most 18, each hyphen put in once the digits
// reach it.
InputFormatter accountMask()
{
    return [](const TextEditValue&, const TextEditValue& newValue) {
        QString digits;
        for (const QChar c : newValue.text) {
            // The comparison admits ASCII digits only, where QChar::isDigit() would also accept
            // those of other scripts. Digits past the 18th are ignored.
            if (c >= u'0' && c <= u'9' && digits.size() < kAccountDigits)
                digits.append(c);
        }
        QString masked = digits.left(3);
        if (digits.size() > 3)
            masked += QLatin1Char('-') + digits.mid(3, 13);
        if (digits.size() > 16)
            masked += QLatin1Char('-') + digits.mid(16);
        // Text that already fits the mask is passed on as it came, which keeps the cursor where
        // the user is editing; only a corrected text moves it to the end.
        if (masked == newValue.text)
            return newValue;
        return TextEditValue::withCursorAtEnd(masked);
    };
}

QIcon switchIcon(bool on)
{
    return Icons::icon(on ? QStringLiteral("qr_code") : QStringLiteral("qr_code_outlined"),
                       theme_applier::activeTheme().iconColor);
}

} // namespace

IpsQRSettings::IpsQRSettings(QWidget* parent)
    : QWidget(parent)
    , m_account(new TextController(QString(), this))
    , m_name(new TextController(QString(), this))
    , m_code(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("ipsQRSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));

    // The switch row: icon, title, switch.
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(Scale::px(12));
    m_switchIcon = new QLabel(this);
    auto* title = new QLabel(translate(QStringLiteral("enableIpsQr")), this);
    title->setObjectName(QStringLiteral("enableIpsQrTitle"));
    title->setWordWrap(true);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("enableIpsQr"));
    title->setBuddy(m_switch);
    switchRow->addWidget(m_switchIcon);
    switchRow->addWidget(title, 1);
    switchRow->addWidget(m_switch);
    column->addLayout(switchRow);

    // Builds one input and adds it to the column. `label` serves as translation key and as object
    // name, while `hint` is shown as given, so a caller translates it first if needed. Enter in
    // any of the inputs acts as OK.
    auto field = [this, column](TextController* controller, const QString& label, const QString& hint, const QString& icon,
                                QList<InputFormatter> formatters, bool numeric) {
        MainInputOptions options;
        options.controller = controller;
        options.labelText = translate(label);
        options.hintText = hint;
        options.icon = icon;
        options.numeric = numeric;
        options.inputFormatters = std::move(formatters);
        options.onSubmitted = [this] { setData(); };
        auto* input = new MainInput(options, this);
        input->setObjectName(label);
        input->setMinimumWidth(Scale::px(200));
        input->setMaximumWidth(QWIDGETSIZE_MAX);
        input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(input);
        return input;
    };
    m_accountInput = field(m_account, QStringLiteral("accountNumber"), QStringLiteral("xxx-xxxxxxxxxxxxx-xx"),
                           QStringLiteral("account_balance"), { accountMask() }, true);
    // Lets eventFilter() see the focus leave the account's inner line edit, which this form does
    // not subclass.
    m_accountInput->lineEdit()->installEventFilter(this);
    m_nameInput = field(m_name, QStringLiteral("businessName"), translate(QStringLiteral("recipientName")),
                        QStringLiteral("business"), {}, false);
    m_nameInput->lineEdit()->setMaxLength(70);
    m_codeInput = field(m_code, QStringLiteral("paymentCode"), QStringLiteral("xxx"), QStringLiteral("payment"),
                        { digitsOnlyFormatter() }, true);
    m_codeInput->lineEdit()->setMaxLength(3);

    m_actions = new ActionButtons([this] { setData(); }, std::nullopt, [this] { close(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);

    setTabOrder(m_switch, m_accountInput->lineEdit());
    setTabOrder(m_accountInput->lineEdit(), m_nameInput->lineEdit());
    setTabOrder(m_nameInput->lineEdit(), m_codeInput->lineEdit());
    setTabOrder(m_codeInput->lineEdit(), m_actions->okButton());
    setTabOrder(m_actions->okButton(), m_actions->cancelButton());
    // Giving focus to the form puts it on the switch, the first stop of the tab order above.
    setFocusProxy(m_switch);

    // Loaded before the switch is connected, so showing the stored state cannot write the
    // preference back.
    getData();
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        // Stored at once, also when the form is then cancelled.
        if (DataService::instance().prefs)
            DataService::instance().prefs->set(pref::ipsQrEnabled, on);
        setEnabledState(on);
        settings_save::changed();
    });
}

// Without preferences the form starts switched off and reads the payee from an empty JSON object.
void IpsQRSettings::getData()
{
    const DataService& data = DataService::instance();
    const bool on = data.prefs && data.prefs->isOn(pref::ipsQrEnabled);
    m_switch->showState(on);
    const ips_qr_rules::Payee payee
        = ips_qr_rules::readPayee(data.prefs ? data.prefs->get(pref::ipsQrSettings) : QStringLiteral("{}"));
    // Only a complete number of 18 digits is shown; with anything else stored the field stays
    // empty.
    if (payee.accountNumber.size() == kAccountDigits)
        m_account->setText(ips_qr_rules::formatAccountNumber(payee.accountNumber));
    m_name->setText(payee.businessName);
    m_code->setText(payee.paymentCode);
    setEnabledState(on);
}

// Also keeps `on` in m_on, which onFocusChangeAccountNumber() consults so that it leaves a
// read-only account alone.
void IpsQRSettings::setEnabledState(bool on)
{
    m_on = on;
    m_switchIcon->setPixmap(switchIcon(on).pixmap(Scale::size(24, 24)));
    // Read-only while off: the values stay visible, nothing can be typed or cleared.
    for (MainInput* input : { m_accountInput, m_nameInput, m_codeInput }) {
        input->lineEdit()->setReadOnly(!on);
        input->clearAction()->setEnabled(on);
    }
}

// Only observes: the event goes on to the base class, so the line edit still handles its own loss
// of focus.
bool IpsQRSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_accountInput->lineEdit() && event->type() == QEvent::FocusOut)
        onFocusChangeAccountNumber();
    return QWidget::eventFilter(watched, event);
}

void IpsQRSettings::onFocusChangeAccountNumber()
{
    if (!m_on || m_accountInput->lineEdit()->hasFocus())
        return;
    // An empty field stays empty instead of being filled up to a number, and more than 18 digits
    // are left as they are.
    const qsizetype digits = ips_qr_rules::accountDigits(m_account->text()).size();
    if (digits >= 1 && digits <= kAccountDigits)
        m_account->setText(ips_qr_rules::formatAccountNumber(ips_qr_rules::expandAccountNumber(m_account->text())));
}

void IpsQRSettings::setData()
{
    DataService& data = DataService::instance();
    if (!data.prefs)
        return;
    // The checks apply only while the switch is on. With it off, the account is stored as an empty
    // text, while the name and code are stored trimmed but unchecked.
    const bool on = m_switch->isChecked();
    if (on) {
        if (const std::optional<QString> error = ips_qr_rules::payeeError(m_account->text(), m_name->text(), m_code->text())) {
            // A refused OK leaves the form open with the preferences unwritten: the input at fault
            // is pointed out, and the toast gives the reason.
            refused_save::pointAt(payeeInputOf(*error)->lineEdit());
            showToast(translate(*error), ToastOptions().inContext(this).withType(ToastType::error));
            return;
        }
    }
    data.prefs->set(pref::ipsQrEnabled, on);
    // Expanded here as well as on loss of focus, so that a short number submitted with Enter is
    // stored in full.
    const ips_qr_rules::Payee payee { on ? ips_qr_rules::expandAccountNumber(m_account->text()) : QString(),
                                      m_name->text().trimmed(), m_code->text().trimmed() };
    data.prefs->set(pref::ipsQrSettings, ips_qr_rules::payeeJson(payee));
    settings_save::changed();
    close();
}

// Keys in neither list lead to the account input, so a new check on the name or the code needs its
// key added to the matching list.
MainInput* IpsQRSettings::payeeInputOf(const QString& errorKey) const
{
    static const QStringList nameKeys { QStringLiteral("businessNameRequired"), QStringLiteral("invalidBusinessName") };
    static const QStringList codeKeys { QStringLiteral("paymentCodeRequired"), QStringLiteral("paymentCodeInvalidLength") };
    if (nameKeys.contains(errorKey))
        return m_nameInput;
    if (codeKeys.contains(errorKey))
        return m_codeInput;
    return m_accountInput;
}

// Serves both Cancel and a successful OK. It undoes nothing, so a switch toggled before Cancel
// stays stored.
void IpsQRSettings::close()
{
    SettingsPage::closeContaining(this);
}
