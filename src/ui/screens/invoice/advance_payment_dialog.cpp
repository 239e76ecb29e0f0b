/*
 * Lets the user split an advance over the tax labels of the invoice's items, one amount per label.
 * initData collects the amounts and separates labels with a current rate from those without; the
 * constructor then builds a field per known label and fills in the default split. Field changes
 * run sumAdvance, which keeps the summary current. setPayments checks the split, stores it in
 * DataService, asks for the sheet to close and calls the confirm callback; if a check fails, the
 * dialog stays open and nothing is stored.
 */
#include "screens/invoice/advance_payment_dialog.h"

#include "keyboard/escape_route.h"
#include "screens/invoice/line_edit.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/navigator.h"
#include "utils/rounding.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/viewers/page_closer.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Blank text and text that does not read both count as 0, so a half-typed amount does not disturb
// the sum.
double valueOf(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : line_edit::readField(text).value_or(0);
}

// Gives amounts a form that can be compared as text, without the tiny differences of binary
// fractions.
QString fixed2(double value)
{
    return QString::number(rounding::money(value), 'f', 2);
}

QString rateText(double rate)
{
    // 20 as "20.0", 10.5 as "10.5".
    QString text = QString::number(rate, 'f', 2);
    // Stops at one decimal: "20.00" loses a zero and becomes "20.0", which ends in ".0" and stays;
    // "10.50" becomes "10.5".
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text;
}

} // namespace

AdvancePaymentDialog::AdvancePaymentDialog(std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("advancePaymentDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));

    auto* title = new QLabel(translate(QStringLiteral("advancesAmounts")), this);
    title->setObjectName(QStringLiteral("advanceTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    column->addWidget(title);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("advanceSummary"));
    m_summary->setTextFormat(Qt::RichText);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("advanceError"));
    m_error->setProperty("tone", QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    // Must come before the fields: it fills m_fieldLabels, which the loop walks, and m_missing,
    // which decides whether the error shows.
    initData();

    const DataService& data = DataService::instance();
    const QList<TaxRate> rates = line_edit::currentRates(data.lpfrStatus);
    for (const QString& label : m_fieldLabels) {
        // The search succeeds for each of these labels, since initData kept only those found among
        // the same current rates; the result is therefore used without a check against the end.
        const auto rate = std::find_if(rates.begin(), rates.end(), [&](const TaxRate& r) { return r.label == label; });
        auto* controller = new TextController(QString(), this);
        MainInputOptions options;
        options.controller = controller;
        options.labelText = label + QStringLiteral("  ") + rateText(rate->rate) + QLatin1Char('%');
        options.hintText = options.labelText;
        options.icon = QStringLiteral("add");
        options.width = Scale::exact(300);
        options.numeric = true;
        options.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
        options.onClear = [controller] { controller->clear(); };
        auto* input = new MainInput(options, this);
        input->setObjectName(QStringLiteral("advanceLabel_") + label);
        connect(controller, &TextController::textChanged, this, &AdvancePaymentDialog::sumAdvance);
        column->addWidget(input);
        // Both lists grow in step with m_fieldLabels, so one index serves all three. controller()
        // and input() rely on it.
        m_controllers.append(controller);
        m_inputs.append(input);
    }
    if (!m_missing.isEmpty()) {
        m_error->setText(translate(QStringLiteral("advancesLabelWithoutRate"), { { QStringLiteral("p"), m_missing.join(QStringLiteral(", ")) } }));
        m_error->show();
    }

    // The default split.
    const QMap<QString, double> shares = advance_split::defaultShares(m_input, m_fieldLabels);
    for (int i = 0; i < m_fieldLabels.size(); ++i)
        m_controllers[i]->setText(getDoubleInPriceFormat(shares.value(m_fieldLabels[i], 0)));
    // Filling the fields already re-sums through their signals; this call also sets the summary
    // when there are no fields.
    sumAdvance();

    m_actions = new ActionButtons([this] { setPayments(); }, std::nullopt, [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);

    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    if (!m_inputs.isEmpty()) {
        // Waits for the event loop, so the focus is set after construction has finished. The edit
        // is the timer's context, so nothing runs if it is destroyed first.
        QTimer::singleShot(0, m_inputs.first()->lineEdit(), [edit = m_inputs.first()->lineEdit()] {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        });
    }
}

// Takes the base from the remaining advance when DataService holds one as an object, and otherwise
// from the current sum. The base is the upper limit that setPayments checks against.
void AdvancePaymentDialog::initData()
{
    const DataService& data = DataService::instance();
    m_input.items = data.invoice.items;
    m_input.billTotal = data.currentSum();
    m_labels = advance_split::labelsOf(data.invoice.items);
    if (data.advanceRemaining && data.advanceRemaining->is_object()) {
        m_input.advanceBase = json::optNumber(*data.advanceRemaining, "advanceRemainingAmount").value_or(0);
        try {
            // A list that does not read is replaced by an empty one, so the dialog still opens.
            m_input.remainingByTax = json::optList<AdvancePayment>(*data.advanceRemaining, "advanceRemainingByTax", AdvancePayment::fromJson);
        } catch (const FormatException&) {
            m_input.remainingByTax = QList<AdvancePayment> {};
        }
    } else {
        m_input.advanceBase = data.currentSum();
    }
    const double paid = data.currentPaymentSum();
    // Payments already entered set the amount to split: with 500 paid and a base of 1200 it is
    // 500, with nothing paid it is 1200.
    m_input.advanceAmount = paid > 0 ? paid : m_input.advanceBase;

    // A label needs a current rate to be shown with it; one without is refused, not guessed.
    const QList<TaxRate> rates = line_edit::currentRates(data.lpfrStatus);
    for (const QString& label : m_labels) {
        const bool known = std::any_of(rates.begin(), rates.end(), [&](const TaxRate& r) { return r.label == label; });
        if (known)
            m_fieldLabels.append(label);
        else
            m_missing.append(label);
    }
    // Only the order of the fields is sorted; m_labels keeps its own order, which setPayments
    // follows.
    std::sort(m_fieldLabels.begin(), m_fieldLabels.end());
}

// Null for a label without a field, such as one that has no current rate.
TextController* AdvancePaymentDialog::controller(const QString& label) const
{
    const qsizetype index = m_fieldLabels.indexOf(label);
    return index < 0 ? nullptr : m_controllers[index];
}

MainInput* AdvancePaymentDialog::input(const QString& label) const
{
    const qsizetype index = m_fieldLabels.indexOf(label);
    return index < 0 ? nullptr : m_inputs[index];
}

// The first line of the summary shows the payments when there are any, otherwise the amount to
// split; the second shows the sum of the fields, so the user can compare the two.
void AdvancePaymentDialog::sumAdvance()
{
    double sum = 0;
    for (TextController* controller : m_controllers)
        sum += valueOf(controller->text());
    m_splitSum = rounding::money(sum);
    const double paid = DataService::instance().currentPaymentSum();
    const QString first = paid > 0
        ? translate(QStringLiteral("invoicePaymentSum")) + QStringLiteral(": ") + getDoubleInPriceFormat(paid)
        : translate(QStringLiteral("invoiceAmountSum")) + QStringLiteral(": ") + getDoubleInPriceFormat(m_input.advanceAmount);
    const QString second = translate(QStringLiteral("advanceAmountSum")) + QStringLiteral(": ") + getDoubleInPriceFormat(m_splitSum);
    m_summary->setText(QStringLiteral("<b>%1</b><br><b>%2</b>").arg(first.toHtmlEscaped(), second.toHtmlEscaped()));
}

void AdvancePaymentDialog::cleanForm()
{
    // The fields follow their controllers; each clear re-sums.
    for (TextController* controller : m_controllers)
        controller->clear();
    // Needed when there is no text to clear, as no field then signals a change.
    sumAdvance();
}

// The checks run in a fixed order and the first that fails shows its message and returns. A label
// without a rate blocks the split before any amount is looked at.
void AdvancePaymentDialog::setPayments()
{
    Notifier& notifier = Notifier::instance();
    if (!m_missing.isEmpty()) {
        notifier.showToast(m_error->text(), ToastType::error);
        return;
    }
    // Field values by label, then the list in the labels' first-occurrence order.
    QList<AdvancePayment> payments;
    double sum = 0;
    for (const QString& label : m_labels) {
        TextController* field = controller(label);
        // A blank field leaves its label out of the list, while a typed 0 stays in it with the
        // amount 0.
        if (!field || field->text().trimmed().isEmpty())
            continue;
        const double amount = valueOf(field->text());
        payments.append(AdvancePayment { .label = label, .amount = amount });
        sum += amount;
    }
    // Both sides are rounded, so a sum equal to the base passes despite small binary remainders.
    if (rounding::money(sum) > rounding::money(m_input.advanceBase)) {
        notifier.showToast(translate(QStringLiteral("advancesAmountsLimit")), ToastType::error);
        return;
    }
    const double paid = DataService::instance().currentPaymentSum();
    // With payments entered, the split has to match them to two decimals: 0.1 + 0.2 against 0.3
    // compares "0.30" with "0.30" and passes. Without payments this check does not apply.
    if (paid > 0 && fixed2(sum) != fixed2(paid)) {
        notifier.showToast(translate(QStringLiteral("advancesAmountsSumWarn"), { { QStringLiteral("p"), getDoubleInPriceFormat(paid) } }),
                           ToastType::warning);
        return;
    }
    if (!(sum > 0)) {
        notifier.showToast(translate(QStringLiteral("advancesAmountsZero")), ToastType::error);
        return;
    }
    const QMap<QString, double> caps = advance_split::caps(m_input);
    for (const AdvancePayment& payment : payments) {
        // A label without a cap is held to 0, so any positive rounded amount for it is refused.
        if (rounding::money(payment.amount) > caps.value(payment.label, 0)) {
            notifier.showToast(translate(QStringLiteral("advancesItemAmountWarn"), { { QStringLiteral("p"), payment.label } }),
                               ToastType::warning);
            return;
        }
    }
    // Stored before the callback runs, so the callback finds the new split in DataService.
    DataService::instance().advancePayment = payments;
    // This only schedules the closing, so the dialog and its m_onConfirm still exist for the call
    // that follows.
    closeSheet();
    if (m_onConfirm)
        m_onConfirm();
}

// The closing waits for the event loop, so the button or key handler that asked for it can finish
// first. It then looks upward for an enclosing ModalSheet its navigator can remove; if there is
// none, the dialog is treated as standing on a page of its own.
void AdvancePaymentDialog::closeSheet()
{
    QTimer::singleShot(0, this, [this] {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* sheet = qobject_cast<ModalSheet*>(up)) {
                if (Navigator* navigator = Navigator::of(sheet); navigator && navigator->removeOverlay(sheet))
                    return;
            }
        }
        closeOwnPage(this);
    });
}
