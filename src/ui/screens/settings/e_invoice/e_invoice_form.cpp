/*
 * Builds a form of four text fields whose values live in two places: the API key goes through
 * settings_read and settings_save, while the days, prefix and suffix sit in the local preferences
 * of DataService. The constructor starts initData, which fills the fields and remembers the key it
 * read in m_loadedKey. save() runs setData, which checks the days, posts the key if it differs
 * from m_loadedKey, then writes the preferences and closes the page. Both are coroutines that may
 * resume after the widget is gone, so they test a QPointer before touching it again.
 */
#include "screens/settings/e_invoice/e_invoice_form.h"

#include "keyboard/form_return.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_read.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/preference_keys.h"
#include "utils/refused_save.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

EInvoiceForm::EInvoiceForm(QWidget* parent)
    : QWidget(parent)
    , m_key(new TextController(QString(), this))
    , m_days(new TextController(QString(), this))
    , m_prefix(new TextController(QString(), this))
    , m_suffix(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("eInvoiceForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(10));

    auto* key = new SettingsField(m_key, translate(QStringLiteral("eInvoiceApiKey")), QStringLiteral("lock"),
        SettingsField::KeyboardType::text, {}, true);
    m_keyEdit = key->lineEdit();
    m_keyEdit->setObjectName(QStringLiteral("eInvoiceKey"));
    // The hints ask an on-screen keyboard to hide the text, keep it out of its dictionaries and
    // offer no word predictions.
    m_keyEdit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    column->addWidget(key);

    m_daysField = new SettingsField(m_days, translate(QStringLiteral("eInvoiceValuta")), QStringLiteral("calendar_today"),
        SettingsField::KeyboardType::number, [](const QString& text) -> std::optional<QString> {
            // The validator answers with an error text, so nullopt means the days are accepted. It
            // shares daysFrom with setData, which keeps the check and the stored value in
            // agreement.
            if (daysFrom(text))
                return std::nullopt;
            return translate(QStringLiteral("eInvoiceValDaysError"));
        });
    m_daysEdit = m_daysField->lineEdit();
    m_daysEdit->setObjectName(QStringLiteral("eInvoiceDays"));
    column->addWidget(m_daysField);

    auto* prefix = new SettingsField(m_prefix, translate(QStringLiteral("eInvoicePrefix")), QStringLiteral("space_bar"),
        SettingsField::KeyboardType::text);
    m_prefixEdit = prefix->lineEdit();
    m_prefixEdit->setObjectName(QStringLiteral("eInvoicePrefix"));
    column->addWidget(prefix);

    auto* suffix = new SettingsField(m_suffix, translate(QStringLiteral("eInvoiceSuffix")), QStringLiteral("space_bar"),
        SettingsField::KeyboardType::text);
    m_suffixEdit = suffix->lineEdit();
    m_suffixEdit->setObjectName(QStringLiteral("eInvoiceSuffix"));
    column->addWidget(suffix);

    m_buttons = new ActionButtons([this] { save(); }, std::nullopt, [this] { cleanForm(); });
    m_buttons->setParent(this);
    column->addWidget(m_buttons);
    column->addStretch(1);

    FormReturn::install(this, [this] { save(); });
    // Each call continues from the widget the previous one ended on, so the order of these calls
    // matters. The fields and buttons are already in the layout, and so in the same window, which
    // setTabOrder needs.
    setTabOrder(m_keyEdit, m_daysEdit);
    setTabOrder(m_daysEdit, m_prefixEdit);
    setTabOrder(m_prefixEdit, m_suffixEdit);
    setTabOrder(m_suffixEdit, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
    setFocusProxy(m_keyEdit);

    startDetached(initData(), QStringLiteral("read the e-invoice settings"));
}

std::optional<int> EInvoiceForm::daysFrom(const QString& text)
{
    // The pattern turns away signs, which toInt alone would accept: " 15 " gives 15, while "-3",
    // "+3", "1.5" and an empty text give none.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int days = trimmed.toInt(&ok);
    // A text of digits can still be too large for an int: "99999999999" matches the pattern, but
    // toInt clears ok and the result is none.
    return ok ? std::optional<int>(days) : std::nullopt;
}

QCoro::Task<void> EInvoiceForm::initData()
{
    // The form can be closed while the read is waiting, and this pointer then turns null.
    QPointer<EInvoiceForm> self(this);
    const OrError<Json> answer = co_await settings_read::load();
    if (!self)
        co_return;
    if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
        showToast(settings_read::failureText(*error), ToastOptions().inContext(this).withType(ToastType::error));
        // After a failed read the key field is left empty and equal to m_loadedKey, so a save that
        // leaves it empty posts no key. The local preferences below are still shown.
        m_loadedKey.clear();
    } else {
        m_loadedKey = settings_read::text(std::get<Json>(answer), "eFakturaApiKey");
    }
    m_key->setText(m_loadedKey);
    const auto& prefs = DataService::instance().prefs;
    // Days that were never stored, or a missing preference store, show as 0, which daysFrom
    // accepts.
    const std::optional<int> days = prefs ? prefs->get(pref::eInvoiceValDaysNr) : std::nullopt;
    m_days->setText(QString::number(days.value_or(0)));
    m_prefix->setText(prefs ? prefs->get(pref::eInvoiceNrPrefix) : QString());
    m_suffix->setText(prefs ? prefs->get(pref::eInvoiceNrSuffix) : QString());
    m_daysField->validate();
    Q_EMIT loaded();
}

void EInvoiceForm::cleanForm()
{
    // Nothing is blanked here: the stored values are read again and replace unsaved edits once the
    // answer arrives.
    startDetached(initData(), QStringLiteral("read the e-invoice settings"));
}

void EInvoiceForm::save()
{
    startDetached(setData(), QStringLiteral("save the e-invoice settings"));
}

QCoro::Task<void> EInvoiceForm::setData()
{
    QPointer<EInvoiceForm> self(this);
    // The days are checked first: a bad value sends nothing and stores nothing.
    if (!m_daysField->validate()) {
        refused_save::pointAt(m_daysEdit);
        // The signal marks the end of an attempt, not its success; a refusal emits it too.
        Q_EMIT saveFinished();
        co_return;
    }
    // The dereference relies on validate() having just passed, since its validator is daysFrom.
    const int days = *daysFrom(m_days->text());
    // The texts are copied before the first wait, so the rest of the save can finish without the
    // fields.
    const QString prefix = m_prefix->text().trimmed();
    const QString suffix = m_suffix->text().trimmed();
    const QString key = m_key->text().trimmed();
    // The comparison uses the trimmed text: with "abc" loaded, " abc " counts as unchanged and no
    // request is sent.
    if (key != m_loadedKey) {
        Json change = Json::object();
        change["eFakturaApiKey"] = key.toStdString();
        const OrError<bool> answer = co_await settings_save::post(change);
        if (isError(answer)) {
            if (self) {
                refused_save::pointAt(m_keyEdit);
                showToast(translate(QStringLiteral("apiKeyError")),
                    ToastOptions().inContext(this).withType(ToastType::error));
                Q_EMIT saveFinished();
            }
            // Leaving here keeps the preferences untouched when the key is refused, even if the
            // form has been closed.
            co_return;
        }
        // The local settings map takes the same change once it was accepted. Updating m_loadedKey
        // then stops a second save from posting the same key.
        settings_save::mergeIntoDeviceSettings(change);
        if (self)
            m_loadedKey = key;
    }
    // This runs even when the form has gone, because the key may already be accepted and the other
    // values belong with it.
    if (auto& prefs = DataService::instance().prefs) {
        prefs->set(pref::eInvoiceValDaysNr, days);
        prefs->set(pref::eInvoiceNrPrefix, prefix);
        prefs->set(pref::eInvoiceNrSuffix, suffix);
    }
    settings_save::changed();
    if (!self)
        co_return;
    // The signal goes out before the page that holds this form is closed.
    Q_EMIT saveFinished();
    SettingsPage::closeContaining(this);
}
