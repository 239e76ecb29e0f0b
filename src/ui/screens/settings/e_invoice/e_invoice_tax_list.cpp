/*
 * Shows one switch per VAT category, each with a hidden pick list of exemption reasons beneath it.
 * A tap reaches setCategory or chooseReason, which write the preference, update the members and
 * call redraw; redraw derives the look of the rows from m_category, m_reason and m_reasons. The
 * reasons come from a background read, started at construction for a stored category and after
 * each change of category.
 */
#include "screens/settings/e_invoice/e_invoice_tax_list.h"

#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/select_field.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString storedCategory()
{
    const auto& prefs = DataService::instance().prefs;
    return prefs ? prefs->get(pref::defaultEInvoiceTax) : QString();
}

std::optional<QString> storedReason()
{
    const auto& prefs = DataService::instance().prefs;
    // Asking contains() first keeps "no reason chosen" (none) apart from a stored reason, whatever
    // get() gives for a missing entry.
    if (!prefs || !prefs->contains(pref::defaultEInvoiceTaxReason))
        return std::nullopt;
    return prefs->get(pref::defaultEInvoiceTaxReason);
}

QList<SelectItem> itemsOf(const QList<VatExemptionReason>& reasons)
{
    QList<SelectItem> items;
    for (const VatExemptionReason& reason : reasons) {
        SelectItem item;
        item.key = reason.key;
        item.text = reason.text;
        items << item;
    }
    return items;
}

} // namespace

const QStringList& EInvoiceTaxList::categories()
{
    static const QStringList codes { QStringLiteral("S"), QStringLiteral("AE10"), QStringLiteral("AE20"),
        QStringLiteral("Z"), QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("O"), QStringLiteral("OE"),
        QStringLiteral("SS"), QStringLiteral("N") };
    return codes;
}

EInvoiceTaxList::EInvoiceTaxList(QWidget* parent)
    : QWidget(parent)
    , m_category(storedCategory())
    , m_reason(storedReason())
{
    setObjectName(QStringLiteral("eInvoiceTaxList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& code : categories()) {
        auto* row = new SwitchRow(this);
        // The code makes the object names distinct, for example eInvoiceTaxRow_AE10 and
        // eInvoiceTaxSwitch_AE10.
        row->setObjectName(QStringLiteral("eInvoiceTaxRow_") + code);
        ToggleSwitch* toggle = row->toggleSwitch();
        toggle->setObjectName(QStringLiteral("eInvoiceTaxSwitch_") + code);
        // The code is captured by copy, so each switch keeps its own category after the loop has
        // moved on.
        connect(toggle, &ToggleSwitch::toggled, this, [this, code](bool on) { setCategory(code, on); });
        column->addWidget(row);

        auto* reasons = new SelectField({}, [this](const SelectItem& item) { chooseReason(item.key); }, std::nullopt,
            translate(QStringLiteral("eInvoiceReasonTitle")), translate(QStringLiteral("eInvoiceReasonAd")),
            translate(QStringLiteral("eInvoiceReasonEdit")), this);
        reasons->setObjectName(QStringLiteral("eInvoiceReason_") + code);
        reasons->setContentsMargins(Scale::px(24), 0, Scale::px(8), Scale::px(8));
        column->addWidget(reasons);
        m_rows.append({ code, row, toggle, reasons });
    }
    column->addStretch(1);
    // m_reasons is still empty at this point, so the first drawing hides the pick lists; they can
    // appear once readReasons has finished.
    redraw();
    if (!m_category.isEmpty())
        startDetached(readReasons(m_category), QStringLiteral("read the exemption reasons"));
}

SettingsTapRow* EInvoiceTaxList::row(const QString& code) const
{
    for (const Row& row : m_rows) {
        if (row.code == code)
            return row.row;
    }
    return nullptr;
}

ToggleSwitch* EInvoiceTaxList::switchOf(const QString& code) const
{
    for (const Row& row : m_rows) {
        if (row.code == code)
            return row.toggle;
    }
    return nullptr;
}

SelectField* EInvoiceTaxList::reasonField(const QString& code) const
{
    for (const Row& row : m_rows) {
        if (row.code == code)
            return row.reasons;
    }
    return nullptr;
}

void EInvoiceTaxList::redraw()
{
    for (const Row& row : m_rows) {
        row.row->setTitle(row.code + QStringLiteral(" - ") + translate(QStringLiteral("eInvoiceTax_") + row.code));
        // An empty m_category matches no code, which leaves the switches off until a first choice.
        const bool on = row.code == m_category;
        row.toggle->showState(on);
        // With "E" chosen and two reasons read, the list under "E" is shown and those under the
        // other rows are hidden. With no reasons, the list under "E" is hidden as well.
        const bool offered = on && !m_reasons.isEmpty();
        if (offered) {
            row.reasons->setItems(itemsOf(m_reasons));
            row.reasons->setSelectedKey(m_reason);
        }
        row.reasons->setVisible(offered);
    }
}

void EInvoiceTaxList::setCategory(const QString& code, bool on)
{
    // The row that is on stays on: there is no way back to no category.
    if (!on || code == m_category) {
        // The tap may have flipped the switch already, so redraw sets it back to match m_category.
        redraw();
        return;
    }
    if (auto& prefs = DataService::instance().prefs) {
        prefs->set(pref::defaultEInvoiceTax, code);
        // A reason belongs to the category it was offered for, so it must not survive a change of
        // category.
        prefs->remove(pref::defaultEInvoiceTaxReason);
    }
    // The category is read back from the store, so the switches show what was really kept; without
    // a preference store it is empty and no switch is on.
    m_category = storedCategory();
    m_reason.reset();
    // The old reasons go before the drawing, otherwise they would appear under the newly chosen
    // row until the read ends.
    m_reasons.clear();
    redraw();
    settings_save::changed();
    startDetached(readReasons(code), QStringLiteral("read the exemption reasons"));
}

void EInvoiceTaxList::chooseReason(const QString& key)
{
    if (auto& prefs = DataService::instance().prefs)
        prefs->set(pref::defaultEInvoiceTaxReason, key);
    m_reason = key;
    redraw();
    settings_save::changed();
}

// The code is taken by value because the coroutine outlives the caller's string.
QCoro::Task<void> EInvoiceTaxList::readReasons(QString code)
{
    QPointer<EInvoiceTaxList> self(this);
    // Each read takes a number. If "S" starts read 1 and "Z" starts read 2, the answer to read 1
    // finds m_readCount at 2 and is dropped.
    const int read = ++m_readCount;
    QList<VatExemptionReason> reasons;
    try {
        const OrError<QList<VatExemptionReason>> answer = co_await PosMwUtils::getVatExemptionReason(code);
        if (const auto* list = std::get_if<QList<VatExemptionReason>>(&answer))
            reasons = *list;
    } catch (...) {
        // A failed read offers no reasons; the category stays chosen.
    }
    // Only the newest read draws: an older answer belongs to a category no longer chosen.
    if (!self || read != m_readCount)
        co_return;
    m_reasons = reasons;
    redraw();
    // An error answer or an exception gets here too, with an empty list. A read that was overtaken
    // by a newer one emits nothing.
    Q_EMIT reasonsRead();
}
