/*
 * Lets the cashier enter the last advance receipt's number and moment, the amount paid and its
 * tax, holding them in text controllers until OK. The constructor fills the controllers from
 * DataService; the receipt lookup, the date picker and Cancel change just the controllers, and
 * setData() is the one place that writes back. The network and picker steps are detached
 * coroutines, so they hold the dialog through a QPointer and test it after waiting. A read-only
 * invoice turns the editing paths into no-ops and OK into a plain close.
 */
#include "screens/invoice/final_invoice_dialog.h"

#include "keyboard/escape_route.h"
#include "keyboard/focus_return.h"
#include "screens/invoice/line_edit.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/viewers/page_closer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The two formats differ by the dot after the year: 05.03.2024 14:07:09 from the stored value or
// the picker, 05.03.2024. 14:07:09 from a receipt that was looked up. Either text may be in the
// field at OK, so checkDateFormat() has to accept both.
const QString kFinalDisplayFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");
const QString kFinalFoundFormat = QStringLiteral("dd.MM.yyyy. HH:mm:ss");

// A missing amount is shown as a formatted zero, not as an empty field, which matters because
// setData() treats an empty amount differently from zero.
QString amountText(std::optional<double> value)
{
    return getDoubleInPriceFormat(value.value_or(0));
}

// Text without a readable number counts as 0, so an amount does not stop OK the way a refused date
// does.
double readAmount(const QString& text)
{
    return line_edit::readField(text.trimmed()).value_or(0);
}

} // namespace

FinalInvoiceDialog::FinalInvoiceDialog(QWidget* parent)
    : QWidget(parent)
    , m_number(new TextController(QString(), this))
    , m_dateTime(new TextController(QString(), this))
    , m_paid(new TextController(QString(), this))
    , m_tax(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("finalInvoiceDialog"));
    const DataService& data = DataService::instance();
    // Copied once: the inputs and the handlers go by this value, so a later change of the flag in
    // DataService does not reach an open dialog.
    m_readOnly = data.isReadOnlyInvoice;

    if (data.advanceAmounts) {
        m_paid->setText(amountText(data.advanceAmounts->value(QStringLiteral("advancePaid"))));
        m_tax->setText(amountText(data.advanceAmounts->value(QStringLiteral("advanceTax"))));
    }
    if (data.advanceLastInvoiceDateTime)
        m_dateTime->setText(data.advanceLastInvoiceDateTime->toLocalTime().toString(kFinalDisplayFormat));
    if (data.advanceLastInvoiceNumber)
        m_number->setText(*data.advanceLastInvoiceNumber);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));

    // Builds one row and appends it to the column, so the order of the calls below is the order on
    // screen. The key serves both as the translation key of the label and as the object name of
    // the input.
    auto field = [this, column](TextController* controller, const QString& key, const QString& icon, bool amount,
                                QToolButton* button, std::function<void()> onSubmitted = {}) {
        MainInputOptions options;
        options.onSubmitted = std::move(onSubmitted);
        options.controller = controller;
        options.labelText = translate(key);
        options.hintText = options.labelText;
        options.icon = icon;
        options.width = Scale::exact(340);
        options.readOnly = m_readOnly;
        options.numeric = amount;
        if (amount)
            options.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
        // Clearing goes straight to the controller and not through typing, so the read-only flag
        // is tested here as well.
        options.onClear = [this, controller] {
            if (!m_readOnly)
                controller->clear();
        };
        auto* input = new MainInput(options, this);
        input->setObjectName(key);
        // The limit counts characters, separator included: 12345678901.23 is exactly 14 and still
        // fits.
        if (amount)
            input->lineEdit()->setMaxLength(14);
        auto* row = new QHBoxLayout;
        row->addWidget(input);
        if (button)
            row->addWidget(button, 0, Qt::AlignBottom);
        row->addStretch(1);
        column->addLayout(row);
        return input;
    };
    // Both buttons are made before the rows because field() places them beside their inputs.
    m_search = iconButton(QStringLiteral("advanceSearch"), QStringLiteral("search"), translate(QStringLiteral("advanceLastInvoiceNumber")), this);
    m_clock = iconButton(QStringLiteral("advanceClock"), QStringLiteral("schedule"), translate(QStringLiteral("advanceLastInvoiceDateTime")), this);
    // Enter in the number moves on to the date, past the search button that Tab stops at.
    auto dateEdit = std::make_shared<QPointer<QLineEdit>>();
    // The date input does not exist yet when this callback is made. It therefore captures a shared
    // holder that is filled after the next call; the QPointer inside turns null if the line edit
    // is deleted.
    MainInput* numberInput = field(m_number, QStringLiteral("advanceLastInvoiceNumber"), QStringLiteral("description"), false,
                                   m_search, [dateEdit] {
                                       if (*dateEdit)
                                           (*dateEdit)->setFocus(Qt::TabFocusReason);
                                   });
    MainInput* dateInput = field(m_dateTime, QStringLiteral("advanceLastInvoiceDateTime"), QStringLiteral("calendar_today"),
                                 false, m_clock);
    *dateEdit = dateInput->lineEdit();
    MainInput* paidInput = field(m_paid, QStringLiteral("advancePaid"), QStringLiteral("payments"), true, nullptr);
    MainInput* taxInput = field(m_tax, QStringLiteral("advanceTax"), QStringLiteral("payments"), true, nullptr);
    connect(m_search, &QToolButton::clicked, this, [this] { startDetached(findAndPopulate(), QStringLiteral("advance search")); });
    connect(m_clock, &QToolButton::clicked, this, [this] { startDetached(pickDateTime(), QStringLiteral("advance date")); });

    m_actions = new ActionButtons([this] { setData(); }, std::nullopt, [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);

    // Tab follows the screen order: each button after the field it belongs to.
    const QList<QWidget*> chain { numberInput->lineEdit(), m_search, dateInput->lineEdit(), m_clock, paidInput->lineEdit(),
                                  taxInput->lineEdit(), m_actions->okButton(), m_actions->cancelButton() };
    // setTabOrder() links one pair at a time, so the eight widgets need seven calls, starting with
    // the second. Qt needs both widgets of a pair in the same window, which is why this follows
    // the building of the rows and the action buttons.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Escape leaves without setData(), so whatever was typed is dropped.
    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    focus_return::focusWhenShown(numberInput->lineEdit());
    // A QCoro task runs at once up to its first suspension, possibly inside this constructor, so
    // it is started after the members it uses have been set.
    startDetached(setRefDocNrInvoice(), QStringLiteral("advance number prefix"));
}

QCoro::Task<void> FinalInvoiceDialog::setRefDocNrInvoice()
{
    // The task is detached and may outlast the dialog; no member may be touched after the wait
    // until this pointer has been tested.
    QPointer<FinalInvoiceDialog> self(this);
    // An unreadable answer still leaves the field ready, with the fiscal unit's prefix.
    const QString prefix = co_await lastRefNrPrefix();
    if (!self)
        co_return;
    m_prefix = prefix;
    // A stored number wins over the bare prefix, which is just a starting point for typing.
    const DataService& data = DataService::instance();
    // The cashier may have typed meanwhile: only an untouched field takes the prefix.
    if (m_number->text().isEmpty())
        m_number->setText(data.advanceLastInvoiceNumber.value_or(m_prefix));
    // Emitted even when the cashier's own text was kept, so a listener can wait for the answer but
    // must not assume that the field changed.
    Q_EMIT numberReady();
}

QCoro::Task<void> FinalInvoiceDialog::findAndPopulate()
{
    if (m_readOnly)
        co_return;
    QPointer<FinalInvoiceDialog> self(this);
    // Read before the wait, so typing during the lookup does not change which receipt is asked
    // for.
    const QString number = m_number->text().trimmed();
    std::optional<TransactionResponse> found;
    try {
        PosMwUtils::TransactionOptions options;
        options.advanced = true;
        found = co_await PosMwUtils::getTransaction(number, options);
    } catch (const std::exception&) {
        // A failed request is treated like a receipt that was not found: both reach the same toast
        // and leave the fields as they were.
        found.reset();
    }
    if (!self)
        co_return;
    if (!found) {
        Notifier::instance().showToast(translate(QStringLiteral("cantFindAdvanceTransaction")), ToastType::error);
        co_return;
    }
    // The result goes to the fields alone, so the cashier can still correct it or leave with
    // Escape; DataService changes at OK.
    m_dateTime->setText(found->invoiceResponse.sdcDateTime.toLocalTime().toString(kFinalFoundFormat));
    m_paid->setText(amountText(found->advancePaidTotalAmount));
    m_tax->setText(amountText(found->advanceTaxTotalAmount));
}

QCoro::Task<void> FinalInvoiceDialog::pickDateTime()
{
    if (m_readOnly)
        co_return;
    QPointer<FinalInvoiceDialog> self(this);
    // The picker gives no value when nothing was chosen, and the field then keeps its text.
    const std::optional<QDateTime> chosen = co_await showDateTimeDialog(this, m_dateTime);
    if (self && chosen)
        m_dateTime->setText(chosen->toLocalTime().toString(kFinalDisplayFormat));
}

void FinalInvoiceDialog::cleanForm()
{
    // Cancel has no effect on a read-only invoice. Otherwise it empties the fields and leaves
    // DataService untouched.
    if (m_readOnly)
        return;
    m_number->clear();
    m_dateTime->clear();
    m_paid->clear();
    m_tax->clear();
}

void FinalInvoiceDialog::setData()
{
    if (m_readOnly) {
        closeSheet();
        return;
    }
    DataService& data = DataService::instance();
    // The date is read first: a refused date writes nothing at all.
    std::optional<QDateTime> moment;
    if (!m_dateTime->text().trimmed().isEmpty()) {
        moment = checkDateFormat(*m_dateTime);
        if (!moment) {
            Notifier::instance().showToast(translate(QStringLiteral("errorDateTimeFormat")), ToastType::error);
            return;
        }
    }
    const QString paid = m_paid->text().trimmed();
    const QString tax = m_tax->text().trimmed();
    // The two amounts are stored as a pair: a paid amount of 1200 with an empty tax clears both. A
    // typed 0 is not empty and is stored.
    if (paid.isEmpty() || tax.isEmpty()) {
        data.advanceAmounts.reset();
    } else {
        data.advanceAmounts = AdvanceAmounts { { QStringLiteral("advanceTax"), readAmount(tax) },
                                               { QStringLiteral("advancePaid"), readAmount(paid) } };
    }
    const QString number = m_number->text().trimmed();
    const std::optional<Status>& status = data.lpfrStatus;
    // With the uid ABCD1234 the prefix is ABCD1234-ABCD1234-. A field holding just that means no
    // number was entered and is not stored, while ABCD1234-ABCD1234-57 is. Without a uid there is
    // nothing to compare with, and any text that is not empty is stored.
    const QString uidPrefix = status && status->uid ? *status->uid + QLatin1Char('-') + *status->uid + QLatin1Char('-') : QString();
    if (!number.isEmpty() && (uidPrefix.isEmpty() || number != uidPrefix))
        data.advanceLastInvoiceNumber = number;
    if (moment)
        data.advanceLastInvoiceDateTime = moment;
    // Listeners are told once, after the last write, so they do not see new amounts beside an old
    // number.
    data.notifyListeners();
    closeSheet();
}

void FinalInvoiceDialog::closeSheet()
{
    // At once: keys that follow the Escape closely (a scan) must find the keyboard back beneath.
    // The sheet and the page are deleted later.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        // A sheet whose navigator is missing or refuses the removal does not end the search: the
        // loop goes on upwards, and when no sheet could be removed the dialog closes as a page of
        // its own.
        if (auto* sheet = qobject_cast<ModalSheet*>(up)) {
            if (Navigator* navigator = Navigator::of(sheet); navigator && navigator->removeOverlay(sheet))
                return;
        }
    }
    closeOwnPage(this);
}
