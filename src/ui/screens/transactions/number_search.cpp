/*
 * Shows the receipt search form, fills it from a number prefix and an earlier filter, and hands
 * the entered values to a callback. The constructor makes the fields; load() then waits for the
 * prefix, fills them in and has buildChecks() add the three checkbox sections. submit() gathers
 * everything through values(), and only a form that passes validation reaches the callback.
 * orderTabStops() runs again when the sections are added and when the form is shown, since both
 * can disturb the tab chain.
 */
#include "screens/transactions/number_search.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "keyboard/form_return.h"
#include "keyboard/tab_chain.h"
#include "screens/transactions/search_field.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/formats.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/checkbox_list.h"
#include "widgets/date_dropdown_item.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/spoken_name.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Ties the field's callback to the form's submit(), and passes numeric on for both of
// searchField()'s last two parameters.
MainInput* textField(TextController* controller, const QString& label, const QString& hint, const QString& icon,
                     NumberSearch* parent, bool numeric = false)
{
    return searchField(controller, label, hint, icon, [parent] { parent->submit(); }, parent, numeric, numeric);
}

// Gives empty text unless the filter is an object with a number under the key. The tests run in
// this order because a const lookup is only valid on an object that has the key.
QString amountText(const std::optional<Json>& filter, const char* key)
{
    if (!filter || !filter->is_object() || !filter->contains(key) || !(*filter)[key].is_number())
        return {};
    return getDoubleInPriceFormat((*filter)[key].get<double>());
}

} // namespace

NumberSearch::NumberSearch(std::optional<Json> filter, OnSearch onSearch, QWidget* parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
    , m_onSearch(std::move(onSearch))
    , m_number(new TextController({}, this))
    , m_date(new TextController({}, this))
    , m_amountFrom(new TextController({}, this))
    , m_amountTo(new TextController({}, this))
    , m_reference(new TextController({}, this))
    , m_buyerNumber(new TextController({}, this))
    , m_buyerCode(new QComboBox(this))
    , m_checks(new QWidget(this))
{
    setObjectName(QStringLiteral("numberSearch"));
    const QString receiptNumber = translate(QStringLiteral("pfrNumber"));
    auto* column = new QVBoxLayout(this);
    const int gap = Scale::px(12);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(Scale::px(10));
    auto* numberField = textField(m_number, receiptNumber, receiptNumber, QStringLiteral("description"), this);
    m_numberEdit = numberField->lineEdit();
    column->addWidget(numberField);
    // Has no callback, unlike a field that searches at once: the range is only read by values() on
    // submit.
    column->addWidget(new DateDropdownItem(m_date, m_date, {}, this));

    auto* amounts = new QHBoxLayout;
    amounts->addWidget(textField(m_amountFrom, translate(QStringLiteral("fromAmount")), translate(QStringLiteral("fromAmount")),
                                 QStringLiteral("payments"), this, true));
    amounts->addWidget(textField(m_amountTo, translate(QStringLiteral("toAmount")), translate(QStringLiteral("toAmount")),
                                 QStringLiteral("payments"), this, true));
    column->addLayout(amounts);
    auto* referenceField = textField(m_reference, translate(QStringLiteral("refDocNr")), receiptNumber,
                                     QStringLiteral("description"), this);
    column->addWidget(referenceField);

    auto* buyer = new QHBoxLayout;
    m_buyerCode->setObjectName(QStringLiteral("buyerCode"));
    // Named after what it chooses, also once a code is chosen. With no code chosen it shows "-" as a
    // placeholder, not as an entry, so that a screen reader hears that name rather than the entry "-".
    spoken_name::labelPickList(m_buyerCode, [] {
        return spoken_name::joined(translate(QStringLiteral("sifra")), translate(QStringLiteral("buyerId")));
    });
    // Narrow when closed; the open list shows the whole texts.
    m_buyerCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_buyerCode->setMinimumContentsLength(4);
    m_buyerCode->view()->setMinimumWidth(Scale::px(320));
    m_buyerCode->setPlaceholderText(QStringLiteral("-"));
    // The entry shows the code and its translated name and carries the code as data for values();
    // code 10 would use the key "buyerId10".
    for (int code : receipt_search::buyerIdCodes())
        m_buyerCode->addItem(QStringLiteral("%1: %2").arg(code).arg(translate(QStringLiteral("buyerId") + QString::number(code))), code);
    // With no entry chosen currentData() is invalid, which values() reads as 0.
    m_buyerCode->setCurrentIndex(-1);
    auto* buyerField = textField(m_buyerNumber, translate(QStringLiteral("buyerId")), translate(QStringLiteral("buyerId")),
                                 QStringLiteral("person"), this);
    // The clear button forgets the code as well as the number.
    connect(buyerField->clearAction(), &QAction::triggered, this, [this] { m_buyerCode->setCurrentIndex(-1); });
    // activated comes from the user's choice only, so setCurrentIndex(-1) from the clear button
    // does not move the focus.
    connect(m_buyerCode, &QComboBox::activated, this, [buyerField](int index) {
        if (index >= 0)
            buyerField->lineEdit()->setFocus();
    });
    // The code list is disabled, but the number is only made read-only, so it can still be focused
    // and its text copied.
    const bool readOnly = DataService::instance().isReadOnlyInvoice;
    m_buyerCode->setEnabled(!readOnly);
    buyerField->lineEdit()->setReadOnly(readOnly);
    buyer->addWidget(m_buyerCode);
    buyer->addWidget(buyerField, 1);
    column->addLayout(buyer);
    m_buyerEdit = buyerField->lineEdit();

    // Empty until load() calls buildChecks(); it holds the sections' place above the buttons.
    auto* checksColumn = new QVBoxLayout(m_checks);
    checksColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_checks);

    // Cancel asks to close only when the layout is not large, whereas Escape below asks in either
    // layout.
    m_buttons = new ActionButtons([this] { submit(); }, std::nullopt, [this] {
        if (!AdaptiveLayoutRoute::instance().isLarge())
            Q_EMIT closeRequested();
    });
    column->addWidget(m_buttons);
    column->addStretch(1);
    escape_route::onEscape(this, [this] {
        Q_EMIT closeRequested();
        return true;
    });
    // Return on the closed code list and in the period searches as in the text fields.
    FormReturn::install(this, [this] { submit(); });
    // The code box was made first: it goes where it stands, before the buyer's number.
    m_fieldStops = tabStopsIn(this);
    // The sections and buttons are left out because orderTabStops() adds them itself on each call.
    m_fieldStops.removeIf([this](QWidget* control) {
        return control == m_buyerCode || m_buttons->isAncestorOf(control) || m_checks->isAncestorOf(control);
    });
    // The buyer's number has to be among the stops: without it indexOf() would give -1, which is
    // no valid place to insert.
    m_fieldStops.insert(m_fieldStops.indexOf(m_buyerEdit), m_buyerCode);
    orderTabStops();
    // The cashier types the receipt's counter after the proposed prefix at once.
    focusWhenShown(this, m_numberEdit);
}

// The cashier can type, or leave the form, while the prefix is fetched, so the widget is tested
// and the number field read only after the wait.
QCoro::Task<void> NumberSearch::load()
{
    QPointer<NumberSearch> self(this);
    const QString prefix = co_await lastRefNrPrefix();
    if (!self)
        co_return;
    // A counter typed before the prefix came goes after it; a whole number typed by then stays.
    const QString typed = m_number->text();
    // With the prefix "AB-" and "12" typed the field becomes "AB-12". Text that already has a
    // hyphen is taken for a whole number.
    if (!typed.contains(QLatin1Char('-'))) {
        m_number->setText(prefix + typed);
        // Puts the cursor at the end without selecting, so that the next digit does not replace
        // the prefix.
        m_numberEdit->end(false);
    }
    // The prefix is the default; a reference number in the filter replaces it below. The receipt
    // number itself is not restored from the filter.
    m_reference->setText(prefix);
    if (m_filter && m_filter->is_object()) {
        const QString range = receipt_search::rangeText(*m_filter);
        if (!range.isEmpty())
            m_date->setText(range);
        // The type is tested first because get() throws on a value that is not a string.
        if (m_filter->contains("referentDocumentNumber") && (*m_filter)["referentDocumentNumber"].is_string())
            m_reference->setText(QString::fromStdString((*m_filter)["referentDocumentNumber"].get<std::string>()));
        // An amount the filter lacks leaves its field empty.
        m_amountFrom->setText(amountText(m_filter, "amountFrom"));
        m_amountTo->setText(amountText(m_filter, "amountTo"));
    }
    buildChecks();
    Q_EMIT loaded();
}

// Adds its sections without removing earlier ones, so it is meant to run once per form.
void NumberSearch::buildChecks()
{
    // The positions 0, 1 and 2 stand for invoice, transaction and payment types; the titles below
    // and values() rely on the same order.
    m_entries[0] = receipt_search::invoiceTypeEntries(m_filter);
    m_entries[1] = receipt_search::transactionTypeEntries(m_filter);
    m_entries[2] = receipt_search::paymentTypeEntries(m_filter);
    const char* titles[] = { "selectInvoiceType", "selectTransactionType", "selectPaymentType" };
    auto* layout = static_cast<QVBoxLayout*>(m_checks->layout());
    for (int section = 0; section < 3; ++section) {
        // A section folds away under its title.
        auto* title = new QToolButton(m_checks);
        title->setObjectName(QStringLiteral("sectionTitle"));
        title->setText(translate(QString::fromLatin1(titles[section])));
        title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        title->setArrowType(Qt::DownArrow);
        title->setAutoRaise(true);
        title->setCheckable(true);
        title->setChecked(true);
        // The list hands back all its entries on a change, and they replace the section's stored
        // ones. section is captured by value, as the loop variable is gone by then.
        auto* list = new CheckboxList(m_entries[section], [this, section](const QList<CheckboxEntry>& entries) {
            m_entries[section] = entries;
        }, Qt::Horizontal, m_checks);
        // Folding only hides the list: its ticks stay in m_entries and still count in the search.
        connect(title, &QToolButton::toggled, list, [title, list](bool open) {
            list->setVisible(open);
            title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
        layout->addWidget(title);
        layout->addWidget(list);
        m_lists.append(list);
    }
    orderTabStops();
}

void NumberSearch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Moved into a window, the form's part of the chain starts wherever the move put it.
    orderTabStops();
}

// The first field is the fixed start and the rest is chained after it: the other fields, the
// sections, then OK and Cancel. The sections' stops are gathered anew each time because they do
// not exist until load() has finished.
void NumberSearch::orderTabStops()
{
    if (m_fieldStops.isEmpty())
        return;
    QList<QWidget*> rest = m_fieldStops.mid(1);
    rest << tabStopsIn(m_checks) << m_buttons->okButton() << m_buttons->cancelButton();
    chainAfter(m_fieldStops.first(), rest);
}

receipt_search::SearchForm NumberSearch::values() const
{
    receipt_search::SearchForm form;
    form.invoiceNumber = m_number->text().trimmed();
    form.dateRange = m_date->text().trimmed();
    form.amountFrom = m_amountFrom->text().trimmed();
    form.amountTo = m_amountTo->text().trimmed();
    form.invoiceTypes = m_entries[0];
    form.transactionTypes = m_entries[1];
    form.paymentTypes = m_entries[2];
    form.referentDocumentNumber = m_reference->text().trimmed();
    const QString buyerNumber = m_buyerNumber->text().trimmed();
    // Without a chosen code this is 0 and the code 10 is used: the number 12345 gives "10:12345",
    // or "20:12345" with code 20 chosen. An empty number gives an empty buyer id even if a code is
    // chosen.
    const int code = m_buyerCode->currentData().toInt();
    form.buyerId = buyerNumber.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(code > 0 ? code : 10).arg(buyerNumber);
    return form;
}

void NumberSearch::submit()
{
    const receipt_search::SearchForm form = values();
    // validate() gives the translation key of the message; the form then stays open with its
    // values for the cashier to correct.
    if (const std::optional<QString> missing = receipt_search::validate(form)) {
        showToast(translate(*missing), ToastOptions().inContext(this).withType(ToastType::error));
        return;
    }
    // Copied before closeRequested is emitted, since a listener may destroy the form. After the
    // signal only the local copies are used.
    const OnSearch onSearch = m_onSearch;
    if (!AdaptiveLayoutRoute::instance().isLarge())
        Q_EMIT closeRequested();
    if (onSearch)
        onSearch(form);
}
