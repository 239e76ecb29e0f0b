/*
 * Edits one cashier record and stores it through the middleware. Text controllers behind the three
 * fields hold what is typed; the name goes into the form's record at once, while a PIN first
 * reaches a copy during a save that passes its checks. Saving and deleting are coroutines that
 * mark the form busy, wait for PosMwUtils and test a QPointer to the form before touching it
 * again. Success emits saved() and closes the surrounding settings page. The logged-in cashier in
 * DataService is a separate copy, kept in step when the form edits that person's own record.
 */
#include "screens/settings/cashier_form.h"

#include "keyboard/form_return.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_tree.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/env.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/refused_save.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kNameLength = 25;
constexpr int kDefaultPinLength = 4;
constexpr auto kDefaultNewPin = "9362";

void errorToast(QWidget* context, const char* key)
{
    showToast(translate(QString::fromLatin1(key)), ToastOptions().inContext(context).withType(ToastType::error));
}

// The pattern also accepts an empty field, which save() reads as keeping the PIN. The maximum
// length only stops longer input, so save() still tests for a PIN that is too short.
void digitsOnly(QLineEdit* edit, int length)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(length);
    edit->setEchoMode(QLineEdit::Password);
    edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
}

} // namespace

int CashiersForm::pinLength()
{
    // Only a positive JSON integer counts: 6 gives 6, while 0, -2, a missing value or the string
    // "6" gives 4.
    const Json value = settings_save::setting("pinLength");
    return value.is_number_integer() && value.get<int>() > 0 ? value.get<int>() : kDefaultPinLength;
}

QString CashiersForm::newCashierPin()
{
    const QString value = Env::value(QStringLiteral("NEW_CASHIER_PIN"), QString::fromLatin1(kDefaultNewPin));
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // Tested against four digits whatever pinLength() says: "0815" is used, while "12345" and
    // "12a4" fall back.
    return fourDigits.match(value).hasMatch() ? value : QString::fromLatin1(kDefaultNewPin);
}

// m_record is declared before the controllers and so is filled first; m_name can read the name
// from it after `cashier` has been moved away. The PIN fields start empty, so a stored PIN is not
// shown.
CashiersForm::CashiersForm(const QString& /*title*/, Cashier cashier, bool ownRecord, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(cashier))
    , m_ownRecord(ownRecord)
    , m_name(new TextController(m_record.name.value_or(QString()), this))
    , m_pin(new TextController(QString(), this))
    , m_confirm(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("cashiersForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(8));
    // The heading line stays empty: the opener's title is not shown.
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);

    const QString cashierText = translate(QStringLiteral("cashier"));
    auto* name = new SettingsField(m_name, cashierText, QStringLiteral("person"), SettingsField::KeyboardType::text);
    m_nameEdit = name->lineEdit();
    m_nameEdit->setObjectName(QStringLiteral("cashierName"));
    m_nameEdit->setMaxLength(kNameLength);
    column->addWidget(name);
    connect(m_name, &TextController::textChanged, this, [this] {
        m_record.name = m_name->text();
        // The logged-in cashier's name follows the typing, as the record held in memory does.
        DataService& state = DataService::instance();
        // The ids must match too, so that typing in someone else's record does not rename the
        // logged-in cashier.
        if (m_ownRecord && state.cashier && state.cashier->id == m_record.id)
            state.cashier->name = m_record.name;
    });

    const int length = pinLength();
    auto* pin = new SettingsField(m_pin, translate(QStringLiteral("pin")), QStringLiteral("pin"),
        SettingsField::KeyboardType::number, {}, true);
    m_pinEdit = pin->lineEdit();
    m_pinEdit->setObjectName(QStringLiteral("cashierPin"));
    digitsOnly(m_pinEdit, length);
    column->addWidget(pin);

    auto* confirmField = new SettingsField(m_confirm, translate(QStringLiteral("confirmPin")), QStringLiteral("pin"),
        SettingsField::KeyboardType::number, {}, true);
    m_confirmEdit = confirmField->lineEdit();
    m_confirmEdit->setObjectName(QStringLiteral("cashierConfirmPin"));
    digitsOnly(m_confirmEdit, length);
    column->addWidget(confirmField);

    // The pair of the form's buttons, side by side at full height.
    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, Scale::px(8), 0, 0);
    buttonRow->setSpacing(Scale::px(12));
    m_confirmButton = new QPushButton(Icons::icon(QStringLiteral("check"), Qt::white, 18), translate(QStringLiteral("confirm")), buttons);
    m_deleteButton = new QPushButton(Icons::icon(QStringLiteral("delete"), Qt::white, 18), translate(QStringLiteral("delete")), buttons);
    for (QPushButton* button : { m_confirmButton, m_deleteButton }) {
        button->setMinimumHeight(Scale::px(40));
        buttonRow->addWidget(button, 1);
    }
    connect(m_confirmButton, &QPushButton::clicked, this, &CashiersForm::confirm);
    connect(m_deleteButton, &QPushButton::clicked, this, &CashiersForm::askDelete);
    m_confirmButton->setObjectName(QStringLiteral("cashierConfirm"));
    m_deleteButton->setObjectName(QStringLiteral("cashierDelete"));
    // Deleting cashiers is for administrators only.
    m_deleteButton->setVisible(settings_access::isAdmin());
    column->addWidget(buttons);
    column->addStretch(1);

    // This calls confirm() directly and not through the button, so it is the busy flag that keeps
    // a second save from starting.
    FormReturn::install(this, [this] { confirm(); });
    setTabOrder(m_nameEdit, m_pinEdit);
    setTabOrder(m_pinEdit, m_confirmEdit);
    setTabOrder(m_confirmEdit, m_confirmButton);
    setTabOrder(m_confirmButton, m_deleteButton);
    setFocusProxy(m_nameEdit);
}

void CashiersForm::confirm()
{
    if (m_busy)
        return;
    startDetached(save(), QStringLiteral("save a cashier"));
}

void CashiersForm::askDelete()
{
    // Checked again although the button is hidden, as this method is public and can be called
    // without it.
    if (m_busy || !settings_access::isAdmin())
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<CashiersForm> self(this);
    YesNoOptions options;
    options.onConfirm = [self] {
        if (self)
            startDetached(self->remove(), QStringLiteral("delete a cashier"));
    };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setProperty("settingsDialog", QStringLiteral("cashierDelete"));
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
}

QCoro::Task<void> CashiersForm::save()
{
    QPointer<CashiersForm> self(this);
    // The change-PIN form saves nothing for nobody.
    if (m_ownRecord && !DataService::instance().cashier) {
        errorToast(this, "genericError");
        co_return;
    }
    const QString typed = m_pin->text();
    // With a length of 4, "123" marks the PIN field, and "1234" confirmed as "1243" marks the
    // confirmation; both show the same toast. An empty PIN skips the test and leaves the record's
    // PIN as it is.
    if (!typed.isEmpty() && (typed.size() != pinLength() || typed != m_confirm->text())) {
        refused_save::pointAt(typed.size() != pinLength() ? m_pinEdit : m_confirmEdit);
        errorToast(this, "wrongPIN");
        co_return;
    }
    // The new PIN goes into a copy, so a refused save leaves m_record with the old one.
    Cashier record = m_record;
    if (!typed.isEmpty())
        record.pin = typed;
    setBusy(true);
    // A PIN another cashier holds would make PIN-only login ambiguous.
    if (!typed.isEmpty() || !record.id) {
        // A new record is checked even without a typed PIN, because it may arrive with one already
        // set.
        const QList<Cashier> others = co_await PosMwUtils::getUsers();
        if (!self)
            co_return;
        for (const Cashier& other : others) {
            // The cashier's own entry is skipped: id 7 may keep 1234, but the same PIN held by id
            // 9 is refused. Entries without a PIN never clash.
            if (other.pin && record.pin && *other.pin == *record.pin && (!record.id || other.id != record.id)) {
                setBusy(false);
                refused_save::pointAt(m_pinEdit);
                errorToast(this, "pinTaken");
                co_return;
            }
        }
    }
    std::optional<Cashier> stored;
    if (!record.id) {
        // A new cashier without rights gets the default table; rights already present are kept.
        if (record.accessRights.is_null())
            record.accessRights = Cashier::getDefaultAccessRights();
        stored = co_await PosMwUtils::addUser(record);
    } else {
        // Only the name and the PIN are listed here; the rights editor sends the access rights
        // itself.
        QStringList properties;
        properties << QString::fromLatin1("name") << QString::fromLatin1("pin");
        stored = co_await PosMwUtils::updateUser(record, std::move(properties));
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!stored) {
        errorToast(this, "genericError");
        co_return;
    }
    // Only now does the form's record take the PIN. A new record also takes the id the middleware
    // gave it, which makes a later save an update.
    m_record = record;
    if (!m_record.id)
        m_record.id = stored->id;
    DataService& state = DataService::instance();
    if (m_ownRecord && state.cashier && state.cashier->id == m_record.id) {
        state.cashier->name = m_record.name;
        state.cashier->pin = m_record.pin;
    }
    Q_EMIT saved();
    close();
}

QCoro::Task<void> CashiersForm::remove()
{
    QPointer<CashiersForm> self(this);
    // Without an id there is no stored record to delete, so the form just closes and saved() is
    // not emitted.
    if (!m_record.id) {
        close();
        co_return;
    }
    // An administrator's record is refused here, after the question; a missing isAdmin counts as
    // not being one.
    if (m_record.isAdmin.value_or(false)) {
        errorToast(this, "cashierDeleteCheck");
        co_return;
    }
    setBusy(true);
    const bool deleted = co_await PosMwUtils::deleteUser(*m_record.id);
    if (!self)
        co_return;
    setBusy(false);
    if (!deleted) {
        errorToast(this, "genericError");
        co_return;
    }
    Q_EMIT saved();
    close();
}

void CashiersForm::close()
{
    SettingsPage::closeContaining(this);
}

// The flag stops confirm() and askDelete() even when they are not called by the buttons. A path
// that keeps the form open after a wait must clear it, or the form stays locked.
void CashiersForm::setBusy(bool busy)
{
    m_busy = busy;
    m_confirmButton->setEnabled(!busy);
    m_deleteButton->setEnabled(!busy);
}
