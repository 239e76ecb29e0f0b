/*
 * Fills the invoice-input section with switches, the input-type chooser and the dialog for the
 * highest invoice amount. Most rows go through one helper that writes the preference, runs an
 * optional follow-up and then announces the change. Rows whose value lives in DataService are
 * described separately, because they must read or update that state instead of the preference
 * alone. The amount dialog parses its text on confirmation and stores it only if it is a finite
 * number.
 */
#include "screens/settings/invoice_input_settings.h"

#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_save.h"
#include "widgets/settings_tap_row.h"
#include "screens/settings/settings_tree.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/input_formatter.h"
#include "utils/navigator.h"
#include "utils/preference_keys.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

Preferences* inputPrefs()
{
    return DataService::instance().prefs.get();
}

bool isOn(const PrefSwitch& key)
{
    // Without a store every switch reads as off; otherwise the key's own reading rule decides what
    // an absent value means.
    const Preferences* store = inputPrefs();
    return store && store->isOn(key);
}

void addSwitch(SettingsRows& rows, const PrefSwitch& key, std::function<void(bool)> after = {},
    std::function<bool()> visible = {}, QString titleKey = {})
{
    SettingsRows::SwitchSpec spec;
    // The preference's name doubles as the title key unless the caller gives another one.
    spec.titleKey = titleKey.isEmpty() ? QString::fromLatin1(key.name) : titleKey;
    spec.read = [key] { return isOn(key); };
    spec.write = [key, after = std::move(after)](bool on) {
        if (Preferences* store = inputPrefs())
            store->set(key, on);
        // The follow-up runs after the store was written, so it may override what was just stored,
        // as the item discount switch does.
        if (after)
            after(on);
        settings_save::changed();
    };
    spec.visible = std::move(visible);
    rows.addSwitch(std::move(spec));
}

// Asks for the highest invoice amount, starting from the current one. The field is built before
// the dialog that will hold it, which is why the two are linked through a shared pointer.
void askMaxAmount(QPointer<SettingsRows> context)
{
    Navigator* navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        return;
    auto* controller
        = new TextController(getDoubleInPriceFormat(DataService::instance().getMaxInvoiceAmount()));
    MainInputOptions input;
    input.controller = controller;
    input.hintText = translate(QStringLiteral("maxInvoiceAmount"));
    input.labelText = input.hintText;
    input.icon = QStringLiteral("payments");
    input.numeric = true;
    input.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    // Enter in the field confirms: the field owns that key, the card around it does not act too.
    auto dialogOf = std::make_shared<QPointer<YesNoDialog>>();
    // The dialog does not exist yet when this handler is made. The handler shares a holder that is
    // filled in below, and the guarded pointer inside turns null if the dialog is destroyed.
    // Clicking the button lets Enter take the same path as a tap.
    input.onSubmitted = [dialogOf] {
        if (YesNoDialog* dialog = *dialogOf; dialog && dialog->confirmButton() && dialog->confirmButton()->isEnabled())
            dialog->confirmButton()->click();
    };
    auto* field = new MainInput(input);
    field->setObjectName(QStringLiteral("maxInvoiceAmountField"));
    // The controller was created without an owner; from here on it is destroyed together with the
    // field.
    controller->setParent(field);
    auto* heading = new QLabel(translate(QStringLiteral("maxInvoiceAmountInput")));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    // One line: the card then takes the height its content asks for.
    heading->setWordWrap(false);

    YesNoOptions options;
    options.text = QString();
    options.header = heading;
    options.content = field;
    options.hideBack = true;
    QPointer<TextController> text(controller);
    options.onConfirm = [text] {
        if (!text)
            return;
        // Text that cannot be read as an amount leaves the stored limit as it was and announces
        // nothing.
        const std::optional<double> amount = InvoiceInputSetting::readAmount(text->text());
        if (!amount)
            return;
        if (Preferences* store = inputPrefs())
            store->set(pref::maxInvoiceAmount, *amount);
        settings_save::changed();
    };
    auto* dialog = new YesNoDialog(std::move(options));
    *dialogOf = dialog;
    // Named by a property: the object name "dialogCard" gives the card its look.
    dialog->setProperty("settingsDialog", QStringLiteral("maxInvoiceAmountDialog"));
    // No question: the heading and the field say it all.
    if (auto* question = dialog->findChild<QLabel*>(QStringLiteral("yesNoText")))
        question->hide();
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    // Focus is set last, once the dialog has been handed to the navigator, so that typing can
    // start at once.
    field->lineEdit()->setFocus();
}

} // namespace

std::optional<double> InvoiceInputSetting::readAmount(const QString& text)
{
    const QString plain = backToDouble(text.trimmed());
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Clears the way for invoices without item discounts. It runs after the switch has stored "off"
// and removes the key again, so the preference ends up absent. The items already on the open
// invoice are recalculated: 3 pieces at 2.50 with a discount return to a total of 7.50.
void InvoiceInputSetting::disableItemDiscounts()
{
    DataService& state = DataService::instance();
    if (state.prefs)
        state.prefs->remove(pref::discountOnItemAllowed);
    for (Item& item : state.invoice.items) {
        item.discount = 0;
        item.totalAmount = item.quantity * item.unitPrice;
    }
}

void InvoiceInputSetting::addRows(SettingsRows& rows)
{
    QPointer<SettingsRows> context(&rows);
    // These two show on only for "enabled" here, though the sales screens treat an absent key as on.
    addSwitch(rows, PrefSwitch { pref::longPressPrint.name, SwitchReading::OnWhenEnabled });
    addSwitch(rows, pref::maxSizeKeyboard);
    {
        SettingsRows::ChoiceSpec spec;
        spec.titleKey = QStringLiteral("selectBillInputType");
        for (const char* value : { "standard", "legacy" })
            spec.options.append(
                { QString::fromLatin1(value), QStringLiteral("billInputType_") + QLatin1String(value) });
        // Shows "standard" when nothing is stored, without writing it.
        spec.read = []() -> QVariant {
            const Preferences* store = inputPrefs();
            return (store ? store->get(pref::billInputType) : std::nullopt)
                .value_or(QStringLiteral("standard"));
        };
        spec.write = [](const QVariant& value) {
            if (Preferences* store = inputPrefs())
                store->set(pref::billInputType, value.toString());
            settings_save::changed();
        };
        rows.addChoice(std::move(spec));
    }
    addSwitch(rows, pref::lettersOnKeyboard);
    addSwitch(rows, pref::paymentTypeShortcuts);
    addSwitch(rows, pref::disableQuantityDecimals);
    {
        SettingsRows::SwitchSpec spec;
        spec.titleKey = QString::fromLatin1(pref::reverseReceiptItems.name);
        // Read from the live state, not the preference, so the write below must update both or the
        // row would show the old value.
        spec.read = [] { return DataService::instance().reverseReceiptItems; };
        spec.write = [](bool on) {
            if (Preferences* store = inputPrefs())
                store->set(pref::reverseReceiptItems, on);
            DataService::instance().reverseReceiptItems = on;
            settings_save::changed();
        };
        rows.addSwitch(std::move(spec));
    }
    addSwitch(rows, pref::groupArticlesOnInvoice);
    // Needs its own title key, since the title differs from the preference's name, and a follow-up
    // that acts only when the switch goes off.
    addSwitch(
        rows, pref::discountOnItemAllowed,
        [](bool on) {
            if (!on)
                InvoiceInputSetting::disableItemDiscounts();
        },
        {}, QStringLiteral("itemDiscountEnabled"));
    addSwitch(rows, PrefSwitch { pref::vatChangeOnInvoiceAllowed.name, SwitchReading::OnWhenEnabled });
    addSwitch(rows, pref::refundCopyPaymentType);
    addSwitch(rows, pref::inventoryCheck);
    addSwitch(rows, pref::openDrawer, {}, [] { return !settings_access::isCloud(); });
    {
        SettingsRows::SwitchSpec spec;
        spec.titleKey = QString::fromLatin1(pref::extendedBarcode27.name);
        spec.read = [] { return DataService::instance().isExtendedBarcode27(); };
        // Reading and writing both go through DataService, so this row does not touch the
        // preference store itself.
        spec.write = [](bool on) {
            DataService::instance().setExtendedBarcode27(on);
            settings_save::changed();
        };
        rows.addSwitch(std::move(spec));
    }
    addSwitch(rows, pref::showExternalAppLauncher);
    rows.addLink(
        QStringLiteral("maxInvoiceAmount"), [context] { askMaxAmount(context); }, {},
        [] {
            return translate(QStringLiteral("maxInvoiceAmount")) + QStringLiteral(": ")
                + getDoubleInPriceFormat(DataService::instance().getMaxInvoiceAmount());
        });
}
