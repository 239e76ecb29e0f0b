/*
 * Keeps the invoice's header row in step with the shared DataService and writes the cashier's
 * choices back to it. Data flows one way: refresh() reads the service into the widgets, while a
 * picked entry changes the service and calls notifyListeners(), without touching the widgets here.
 * E-invoice mode is offered as one more entry of the invoice-type box but is stored as a separate
 * flag, so selectType() handles it apart from the real types. Clearing runs through a confirmation
 * overlay and ends in the cleared() signal.
 */
#include "screens/invoice/invoice_top.h"

#include "models/invoice/invoice_type.h"
#include "screens/invoice/details_menu.h"
#include "screens/invoice/invoice_choices.h"
#include "screens/invoice/invoice_sheets.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Puts `entries` (value, label) into `box` unless it holds them already, and selects `selected`.
void fill(QComboBox* box, const QList<invoice_choices::Choice>& entries, const std::optional<QString>& selected)
{
    // No signal leaves the box while it is refilled, so code listening for index changes does not
    // take a refresh for a choice.
    const QSignalBlocker blocker(box);
    bool same = box->count() == entries.size();
    // The loop runs only when the counts match, so each index exists in both lists, and it stops
    // at the first difference in value or label. A changed translation alone therefore also causes
    // a refill.
    for (int i = 0; same && i < entries.size(); ++i)
        same = box->itemData(i).toString() == entries[i].value && box->itemText(i) == entries[i].label;
    if (!same) {
        box->clear();
        for (const auto& entry : entries)
            box->addItem(entry.label, entry.value);
    }
    // Index -1 shows no entry. It results from a missing selection and also from a value that
    // findData() does not find among the entries.
    box->setCurrentIndex(selected ? box->findData(*selected) : -1);
}

} // namespace

InvoiceTop::InvoiceTop(QWidget* parent)
    : QWidget(parent)
    , m_invoiceType(new QComboBox(this))
    , m_transactionType(new QComboBox(this))
    , m_clear(iconButton(QStringLiteral("clearInvoice"), QStringLiteral("delete"), translate(QStringLiteral("clearInvoiceItems")), this))
    , m_details(new DetailsMenu(this))
    , m_discount(iconButton(QStringLiteral("eInvoiceDiscount"), QStringLiteral("percent"), translate(QStringLiteral("discount")), this))
{
    setObjectName(QStringLiteral("invoiceTop"));
    m_invoiceType->setObjectName(QStringLiteral("invoiceType"));
    m_transactionType->setObjectName(QStringLiteral("transactionType"));
    m_invoiceType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_transactionType->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Scale::px(8), Scale::px(4), Scale::px(4), Scale::px(4));
    layout->setSpacing(Scale::px(8));
    layout->addWidget(m_invoiceType);
    layout->addWidget(m_transactionType);
    layout->addStretch(1);
    layout->addWidget(m_clear);
    layout->addSpacing(Scale::px(5));
    layout->addWidget(m_details);
    layout->addWidget(m_discount);

    // activated is emitted for a choice by the user, not for setCurrentIndex(), so refresh()
    // cannot call back into selectType().
    connect(m_invoiceType, &QComboBox::activated, this, [this](int index) {
        selectType(m_invoiceType->itemData(index).toString());
    });
    connect(m_transactionType, &QComboBox::activated, this, [this](int index) {
        DataService& data = DataService::instance();
        // An entry without data counts as a sale.
        const QVariant value = m_transactionType->itemData(index);
        data.invoice.transactionType = value.isValid() ? TransactionType(value.toInt()) : TransactionType::Sale;
        data.notifyListeners();
    });
    connect(m_clear, &QToolButton::clicked, this, &InvoiceTop::askClear);
    connect(m_discount, &QToolButton::clicked, this, [this] {
        invoice_sheets::open(this, QStringLiteral("DiscountDialog"), QStringLiteral("popust-na-račun"));
    });
    // Fills both boxes and sets the visibility at once, so the row is right before the first
    // notification arrives.
    refresh();
}

void InvoiceTop::refresh()
{
    const DataService& data = DataService::instance();
    const bool eInvoice = data.isEInvoice;
    const bool readOnly = data.isReadOnlyInvoice;

    fill(m_invoiceType, invoice_choices::invoiceTypeChoices(data), invoice_choices::selectedInvoiceType(data));
    m_invoiceType->setEnabled(!readOnly);

    QList<invoice_choices::Choice> transactions;
    for (const TransactionType type : invoice_choices::transactionTypeChoices(data))
        transactions.append({ QString::number(int(type)), translate(toShortString(type)) });
    fill(m_transactionType, transactions, QString::number(int(data.invoice.transactionType)));
    // The item data are the enum values as numbers; the combo reads them back with toInt().
    m_transactionType->setEnabled(!readOnly);
    // An e-invoice hides the transaction type and the details menu. The discount button takes
    // their place, but only for a cashier with the discount right.
    m_transactionType->setVisible(!eInvoice);

    m_details->setVisible(!eInvoice);
    m_discount->setVisible(eInvoice && invoice_choices::cashierMay(data, QStringLiteral("discount")));
}

void InvoiceTop::selectType(const QString& value)
{
    DataService& data = DataService::instance();
    // Only the flag marks the e-invoice; the stored invoiceType stays as it was. The discounts
    // zeroed below are not kept here, so choosing another type later does not bring them back.
    if (value == invoice_choices::kEInvoice) {
        data.isEInvoice = true;
        data.globalDiscount = 0;
        std::optional<QString> withoutCategory;
        for (Item& line : data.invoice.items) {
            line.discount = 0;
            // The discount amount goes with the percent, or the line would still be sent
            // discounted.
            line.discountAmount = 0;
            // The total is rebuilt without the discount: 3 pieces at 200 with 10 % off go from 540
            // back to 600.
            line.totalAmount = line.quantity * line.unitPrice;
            // Only the first line without a tax category is remembered, because the toast names
            // one article. A missing and an empty category count the same.
            if (!withoutCategory && (!line.taxCategory || line.taxCategory->isEmpty()))
                withoutCategory = line.name;
        }
        // The toast informs but does not stop the switch: the mode stays on and the listeners are
        // still told.
        if (withoutCategory)
            Notifier::instance().showToast(
                translate(QStringLiteral("eInvoice_articleCategory"), { { QStringLiteral("p"), *withoutCategory } }),
                ToastType::error);
        data.notifyListeners();
        return;
    }
    // The enum is looked up by its full text, so "Normal" is searched as "InvoiceType.Normal". A
    // value that matches nothing returns before any state changes, so e-invoice mode also stays as
    // it was.
    const std::optional<InvoiceType> type = enumFromFullText<InvoiceType>(QStringLiteral("InvoiceType.") + value);
    if (!type)
        return;
    data.isEInvoice = false;
    data.invoice.invoiceType = *type;
    // A proforma drops the payments entered so far; the other types keep them.
    if (*type == InvoiceType::Proforma)
        data.invoice.payment.clear();
    data.notifyListeners();
}

void InvoiceTop::askClear()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The header may be destroyed while the question is open. The invoice is cleared even then;
    // only the signal needs the living widget.
    QPointer<InvoiceTop> self(this);
    YesNoOptions options;
    options.text = translate(QStringLiteral("clearInvoice"));
    options.onConfirm = [self] {
        DataService& data = DataService::instance();
        data.clearInvoice();
        data.cleanExternal();
        if (self)
            Q_EMIT self->cleared();
    };
    auto* dialog = new YesNoDialog(options);
    dialog->setObjectName(QStringLiteral("clearInvoiceDialog"));
    // The overlay is shown before the button gets the focus, so the keyboard can answer straight
    // away.
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    if (dialog->confirmButton())
        dialog->confirmButton()->setFocus();
}
