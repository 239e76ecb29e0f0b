/*
 * Builds a search form and turns its fields into one JSON filter. The constructor reads the given
 * filter into text controllers and the status entries first, then builds the widgets on top of
 * them, so the fields open already filled. From then on the controllers and m_statuses hold the
 * form's state, and the checkbox list writes each change back into m_statuses. The search button
 * and Return lead to submit(), which checks the statuses, collects values() and hands the result
 * to the callback given at construction.
 */
#include "screens/transactions/e_invoices/e_invoice_search.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "keyboard/form_return.h"
#include "screens/transactions/search_field.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The callback runs submit() on the form, so a search started from a text field passes the same
// status check as one started from the button.
MainInput* eSearchField(TextController* controller, const QString& label, const QString& icon, EInvoiceSearch* form,
                        bool numeric, bool amount)
{
    return searchField(controller, label, label, icon, [form] { form->submit(); }, form, numeric, amount);
}

} // namespace

EInvoiceSearch::EInvoiceSearch(std::optional<Json> filter, QString type, OnSearch onSearch, QWidget* parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
    , m_type(std::move(type))
    , m_onSearch(std::move(onSearch))
    , m_date(new TextController({}, this))
    , m_amountFrom(new TextController({}, this))
    , m_amountTo(new TextController({}, this))
    , m_name(new TextController({}, this))
    , m_taxId(new TextController({}, this))
    , m_registrationId(new TextController({}, this))
{
    setObjectName(QStringLiteral("eInvoiceSearch"));
    // This has to come before the widgets are made: the checkbox list below is built from
    // m_statuses, which is empty until this call fills it.
    setRefDocNrInvoice();

    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(12);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(Scale::px(10));
    auto* dateField = new DateDropdownItem(m_date, m_date, {}, this);
    column->addWidget(dateField);
    auto* amounts = new QHBoxLayout;
    auto* from = eSearchField(m_amountFrom, translate(QStringLiteral("fromAmount")), QStringLiteral("payments"), this, true, true);
    auto* to = eSearchField(m_amountTo, translate(QStringLiteral("toAmount")), QStringLiteral("payments"), this, true, true);
    amounts->addWidget(from);
    amounts->addWidget(to);
    column->addLayout(amounts);
    // The type is part of the translation key, so the labels name the right party: type "sales"
    // gives "eItem_search_sales_name" for the name field.
    const QString prefix = QStringLiteral("eItem_search_") + m_type;
    auto* name = eSearchField(m_name, translate(prefix + QStringLiteral("_name")), QStringLiteral("person"), this, false, false);
    auto* taxId = eSearchField(m_taxId, translate(prefix + QStringLiteral("_taxId")), QStringLiteral("badge"), this, true, false);
    auto* registration = eSearchField(m_registrationId, translate(prefix + QStringLiteral("_mb")), QStringLiteral("numbers"),
                                      this, true, false);
    column->addWidget(name);
    column->addWidget(taxId);
    column->addWidget(registration);

    // The status list folds away under its title.
    m_statusTitle = new QToolButton(this);
    m_statusTitle->setObjectName(QStringLiteral("sectionTitle"));
    m_statusTitle->setText(translate(QStringLiteral("selectEInvoiceStatue")));
    m_statusTitle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_statusTitle->setArrowType(Qt::DownArrow);
    m_statusTitle->setAutoRaise(true);
    m_statusTitle->setCheckable(true);
    m_statusTitle->setChecked(true);
    // The list reports its entries through this callback and they replace m_statuses, so submit()
    // and values() read the member and do not ask the widget.
    m_statusList = new CheckboxList(m_statuses, [this](const QList<CheckboxEntry>& entries) { m_statuses = entries; },
                                    Qt::Horizontal, this);
    // Folding only hides the list. m_statuses is left alone, so statuses ticked before folding
    // still count in the search.
    connect(m_statusTitle, &QToolButton::toggled, m_statusList, [this](bool open) {
        m_statusList->setVisible(open);
        m_statusTitle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    column->addWidget(m_statusTitle);
    column->addWidget(m_statusList);

    // In the large layout this button leaves the form open, just as submit() does there; only the
    // small layout asks to be closed.
    m_buttons = new ActionButtons([this] { submit(); }, std::nullopt, [this] {
        if (!AdaptiveLayoutRoute::instance().isLarge())
            Q_EMIT closeRequested();
    });
    column->addWidget(m_buttons);
    column->addStretch(1);
    // Escape asks to close in both layouts, unlike the button callback above, which checks the
    // layout first.
    escape_route::onEscape(this, [this] {
        Q_EMIT closeRequested();
        return true;
    });
    // Return in the period searches as in the text fields.
    FormReturn::install(this, [this] { submit(); });
    // The keyboard starts in the first field, also in the wide layout's pane.
    focusWhenShown(this, dateField->field());
}

// The statuses are set even without a filter, because the form needs its entries either way. The
// text fields are filled only from a filter that is a JSON object; otherwise they keep the empty
// text they were made with.
void EInvoiceSearch::setRefDocNrInvoice()
{
    m_statuses = e_invoice_filter::statusEntries(m_type, m_filter);
    if (!m_filter || !m_filter->is_object())
        return;
    m_date->setText(e_invoice_filter::rangeText(m_filter));
    m_amountFrom->setText(e_invoice_filter::amountText(m_filter, "amountFrom"));
    m_amountTo->setText(e_invoice_filter::amountText(m_filter, "amountTo"));
    m_name->setText(e_invoice_filter::partyText(m_filter, "Name"));
    m_registrationId->setText(e_invoice_filter::partyText(m_filter, "RegistrationId"));
    m_taxId->setText(e_invoice_filter::partyText(m_filter, "TaxId"));
}

// Amounts and numbers go in as the text that was typed; turning them into filter values is left to
// e_invoice_filter::toMap().
Json EInvoiceSearch::values() const
{
    e_invoice_filter::FormValues form;
    form.type = m_type;
    form.dateRange = m_date->text();
    form.amountFrom = m_amountFrom->text();
    form.amountTo = m_amountTo->text();
    form.name = m_name->text();
    form.registrationId = m_registrationId->text();
    form.taxId = m_taxId->text();
    form.statuses = m_statuses;
    return e_invoice_filter::toMap(form);
}

// With no status ticked the search stops here with an error toast: the form stays open and the
// callback is not called.
void EInvoiceSearch::submit()
{
    bool anyTicked = false;
    for (const CheckboxEntry& entry : std::as_const(m_statuses))
        anyTicked = anyTicked || entry->value(QStringLiteral("isChecked")).toBool();
    if (!anyTicked) {
        showToast(translate(QStringLiteral("atLeastOneInvoiceStatus")), ToastOptions().inContext(this).withType(ToastType::error));
        return;
    }
    // The values and the callback are copied to locals before closeRequested goes out. A slot on
    // that signal may destroy the form, and the code after it then touches no member.
    const Json map = values();
    const OnSearch onSearch = m_onSearch;
    if (!AdaptiveLayoutRoute::instance().isLarge())
        Q_EMIT closeRequested();
    // An empty std::function throws when called, so a form made without a callback just closes.
    if (onSearch)
        onSearch(map);
}
