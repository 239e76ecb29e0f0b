/*
 * Keeps one text controller per usable payment type; their texts are where the amounts live until
 * confirmation. A change leads to _getPayed, which sums them with the advance into m_paidSum and
 * refreshes the header and rest button. Input comes from typing, from the check button that gives
 * one type the rest, or from the banknote grid, which adds to the last focused field, m_active.
 * The check and rest buttons start confirmSoon once the total is covered, and that ends in
 * _setPayments, which OK calls directly. m_confirming holds off input and recomputation during the
 * wait.
 */
#include "screens/invoice/payment_dialog.h"

#include "keyboard/escape_route.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/bill_utils.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/detached_task.h"
#include "utils/formats.h"
#include "utils/icons.h"
#include "utils/input_formatter.h"
#include "utils/rounding.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/loading_hold.h"
#include "widgets/viewers/page_closer.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <chrono>

namespace {

constexpr int kFieldWidth = 380;
constexpr int kMinFieldWidth = 160;
const char* const kDenominations[] = { "1", "5", "10", "20", "50", "100", "200", "500", "1000", "2000", "5000" };

// Gives a decimal point, so the result must not be put into an amount field: readAmount would take
// "12.50" for 1250.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// The fiscal codes of the types the terminal offers here: the local list when it is set, else the
// middleware's.
QList<int> allowedTypeCodes()
{
    const DataService& ds = DataService::instance();
    QList<int> codes;
    if (ds.prefs) {
        // A local list that is set wins even when empty: no type is then allowed and the
        // middleware's list isn't read.
        if (const std::optional<QStringList> local = ds.prefs->get(pref::allowedPaymentTypes)) {
            for (const QString& entry : *local) {
                bool ok = false;
                const int code = entry.trimmed().toInt(&ok);
                if (ok)
                    codes.append(code);
            }
            return codes;
        }
    }
    if (!ds.deviceSettings || !ds.deviceSettings->is_object())
        return codes;
    const Json& list = json::field(*ds.deviceSettings, "allowedPaymentTypes");
    if (!list.is_array())
        return codes;
    for (const Json& entry : list) {
        bool ok = false;
        const int code = json::valueText(entry).trimmed().toInt(&ok);
        if (ok)
            codes.append(code);
    }
    return codes;
}

} // namespace

const QList<PaymentType>& PaymentDialog::typeOrder()
{
    // m_usable and m_shown are filled by walking this list and so keep its order.
    static const QList<PaymentType> order = { PaymentType::Cash, PaymentType::Card, PaymentType::Check,
        PaymentType::Voucher, PaymentType::WireTransfer, PaymentType::MobileMoney, PaymentType::Other };
    return order;
}

double PaymentDialog::readAmount(const QString& text)
{
    // The dots go first, or the decimal point made from the comma would be dropped too. "1.234,50"
    // becomes "1234,50" and then "1234.50", so 1234.5; "12.50" becomes 1250.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char('.'));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    return readFiniteNumber(plain).value_or(0);
}

void PaymentDialog::show(QWidget* context, double total, const QString& anchor)
{
    ModalOptions options;
    options.anchor = anchor;
    startDetached(myModal(context, new PaymentDialog(total), options), QStringLiteral("the payment dialog"));
}

PaymentDialog::PaymentDialog(double total, QWidget* parent)
    : QWidget(parent)
    , m_total(total)
{
    // Closing without confirming writes nothing.
    escape_route::onEscape(this, [this] {
        closeSelf();
        return true;
    });
    setObjectName(QStringLiteral("paymentDialog"));
    const QList<int> allowed = allowedTypeCodes();
    for (const PaymentType type : typeOrder()) {
        // A type without row data gets no controller, so it is neither shown nor counted nor
        // written. One with data but no allowed code stays in m_usable and works without a row.
        if (!bill_utils::getDataByType(type, nullptr))
            continue;
        m_usable.append(type);
        m_controllers.insert(type, new TextController(QString(), this));
        if (allowed.contains(getInt(type)))
            m_shown.append(type);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(8));

    auto* header = new QHBoxLayout;
    auto* sums = new QVBoxLayout;
    m_totalLabel = new QLabel;
    m_totalLabel->setObjectName(QStringLiteral("paymentTotal"));
    m_paidLabel = new QLabel;
    m_paidLabel->setObjectName(QStringLiteral("paymentPaid"));
    for (QLabel* label : { m_totalLabel, m_paidLabel }) {
        label->setWordWrap(true);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        sums->addWidget(label);
    }
    header->addLayout(sums, 1);
    m_modeSwitch = new QCheckBox(translate(QStringLiteral("denomPaymentInput")));
    m_modeSwitch->setObjectName(QStringLiteral("denominationsSwitch"));
    header->addWidget(m_modeSwitch, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(header);

    auto* rowsHost = new QWidget;
    buildRows(rowsHost);
    column->addWidget(rowsHost);

    m_grid = buildGrid();
    column->addWidget(m_grid);

    // The button labelled cancel empties the amounts and leaves the dialog open, unlike Escape.
    m_actions = new ActionButtons([this] { _setPayments(); }, QStringLiteral("OK"), [this] { _cleanForm(); },
                                  translate(QStringLiteral("cancel")));
    column->addWidget(m_actions);
    column->addStretch(1);

    // _initData writes to the labels, the rest button and the switch, so it runs after all of them
    // exist. It also runs before the switch is connected: otherwise loading the saved mode would
    // write the preference back.
    _initData();
    connect(m_modeSwitch, &QCheckBox::toggled, this, [this](bool on) {
        setDenominationsMode(on);
        if (DataService::instance().prefs)
            DataService::instance().prefs->set(pref::denominationsPaymentInput, on);
    });
    applyMode();
}

void PaymentDialog::buildRows(QWidget* host)
{
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Scale::px(4));
    for (const PaymentType type : std::as_const(m_shown)) {
        const std::optional<bill_utils::PaymentTypeRow> data = bill_utils::getDataByType(type, nullptr);
        Row row;
        row.widget = new QWidget;
        row.widget->setObjectName(QStringLiteral("paymentRow_") + data->label);
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 0, 0, 0);

        MainInputOptions options;
        options.controller = m_controllers.value(type);
        options.hintText = translate(data->label);
        options.icon = data->icon;
        options.numeric = true;
        options.width = Scale::px(kFieldWidth);
        options.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
        // Enter confirms the split as OK does; in the banknote mode as the rest button does.
        options.onSubmitted = [this] {
            if (m_denominationsMode)
                restPressed();
            else
                _setPayments();
        };
        options.onClear = [this] { _getPayed(false); };
        row.input = new MainInput(options);
        // The field takes the row's width, whatever the sheet's.
        row.input->setMinimumWidth(Scale::px(kMinFieldWidth));
        row.input->setMaximumWidth(QWIDGETSIZE_MAX);
        row.input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row.input->lineEdit()->setObjectName(QStringLiteral("paymentField_") + data->label);
        row.input->lineEdit()->installEventFilter(this);
        line->addWidget(row.input, 1);
        if (data->suffixImage) {
            auto* suffix = new QLabel;
            suffix->setObjectName(QStringLiteral("paymentSuffixImage"));
            suffix->setPixmap(QPixmap(QStringLiteral(":/") + *data->suffixImage)
                                  .scaledToHeight(Scale::px(24), Qt::SmoothTransformation));
            line->addWidget(suffix);
        }
        row.check = new QToolButton;
        row.check->setObjectName(QStringLiteral("paymentRestButton"));
        row.check->setIcon(Icons::icon(QStringLiteral("check_circle"), palette().color(QPalette::Highlight), 28));
        row.check->setIconSize(Scale::size(28, 28));
        row.check->setToolTip(translate(QStringLiteral("rest")));
        // Seven of them stand one under another: each says which payment it fills.
        row.check->setAccessibleName(row.check->toolTip() + QStringLiteral(": ") + translate(data->label));
        row.check->setFocusPolicy(Qt::StrongFocus);
        connect(row.check, &QToolButton::clicked, this, [this, type] { takeRest(type); });
        line->addWidget(row.check);

        // m_confirming is set while _cleanForm empties the fields and while confirmSoon waits;
        // both call _getPayed themselves afterwards, so no change is missed.
        connect(m_controllers.value(type), &TextController::textChanged, this, [this] {
            if (!m_confirming)
                _getPayed(false);
        });
        m_rows.insert(type, row);
        rows->addWidget(row.widget);
    }
}

QWidget* PaymentDialog::buildGrid()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("denominationGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, Scale::px(8), 0, 0);
    layout->setSpacing(Scale::px(6));
    int index = 0;
    for (const char* value : kDenominations) {
        auto* button = new QPushButton(QString::fromLatin1(value));
        button->setObjectName(QStringLiteral("denominationButton"));
        // Clicks leave the focus in the amount field; Tab still reaches the buttons.
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumHeight(Scale::px(44));
        const double amount = QString::fromLatin1(value).toDouble();
        connect(button, &QPushButton::clicked, this, [this, amount] { addToActive(amount); });
        // Four to a row: 5000 has index 10 and lands in row 2, column 2, and the rest button takes
        // index 11, the last cell of the third row.
        layout->addWidget(button, index / 4, index % 4);
        m_gridButtons.append(button);
        ++index;
    }
    m_restButton = new QPushButton;
    m_restButton->setObjectName(QStringLiteral("denominationRest"));
    m_restButton->setFocusPolicy(Qt::TabFocus);
    m_restButton->setMinimumHeight(Scale::px(44));
    connect(m_restButton, &QPushButton::clicked, this, &PaymentDialog::restPressed);
    layout->addWidget(m_restButton, index / 4, index % 4);
    for (int c = 0; c < 4; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

void PaymentDialog::_initData()
{
    const DataService& ds = DataService::instance();
    m_denominationsMode = ds.prefs ? ds.prefs->get(pref::denominationsPaymentInput) : false;
    m_advancePaid = ds.advancePaid().value_or(0);
    // Hidden types are loaded too: _setPayments replaces the whole list, so a type skipped here
    // would lose its payment. A type with no payment gets an empty text and is left out again on
    // writing.
    for (const PaymentType type : std::as_const(m_usable)) {
        QString text;
        for (const Payment& payment : ds.invoice.payment) {
            if (payment.paymentType == type) {
                text = getDoubleInPriceFormat(payment.amount);
                break;
            }
        }
        m_controllers.value(type)->setText(text);
    }
    _getPayed(false);
    m_modeSwitch->setChecked(m_denominationsMode);
    // The Cash field is the active one once it shows.
    if (m_rows.contains(PaymentType::Cash))
        m_active = PaymentType::Cash;
}

// Called by code or by the switch's toggled signal. When code calls it, m_denominationsMode is
// stored before the switch is set; toggled then calls back in here, finds both equal and takes the
// early return, so the two don't chase each other.
void PaymentDialog::setDenominationsMode(bool on)
{
    if (m_denominationsMode == on && m_modeSwitch->isChecked() == on) {
        applyMode();
        return;
    }
    m_denominationsMode = on;
    if (m_modeSwitch->isChecked() != on)
        m_modeSwitch->setChecked(on);
    applyMode();
}

// Swaps the two ways to confirm. The banknote mode hides OK and the check buttons and shows the
// grid with its rest button, plus a clear action in each field; the plain mode does the reverse.
void PaymentDialog::applyMode()
{
    for (const Row& row : std::as_const(m_rows)) {
        row.check->setVisible(!m_denominationsMode);
        row.input->clearAction()->setVisible(m_denominationsMode);
    }
    m_grid->setVisible(m_denominationsMode);
    m_actions->setVisible(!m_denominationsMode);
}

double PaymentDialog::_getAmount(PaymentType type) const
{
    const TextController* controller = m_controllers.value(type);
    return controller ? readAmount(controller->text()) : 0;
}

// Rereads the fields in full on each call rather than adjusting the old sum. With autoConfirm it
// also starts the delayed confirmation once the total is covered; typing passes false, so a
// half-typed amount doesn't close the dialog.
void PaymentDialog::_getPayed(bool autoConfirm)
{
    double sum = m_advancePaid;
    for (const PaymentType type : std::as_const(m_usable))
        sum += _getAmount(type);
    // Rounded before any comparison: 100,10 + 200,20 covers 300,30.
    m_paidSum = rounding::money(sum);
    updateHeader();
    if (autoConfirm && m_paidSum >= m_total)
        startDetached(confirmSoon(), QStringLiteral("confirming the payments"));
}

// Works from m_paidSum as _getPayed last left it. 300.30 with 200 paid gives "100.30"; an exact or
// overpaid sum gives the literal "0.00", which updateHeader and takeRest compare with, so the text
// must stay the same in all three.
QString PaymentDialog::rest() const
{
    const double left = rounding::money(m_total - m_paidSum);
    return left > 0 ? twoDecimals(left) : QStringLiteral("0.00");
}

void PaymentDialog::updateHeader()
{
    m_totalLabel->setText(translate(QStringLiteral("total")) + QStringLiteral(": ") + twoDecimals(m_total));
    m_paidLabel->setText(translate(QStringLiteral("payed")) + QStringLiteral(": ") + twoDecimals(m_paidSum));
    const QString left = rest();
    m_restButton->setText(left == QLatin1String("0.00") ? QStringLiteral("OK") : left);
}

// Empties the hidden types too, so afterwards m_paidSum is the advance alone.
void PaymentDialog::_cleanForm()
{
    m_confirming = true; // one recomputation for the whole form
    for (const PaymentType type : std::as_const(m_usable))
        m_controllers.value(type)->clear();
    m_confirming = false;
    _getPayed(false);
}

// Gives one type whatever the others leave open, counting its own amount as free. Total 100, Cash
// 30, Card 20: Card gets 100 - 50 + 20 = 70. If nothing is left, the form is cleared first, so
// with Cash 100 and no advance a press on Card moves the whole 100 to Card.
void PaymentDialog::takeRest(PaymentType type)
{
    if (m_confirming)
        return;
    if (rest() == QLatin1String("0.00"))
        _cleanForm();
    const double amount = rounding::money(m_total - m_paidSum + _getAmount(type));
    m_controllers.value(type)->setText(getDoubleInPriceFormat(amount));
    _getPayed(true);
}

// Adds one banknote or coin to the active field: 50 in it and a press on 20 make 70. The sum may
// pass the total, and reaching it doesn't confirm; the rest button does that.
void PaymentDialog::addToActive(double amount)
{
    if (!m_active || m_confirming || !m_rows.contains(*m_active))
        return;
    const PaymentType type = *m_active;
    const double sum = rounding::money(_getAmount(type) + amount);
    m_controllers.value(type)->setText(getDoubleInPriceFormat(sum));
    m_rows.value(type).input->lineEdit()->setFocus(Qt::OtherFocusReason);
    _getPayed(false);
}

// Tops the active field up by what is left: total 500 with 200 in Cash leaves 300, and Cash
// becomes 500. With nothing left, the amounts stay and the press only confirms. Without an active
// field nothing happens.
void PaymentDialog::restPressed()
{
    if (!m_active || m_confirming || !m_rows.contains(*m_active))
        return;
    const double left = rounding::money(m_total - m_paidSum);
    if (left > 0) {
        const PaymentType type = *m_active;
        m_controllers.value(type)->setText(getDoubleInPriceFormat(rounding::money(_getAmount(type) + left)));
        m_rows.value(type).input->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    _getPayed(true);
}

// Keeps the filled-in amounts on screen for kAutoConfirmMs, then writes them. A second call during
// the wait returns at once, so only one confirmation runs.
QCoro::Task<void> PaymentDialog::confirmSoon()
{
    if (m_confirming)
        co_return;
    m_confirming = true;
    // The dialog can be destroyed during the wait, so this pointer is checked before the code
    // below touches a member.
    QPointer<PaymentDialog> self(this);
    {
        // Nothing reaches the dialog while it waits to confirm.
        LoadingHold spinner(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds(kAutoConfirmMs));
    }
    if (!self)
        co_return;
    // Cleared before the calls below, as _setPayments refuses to run while it is set.
    m_confirming = false;
    // The fields are read again: they are what gets written.
    _getPayed(false);
    _setPayments();
}

// Anything but a refund is written whether the amounts fall short of the total or pass it.
bool PaymentDialog::_setPayments()
{
    if (m_confirming)
        return false;
    QList<Payment> payments;
    for (const PaymentType type : std::as_const(m_usable)) {
        // Empty text means no payment of that type, while a typed 0 is written as a payment of 0.
        if (m_controllers.value(type)->text().trimmed().isEmpty())
            continue;
        payments.append(Payment { .amount = _getAmount(type), .paymentType = type });
    }
    DataService& ds = DataService::instance();
    ds.setPayments(payments);
    if (ds.invoice.transactionType == TransactionType::Refund && ds.currentPaymentSum() > ds.currentSum()) {
        showToast(translate(QStringLiteral("printErr3100")), ToastOptions().inContext(this).withType(ToastType::error));
        return false;
    }
    Q_EMIT confirmed();
    closeSelf();
    return true;
}

void PaymentDialog::closeSelf()
{
    closeEnclosingRoute(this);
}

bool PaymentDialog::eventFilter(QObject* watched, QEvent* event)
{
    // m_active isn't cleared on focus loss, so the grid still knows its field after Tab has moved
    // to a button. The event is passed on, as the field needs it to take the focus.
    if (event->type() == QEvent::FocusIn) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it->input->lineEdit() == watched)
                m_active = it.key();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaymentDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Acts once: a later show doesn't move the focus. With no shown type there is no field to look
    // up, and first() must not be called on an empty list.
    if (m_focused || m_shown.isEmpty())
        return;
    m_focused = true;
    // The Cash field takes the keyboard when it shows, else the first field.
    const PaymentType first = m_rows.contains(PaymentType::Cash) ? PaymentType::Cash : m_shown.first();
    QPointer<QLineEdit> edit = m_rows.value(first).input->lineEdit();
    // Only while the field still shows: a dialog closed meanwhile must not take the focus back
    // from the screen beneath (a held print button would lose its hold).
    QTimer::singleShot(0, this, [edit] {
        if (edit && edit->isVisible())
            edit->setFocus(Qt::OtherFocusReason);
    });
}


QLineEdit* PaymentDialog::field(PaymentType type) const
{
    const auto it = m_rows.constFind(type);
    return it == m_rows.cend() ? nullptr : it->input->lineEdit();
}

QToolButton* PaymentDialog::checkButton(PaymentType type) const
{
    const auto it = m_rows.constFind(type);
    return it == m_rows.cend() ? nullptr : it->check;
}

QPushButton* PaymentDialog::denominationButton(const QString& label) const
{
    // The rest button isn't in m_gridButtons, so its changing text is not matched, and a label
    // outside kDenominations gives null.
    for (QPushButton* button : m_gridButtons) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}
