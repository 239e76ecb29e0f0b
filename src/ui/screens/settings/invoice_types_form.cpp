/*
 * Shows one tick box per invoice type and transaction type and stores the ticked ones as two
 * preference lists. A toggle reads the stored list again, changes one code in it through
 * changedList(), writes it back and calls refresh(), which sets every box from what is now stored.
 * The boxes hold no state of their own, so a box whose removal was overruled by the fallback ticks
 * itself again.
 */
#include "screens/settings/invoice_types_form.h"

#include "models/invoice/invoice_type.h"
#include "models/invoice/transaction_type.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/preference_keys.h"
#include "utils/scale.h"
#include "widgets/primitives/spoken_name.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One box: `name` is both the translation key and the end of the object name, and `invoice` picks
// which of the two lists `code` belongs to.
struct TypeBox {
    const char* name;
    int code;
    bool invoice; // else a transaction type
};

// The order is relied on: refresh() pairs m_boxes.at(i) with kTypes[i], and the constructor puts
// the gap between the groups before index 5, the first transaction type.
const TypeBox kTypes[] = {
    { "Normal", getInt(InvoiceType::Normal), true },
    { "Proforma", getInt(InvoiceType::Proforma), true },
    { "Copy", getInt(InvoiceType::Copy), true },
    { "Training", getInt(InvoiceType::Training), true },
    { "Advance", getInt(InvoiceType::Advance), true },
    { "Sale", getInt(TransactionType::Sale), false },
    { "Refund", getInt(TransactionType::Refund), false },
};

} // namespace

InvoiceTypesForm::InvoiceTypesForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceTypesForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(6));
    auto* header = new QLabel(this);
    header->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(header);
    m_texts << header;
    for (int i = 0; i < int(std::size(kTypes)); ++i) {
        if (i == 5)
            column->addSpacing(Scale::px(12));
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("typeBox_") + QString::fromLatin1(kTypes[i].name));
        // Named as the payment types' boxes are: its row and the heading over the column.
        spoken_name::fromKeys(box, QString::fromLatin1(kTypes[i].name), QStringLiteral("invoiceTypesActive"));
        column->addWidget(box);
        m_boxes << box;
        const TypeBox type = kTypes[i];
        connect(box, &QCheckBox::toggled, this, [this, type](bool on) {
            DataService& state = DataService::instance();
            // Without preferences the toggle is dropped before refresh(), so the box keeps its new
            // look but nothing is stored.
            if (!state.prefs)
                return;
            if (type.invoice)
                state.prefs->set(pref::allowedInvoiceTypes,
                    changedList(
                        state.getAllowedInvoiceTypes(false), type.code, on, getInt(InvoiceType::Normal)));
            else
                state.prefs->set(pref::allowedTransactionTypes,
                    changedList(state.getAllowedTransactionTypes(false), type.code, on,
                        getInt(TransactionType::Sale)));
            settings_save::changed();
            refresh();
        });
    }
    column->addSpacing(Scale::px(12));
    auto* note = new QLabel(this);
    note->setWordWrap(true);
    column->addWidget(note);
    m_texts << note;
    column->addStretch(1);
    refresh();
}

// Removing the code first keeps it from being listed twice. With current {3, 1}, adding 2 gives
// "1", "2", "3"; with current {2}, removing 2 with fallback 0 gives "0".
QStringList InvoiceTypesForm::changedList(QList<int> current, int code, bool on, int fallback)
{
    current.removeAll(code);
    if (on)
        current.append(code);
    if (current.isEmpty())
        current.append(fallback);
    std::sort(current.begin(), current.end());
    QStringList texts;
    for (int value : current)
        texts << QString::number(value);
    return texts;
}

void InvoiceTypesForm::refresh()
{
    const DataService& state = DataService::instance();
    const QList<int> invoices = state.getAllowedInvoiceTypes(false);
    const QList<int> transactions = state.getAllowedTransactionTypes(false);
    m_texts.at(0)->setText(translate(QStringLiteral("invoiceTypesActive")));
    m_texts.at(1)->setText(QStringLiteral("• ") + translate(QStringLiteral("invoiceTypesActiveDesc")));
    for (int i = 0; i < m_boxes.size(); ++i) {
        QCheckBox* box = m_boxes.at(i);
        // Without the blocker, setChecked() would emit toggled, and the handler would write the
        // preferences and call refresh() again from inside this loop.
        const QSignalBlocker blocker(box);
        box->setText(translate(QString::fromLatin1(kTypes[i].name)));
        box->setChecked((kTypes[i].invoice ? invoices : transactions).contains(kTypes[i].code));
    }
}

void InvoiceTypesForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
