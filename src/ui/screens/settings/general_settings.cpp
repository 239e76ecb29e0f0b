/*
 * Fills the general section with rows, each described by small callbacks that read the current
 * value, write a new one and decide whether the row shows. Local choices go to the preferences and
 * then announce the change through settings_save::changed(); middleware choices are read from the
 * settings map and sent as a small JSON object by a detached task. A few values also have a live
 * copy in DataService, which must be written along with the preference. Callbacks outlive the call
 * that adds the rows, so they capture values, or guarded pointers where they need the list itself.
 */
#include "screens/settings/general_settings.h"

#include "screens/settings/invoice_types_form.h"
#include "screens/settings/language_row.h"
#include "screens/settings/payment_types_form.h"
#include "screens/settings/settings_autologin.h"
#include "screens/settings/settings_home_tabs.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_save.h"
#include "widgets/settings_tap_row.h"
#include "screens/settings/settings_tree.h"
#include "screens/settings/transaction_agreement.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Used while the settings hold no whole number for the PIN length; it is also the shortest length
// the chooser offers.
constexpr int kGeneralDefaultPinLength = 4;

QString key(const PrefSwitch& name)
{
    return QString::fromLatin1(name.name);
}

// May be null, so callers test the result before using it.
Preferences* prefs()
{
    return DataService::instance().prefs.get();
}

// A setting that is absent or not a boolean reads as off, so the row can be drawn before the
// settings hold a value.
bool middlewareSwitch(std::string_view name)
{
    const Json value = settings_save::setting(name);
    return value.is_boolean() && value.get<bool>();
}

void sendDetached(QWidget* from, Json changes, QString messageKey)
{
    QPointer<QWidget> context(from);
    // The lambda is a coroutine and its temporary object is gone once this statement ends, so
    // captures would dangle after the first suspension. Everything it needs is passed as
    // parameters, which are moved into the coroutine's own frame.
    startDetached(
        [](QPointer<QWidget> context, Json changes, QString messageKey) -> QCoro::Task<void> {
            co_await settings_save::sendSettings(context, std::move(changes), std::move(messageKey));
        }(std::move(context), std::move(changes), std::move(messageKey)),
        QStringLiteral("a general setting"));
}

// The type is checked first, so a value stored as text or a fraction falls back to the default
// instead of being converted.
int pinLength()
{
    const Json value = settings_save::setting("pinLength");
    return value.is_number_integer() ? value.get<int>() : kGeneralDefaultPinLength;
}

// A local switch whose write is the common one, then a redraw.
void addLocalSwitch(SettingsRows& rows, const PrefSwitch& name, std::function<bool()> visible = {},
    std::function<void(bool)> after = {})
{
    SettingsRows::SwitchSpec spec;
    spec.titleKey = key(name);
    spec.read = [name] { return settings_save::switchOn(key(name)); };
    // The order is fixed: the preference is stored first, then the row's own follow-up runs, and
    // only then is the change announced, so both are in place by that time.
    spec.write = [name, after = std::move(after)](bool on) {
        settings_save::writeSwitch(key(name), on);
        if (after)
            after(on);
        settings_save::changed();
    };
    spec.visible = std::move(visible);
    rows.addSwitch(std::move(spec));
}

void addMiddlewareSwitch(
    SettingsRows& rows, const QString& titleKey, const char* name, const QString& messageKey)
{
    QPointer<SettingsRows> context(&rows);
    SettingsRows::SwitchSpec spec;
    spec.titleKey = titleKey;
    // The setting's name is kept as a bare pointer and used long after this call, so callers must
    // pass a string that lives as long as the rows, such as a literal.
    spec.read = [name] { return middlewareSwitch(name); };
    // Nothing is stored locally here. Turning on the refund copy, for example, sends
    // {"issueCopyOnRefund": true}, and the message key goes along with it.
    spec.write = [context, name, messageKey](bool on) {
        Json changes = Json::object();
        changes[name] = on;
        sendDetached(context, std::move(changes), messageKey);
    };
    rows.addSwitch(std::move(spec));
}

void openForm(QPointer<SettingsRows> context, const QString& titleKey, QWidget* form)
{
    // The caller has already created the form without a parent; if the list is gone, no page will
    // take it over and it must be freed here.
    if (!context) {
        delete form;
        return;
    }
    startDetached(myModal(context.data(), new SettingsPage(titleKey, form)), titleKey);
}

// Changes the PIN length only after a confirmation. Choosing the length already in force ends at
// once without a question, and if no navigator is found nothing is asked or sent.
void askPinLength(QPointer<SettingsRows> context, int length)
{
    if (length == pinLength())
        return;
    Navigator* navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        return;
    // The question shows a sample of the new length: for 6 the text contains "111111".
    YesNoOptions options;
    options.text = translate(QStringLiteral("pinLengthChangeMessage"),
        { { QStringLiteral("p"), GeneralSettings::samplePin(length) } });
    // The request leaves only from this callback, so dismissing the dialog keeps the old length.
    // The list may be gone by then, hence the guarded pointer.
    options.onConfirm = [context, length] {
        sendDetached(context, Json { { "pinLength", length } }, QStringLiteral("setPinError"));
    };
    auto* dialog = new YesNoDialog(std::move(options));
    // Named by a property: the object name "dialogCard" gives the card its look.
    dialog->setProperty("settingsDialog", QStringLiteral("pinLengthConfirm"));
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
}

// Choosing a receipt layout also chooses its image format: a PDF for the A4 invoice, else PNG.
void addLayoutChoice(
    SettingsRows& rows, const QString& titleKey, const char* layoutKey, const char* formatKey)
{
    SettingsRows::ChoiceSpec spec;
    spec.titleKey = titleKey;
    // The value is stored as it stands and its title key is built from it, as in
    // "selectReceiptLayoutEmail_Slip". The e-mail and the preview chooser share these titles.
    for (const char* value : { "Slip", "Invoice" })
        spec.options.append({ QString::fromLatin1(value),
            QStringLiteral("selectReceiptLayoutEmail_") + QLatin1String(value) });
    // An absent preference, or no store at all, shows as "Slip"; reading does not write that
    // default back.
    spec.read = [layoutKey]() -> QVariant {
        const Preferences* store = prefs();
        return store ? store->getString(QString::fromLatin1(layoutKey)).value_or(QStringLiteral("Slip"))
                     : QStringLiteral("Slip");
    };
    // Layout and format are written together so that they cannot drift apart: "Invoice" stores
    // "Pdf" beside it, "Slip" stores "Png". The change is announced once, after both.
    spec.write = [layoutKey, formatKey](const QVariant& value) {
        Preferences* store = prefs();
        if (!store)
            return;
        const QString layout = value.toString();
        store->setString(QString::fromLatin1(layoutKey), layout);
        store->setString(QString::fromLatin1(formatKey),
            layout == QLatin1String("Invoice") ? QStringLiteral("Pdf") : QStringLiteral("Png"));
        settings_save::changed();
    };
    rows.addChoice(std::move(spec));
}

// The home screen row: its title, the start-tab chooser beneath, and on the wide layout the theme.
void addHomeRow(SettingsRows& rows)
{
    // Built by hand because it holds two choosers in one row, which neither the switch nor the
    // choice description covers.
    auto* row = new QWidget(&rows);
    row->setObjectName(QStringLiteral("settingsRow_pocetnaSetup"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(Scale::px(16), Scale::px(6), Scale::px(12), Scale::px(6));
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(row);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* tabs = new SettingsHomeTabs(row);
    texts->addWidget(tabs);
    line->addLayout(texts, 1);
    auto* theme = new QComboBox(row);
    theme->setObjectName(QStringLiteral("settingsChoice_homeTheme"));
    title->setBuddy(theme); // the pick list is named after the row's title
    for (const char* value : { "expandableOnLarge", "standard" })
        theme->addItem(QString(), QString::fromLatin1(value));
    line->addWidget(theme);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(), so
    // the refresh below cannot write a preference.
    QObject::connect(theme, &QComboBox::activated, theme, [theme](int index) {
        if (Preferences* store = prefs())
            store->set(pref::homeThemeName, theme->itemData(index).toString());
        settings_save::changed();
    });
    // Runs on each refresh of the row. The captured widgets are children of the row and live as
    // long as it does. Texts are translated here and not at construction, where the theme items
    // were added with empty labels and only their stored values.
    rows.addRow(row, [title, tabs, theme] {
        title->setText(translate(QStringLiteral("pocetnaSetup")));
        tabs->refresh();
        theme->setVisible(AdaptiveLayoutRoute::instance().isLarge());
        const QSignalBlocker blocker(theme);
        for (int i = 0; i < theme->count(); ++i)
            theme->setItemText(i, translate(QStringLiteral("homeTheme_") + theme->itemData(i).toString()));
        const Preferences* store = prefs();
        const QString stored = (store ? store->get(pref::homeThemeName) : std::nullopt)
                                   .value_or(QStringLiteral("expandableOnLarge"));
        // A stored value that matches neither item gives index -1, which leaves the box without a
        // selection.
        theme->setCurrentIndex(theme->findData(stored));
    });
}

} // namespace

QString GeneralSettings::samplePin(int length)
{
    // A length of 4 gives "1111"; zero or a negative length gives an empty string.
    return QString(length, QLatin1Char('1'));
}

void GeneralSettings::addRows(SettingsRows& rows)
{
    // Two defaults of the invoice-input section are written here when absent.
    if (Preferences* store = prefs()) {
        // The test for presence matters: writing without it would turn a switch that the user has
        // set to off back on each time the section is built.
        if (!store->contains(pref::longPressPrint))
            store->set(pref::longPressPrint, true);
        if (!store->contains(pref::vatChangeOnInvoiceAllowed))
            store->set(pref::vatChangeOnInvoiceAllowed, true);
    }
    QPointer<SettingsRows> context(&rows);

    auto* language = new LanguageRow(&rows);
    rows.addRow(language, [language] { language->refresh(); });

    {
        SettingsRows::SwitchSpec spec;
        spec.titleKey = QStringLiteral("autologin");
        spec.read = [] { return settings_save::switchOn(key(pref::prefAutologinEnabled)); };
        // For an administrator, turning automatic log-in on first turns log-out after printing
        // off, in the preference and in the live copy alike, and only then applies the log-in.
        // Other users keep their log-out setting, and turning log-in off leaves it alone too.
        spec.write = [context](bool on) {
            if (on && settings_access::isAdmin() && settings_save::switchOn(key(pref::postPrintLogout))) {
                settings_save::writeSwitch(key(pref::postPrintLogout), false);
                DataService::instance().postPrintLogout = false;
            }
            applyAutologin(context, on);
        };
        spec.icon = [] {
            return settings_save::switchOn(key(pref::prefAutologinEnabled)) ? QStringLiteral("lock_open")
                                                                            : QStringLiteral("lock");
        };
        rows.addSwitch(std::move(spec));
    }
    {
        SettingsRows::SwitchSpec spec;
        spec.titleKey = key(pref::postPrintLogout);
        spec.read = [] { return settings_save::switchOn(key(pref::postPrintLogout)); };
        spec.write = [](bool on) {
            settings_save::writeSwitch(key(pref::postPrintLogout), on);
            // The running application reads its own copy of this switch, so the preference alone
            // would leave DataService with the old value.
            DataService::instance().postPrintLogout = on;
            settings_save::changed();
        };
        // While automatic log-in is on, this row is locked; it becomes available again when log-in
        // is turned off.
        spec.enabled = [] { return !settings_save::switchOn(key(pref::prefAutologinEnabled)); };
        rows.addSwitch(std::move(spec));
    }
    addLocalSwitch(rows, pref::showQuantityOnArticleCard);
    addMiddlewareSwitch(
        rows, QStringLiteral("refundCopy"), "issueCopyOnRefund", QStringLiteral("refundCopyError"));
    addMiddlewareSwitch(rows, QStringLiteral("autoResetTotalsAndCash"), "autoResetTotalsAndCash",
        QStringLiteral("refundCopyError"));
    TransactionAgreement::addTo(rows);
    // Turning accounts on also starts the selection of a default position. That runs detached, so
    // the change may be announced before the selection is done; turning them off starts nothing.
    addLocalSwitch(rows, pref::openAccounts, {}, [](bool on) {
        if (on)
            startDetached(DataService::instance().selectDefaultPosition(), QStringLiteral("default table"));
    });
    // The row shows only while the payment types are limited.
    addLocalSwitch(
        rows, pref::persistPaymentTypes, [] { return DataService::instance().hasLimitedPaymentTypes(); });
    rows.addLink(QStringLiteral("invoiceTypes"),
        [context] { openForm(context, QStringLiteral("invoiceTypesTitle"), new InvoiceTypesForm); });
    rows.addLink(QStringLiteral("paymentTypes"),
        [context] { openForm(context, QStringLiteral("paymentTypesTitle"), new PaymentTypesForm); });
    {
        SettingsRows::ChoiceSpec spec;
        spec.titleKey = QStringLiteral("selectPinLength");
        // Offers the seven lengths from 4 to 10. The values are integers, matching what
        // pinLength() returns, so the current length can be found among them.
        for (int length = 4; length <= 10; ++length)
            spec.options.append({ length, QString() });
        spec.read = []() -> QVariant { return pinLength(); };
        spec.write = [context](const QVariant& value) { askPinLength(context, value.toInt()); };
        spec.visible = [] { return settings_access::isAdmin(); };
        rows.addChoice(std::move(spec));
    }
    addLocalSwitch(rows, pref::pinOnlyLogin, [] { return settings_access::isAdmin(); });
    addLayoutChoice(
        rows, QStringLiteral("selectReceiptLayoutEmail"), "receiptLayoutEmail", "imageFormatEmail");
    addLayoutChoice(
        rows, QStringLiteral("selectReceiptLayoutPreview"), "receiptLayoutPreview", "imageFormatPreview");
    {
        SettingsRows::ChoiceSpec spec;
        spec.titleKey = QStringLiteral("receiptGtinPosition");
        for (const char* value : { "Left", "Right", "Up", "Down", "None" })
            spec.options.append({ QString::fromLatin1(value),
                QStringLiteral("receiptGtinPosition_") + QLatin1String(value) });
        // Unlike the receipt layouts, this choice has no default: a missing or non-text setting
        // yields an invalid value. That differs from "None", which is an ordinary option and is
        // sent like the others.
        spec.read = []() -> QVariant {
            const Json value = settings_save::setting("receiptGtinPosition");
            return value.is_string() ? QVariant(QString::fromStdString(value.get<std::string>()))
                                     : QVariant();
        };
        spec.write = [context](const QVariant& value) {
            sendDetached(
                context, Json { { "receiptGtinPosition", value.toString() } }, QStringLiteral("error"));
        };
        rows.addChoice(std::move(spec));
    }
    addHomeRow(rows);
}
