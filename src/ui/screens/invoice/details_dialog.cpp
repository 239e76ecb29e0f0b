/*
 * Edits what goes with the open invoice besides its lines: the reference document, buyer id, cost
 * centre, issue time, note and, for a pro-forma sale with the preference on, the IPS QR fields.
 * The constructor builds the form, fills it from the state service and asks for the reference
 * prefix. The lookup, the buyer picker and the time dialogs write only to the fields; setData
 * checks these and stores them in the invoice, while removeTax changes the invoice lines at once.
 * The coroutines hold a QPointer to the dialog, because the sheet can close while they wait.
 */
#include "screens/invoice/details_dialog.h"

#include "keyboard/escape_route.h"
#include "keyboard/focus_return.h"
#include "keyboard/form_return.h"
#include "localization/theme_applier.h"
#include "models/invoice/buyer_codes.h"
#include "screens/invoice/buyer_code_box.h"
#include "screens/invoice/buyer_picker.h"
#include "screens/invoice/ips_qr_section.h"
#include "screens/invoice/line_edit.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/ips_qr_rules.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/viewers/page_closer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Moments from the invoice and the time dialog use the first format, those from the transaction
// lookup the second, which has a dot after the year. Both land in the same fields, so setData's
// date check meets either form.
const QString kDisplayFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");
const QString kFoundFormat = QStringLiteral("dd.MM.yyyy. HH:mm:ss");
constexpr int kNoteMaxLines = 5;

QString shown(const std::optional<QDateTime>& moment)
{
    // Shown and read back as local time: a moment held in UTC keeps its instant.
    return moment ? moment->toLocalTime().toString(kDisplayFormat) : QString();
}

void errorToast(const QString& key)
{
    Notifier::instance().showToast(translate(key), ToastType::error);
}

QToolButton* fieldButton(const QString& objectName, const QString& icon, const QString& tip, QWidget* parent)
{
    QToolButton* button = iconButton(objectName, icon, tip, parent);
    button->setMinimumSize(Scale::size(40, 40));
    return button;
}

// A button beside a field is named by what it does to that field ("Пронађи: ..."), not after the
// field alone, which a screen reader would then announce twice in a row.
void nameByAction(QWidget* button, const QString& actionKey, const QString& fieldKey)
{
    button->setAccessibleName(translate(actionKey) + QStringLiteral(": ") + translate(fieldKey));
}

// Lifts the upper width limit, so that the input takes the room its row leaves, but keeps 120
// scaled pixels as the least width.
void expand(MainInput* input)
{
    input->setMinimumWidth(Scale::px(120));
    input->setMaximumWidth(QWIDGETSIZE_MAX);
    input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Picks the text for a number field from its code: a code 10 that the table holds gives the key
// "buyerId10", while no code, or one outside the table, gives plain "buyerId".
QString labelOf(const QString& prefix, const std::optional<int>& code, const QList<int>& table)
{
    return code && table.contains(*code) ? translate(prefix + QString::number(*code)) : translate(prefix);
}

} // namespace

// Besides deciding whether the section is shown, this guards the preferences pointer: buildLayout
// and setData read data.prefs for the payee only after it has returned true.
bool DetailsDialog::isIpsQrEnabled()
{
    const DataService& data = DataService::instance();
    return data.invoice.invoiceType == InvoiceType::Proforma && data.invoice.transactionType == TransactionType::Sale
        && data.prefs && data.prefs->isOn(pref::ipsQrEnabled);
}

DetailsDialog::DetailsDialog(QWidget* parent)
    : QWidget(parent)
    , m_refNumber(new TextController(QString(), this))
    , m_refTime(new TextController(QString(), this))
    , m_buyerNumber(new TextController(QString(), this))
    , m_costNumber(new TextController(QString(), this))
    , m_issueTime(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("detailsDialog"));
    const DataService& data = DataService::instance();
    // Both flags must be set before buildLayout, which reads them to lock the fields and to decide
    // on the QR section.
    m_readOnly = data.isReadOnlyInvoice;
    m_ipsShown = isIpsQrEnabled();
    buildLayout();

    // Opening, in order: the reference prefix is asked for; the codes, times and note are shown.
    const buyer_codes::CodedNumber buyer = buyer_codes::split(data.invoice.buyerId.value_or(QString()), &kBuyerIdCodes);
    m_buyerCode->setCode(buyer.code);
    m_buyerNumber->setText(buyer.number);
    const buyer_codes::CodedNumber cost
        = buyer_codes::split(data.invoice.buyerCostCenterId.value_or(QString()), &kBuyerCostCenterIdCodes);
    m_costCode->setCode(cost.code);
    m_costNumber->setText(cost.number);
    m_refTime->setText(shown(data.invoice.referentDocumentDT));
    m_note->setPlainText(data.note);
    m_issueTime->setText(shown(data.invoice.dateAndTimeOfIssue));
    // setCode does not emit codeChosen, so what depends on the codes is brought up to date by
    // hand, after both boxes are filled.
    updateBuyerLabel();
    updateCostLabel();
    updateRemoveTax();
    adjustNoteHeight();

    // A line moved to the zero rate elsewhere hides the tax-removal button.
    connect(&DataService::instance(), &DataService::changed, this, &DetailsDialog::updateRemoveTax);
    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    // Return and the keypad's Enter are different keys in Qt, so both get a shortcut. They work
    // from any child of the dialog, including the note, where a plain Return starts a new line.
    // Without auto-repeat a key held down does not run setData again.
    for (const QKeySequence& keys : { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* confirm = new QShortcut(keys, this, this, &DetailsDialog::setData);
        confirm->setContext(Qt::WidgetWithChildrenShortcut);
        confirm->setAutoRepeat(false);
    }
    // The fields own their Return (the reference moves on to its time, the others confirm); the
    // closed code lists confirm as those fields do.
    FormReturn::install(this, [this] { setData(); });
    // In a read-only invoice the reference field is locked, so the focus goes to the buyer search
    // button, which stays enabled.
    QWidget* first = m_readOnly ? static_cast<QWidget*>(m_clientSearch) : m_refInput->lineEdit();
    focus_return::focusWhenShown(first);
    startDetached(setRefDocNrInvoice(), QStringLiteral("details reference prefix"));
}

void DetailsDialog::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));

    // Builds one labelled field. The key serves as translation key and as object name, so changing
    // it changes both. onClear is given only for the two numbers that have a code box beside them.
    auto input = [this](TextController* controller, const QString& key, bool locked, std::function<void()> onSubmitted,
                        std::function<void()> onClear = {}) {
        MainInputOptions options;
        options.controller = controller;
        options.labelText = translate(key);
        options.hintText = options.labelText;
        options.readOnly = locked;
        options.onSubmitted = std::move(onSubmitted);
        options.onClear = std::move(onClear);
        auto* field = new MainInput(options, this);
        field->setObjectName(key);
        expand(field);
        return field;
    };
    // Only the text inputs stretch; code boxes and buttons keep their own width. Alignment to the
    // bottom keeps widgets of different height on one base line.
    auto row = [column](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(Scale::px(8));
        for (QWidget* widget : widgets)
            line->addWidget(widget, qobject_cast<MainInput*>(widget) ? 1 : 0, Qt::AlignBottom);
        column->addLayout(line);
        return line;
    };
    auto confirm = [this] { setData(); };

    // Reference document.
    // Return in the number moves on to its time, as in the final invoice; the lookup is the
    // search button's, so that the key sends nothing the form's OK would not.
    m_refInput = input(m_refNumber, QStringLiteral("refDocNr"), m_readOnly, [this] {
        // The time field is created further down, so it is looked up when the key is pressed
        // rather than captured here.
        if (m_refTimeInput)
            m_refTimeInput->lineEdit()->setFocus(Qt::TabFocusReason);
    });
    m_search = fieldButton(QStringLiteral("refDocSearch"), QStringLiteral("search"), translate(QStringLiteral("refDocNr")), this);
    nameByAction(m_search, QStringLiteral("find"), QStringLiteral("refDocNr"));
    m_search->setEnabled(!m_readOnly);
    connect(m_search, &QToolButton::clicked, this, [this] { startDetached(findAndPopulate(), QStringLiteral("details lookup")); });
    row({ m_refInput, m_search });

    m_refTimeInput = input(m_refTime, QStringLiteral("refDocDate"), m_readOnly, confirm);
    m_refClock = fieldButton(QStringLiteral("refDocClock"), QStringLiteral("schedule"), translate(QStringLiteral("refDocDate")), this);
    nameByAction(m_refClock, QStringLiteral("selectDate"), QStringLiteral("refDocDate"));
    m_refClock->setEnabled(!m_readOnly);
    connect(m_refClock, &QToolButton::clicked, this,
            [this] { startDetached(pickDateTime(m_refTime), QStringLiteral("details reference time")); });
    row({ m_refTimeInput, m_refClock });

    // Buyer id: code, number, the buyer picker.
    m_buyerCode = new BuyerCodeBox(kBuyerIdCodes, QStringLiteral("buyerId"), this);
    m_buyerCode->setEnabled(!m_readOnly);
    // Clearing the number drops its code as well, so that no code is left without a number. As
    // setCode is silent, the label and the tax button are updated here too.
    m_buyerInput = input(m_buyerNumber, QStringLiteral("buyerId"), m_readOnly, confirm, [this] {
        m_buyerCode->setCode(std::nullopt);
        updateBuyerLabel();
        updateRemoveTax();
    });
    // The code decides both the field's label and whether the tax button is offered; after the
    // choice the cashier goes on in the number.
    connect(m_buyerCode, &BuyerCodeBox::codeChosen, this, [this] {
        updateBuyerLabel();
        updateRemoveTax();
        m_buyerInput->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    m_clientSearch = fieldButton(QStringLiteral("buyerSearch"), QStringLiteral("person_search"), translate(QStringLiteral("clients")), this);
    connect(m_clientSearch, &QToolButton::clicked, this, [this] { startDetached(clientsModal(), QStringLiteral("buyer picker")); });
    row({ m_buyerCode, m_buyerInput, m_clientSearch });

    m_removeTax = new QPushButton(Icons::icon(QStringLiteral("money_off"), Qt::white, 18), translate(QStringLiteral("removeTaxAction")), this);
    m_removeTax->setObjectName(QStringLiteral("removeTaxAction"));
    m_removeTax->setMinimumHeight(Scale::px(40));
    m_removeTax->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_removeTax, &QPushButton::clicked, this, &DetailsDialog::askRemoveTax);
    column->addWidget(m_removeTax);

    // Cost centre.
    m_costCode = new BuyerCodeBox(kBuyerCostCenterIdCodes, QStringLiteral("buyerCostCenterId"), this);
    m_costCode->setEnabled(!m_readOnly);
    m_costInput = input(m_costNumber, QStringLiteral("buyerCostCenterId"), m_readOnly, confirm, [this] {
        // As with the buyer id, the code goes with the number; no tax button depends on this one.
        m_costCode->setCode(std::nullopt);
        updateCostLabel();
    });
    connect(m_costCode, &BuyerCodeBox::codeChosen, this, [this] {
        updateCostLabel();
        m_costInput->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    row({ m_costCode, m_costInput });

    // Issue time of an advance; never locked.
    m_issueRow = new QWidget(this);
    auto* issueLine = new QHBoxLayout(m_issueRow);
    issueLine->setContentsMargins(0, 0, 0, 0);
    issueLine->setSpacing(Scale::px(8));
    m_issueInput = input(m_issueTime, QStringLiteral("dateAndTimeOfIssue"), false, confirm);
    m_issueClock = fieldButton(QStringLiteral("issueClock"), QStringLiteral("schedule"), translate(QStringLiteral("dateAndTimeOfIssue")), this);
    nameByAction(m_issueClock, QStringLiteral("selectDate"), QStringLiteral("dateAndTimeOfIssue"));
    connect(m_issueClock, &QToolButton::clicked, this,
            [this] { startDetached(pickDateTime(m_issueTime), QStringLiteral("details issue time")); });
    issueLine->addWidget(m_issueInput, 1, Qt::AlignBottom);
    issueLine->addWidget(m_issueClock, 0, Qt::AlignBottom);
    // Field and clock sit in a widget of their own so that they hide together. While hidden, the
    // field still holds the invoice's issue time, which setData reads back and stores again.
    m_issueRow->setVisible(DataService::instance().invoice.invoiceType == InvoiceType::Advance);
    column->addWidget(m_issueRow);

    // Note: one to five lines.
    auto* noteLabel = new QLabel(translate(QStringLiteral("note2")), this);
    noteLabel->setObjectName(QStringLiteral("mainInputLabel"));
    column->addWidget(noteLabel);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("note2"));
    m_note->setPlaceholderText(translate(QStringLiteral("note2")));
    m_note->setTabChangesFocus(true);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteLabel->setBuddy(m_note);
    // Typing, clearing and setPlainText all end in textChanged, so the height follows the text
    // whichever way it changes.
    connect(m_note, &QPlainTextEdit::textChanged, this, &DetailsDialog::adjustNoteHeight);
    m_noteClear = fieldButton(QStringLiteral("noteClear"), QStringLiteral("clear"), translate(QStringLiteral("note2")), this);
    nameByAction(m_noteClear, QStringLiteral("delete"), QStringLiteral("note2"));
    m_noteClear->setIconSize(Scale::size(20, 20));
    // Without a focus policy the button leaves the keyboard focus where it was when clicked, and
    // Tab skips it, which is why it is not in the chain below.
    m_noteClear->setFocusPolicy(Qt::NoFocus);
    connect(m_noteClear, &QToolButton::clicked, m_note, &QPlainTextEdit::clear);
    auto* noteLine = new QHBoxLayout;
    noteLine->setSpacing(Scale::px(8));
    noteLine->addWidget(m_note, 1);
    noteLine->addWidget(m_noteClear, 0, Qt::AlignTop);
    column->addLayout(noteLine);

    // m_ips stays null when the section is not shown; the tab chain and setData test the pointer
    // before using it.
    if (m_ipsShown) {
        std::optional<NbsIpsQrCodeData> current = DataService::instance().invoice.nbsIpsQrCodeData;
        const ips_qr_rules::Payee payee = ips_qr_rules::readPayee(DataService::instance().prefs->get(pref::ipsQrSettings));
        m_ips = new IpsQrSection(ips_qr_rules::fieldsFrom(current, payee.paymentCode), m_readOnly, this);
        column->addWidget(m_ips);
    }

    m_actions = new ActionButtons(confirm, std::nullopt, [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);

    // Tab follows the screen order.
    QList<QWidget*> chain { m_refInput->lineEdit(), m_search, m_refTimeInput->lineEdit(), m_refClock, m_buyerCode,
                            m_buyerInput->lineEdit(), m_clientSearch, m_removeTax, m_costCode, m_costInput->lineEdit(),
                            m_issueInput->lineEdit(), m_issueClock, m_note };
    if (m_ips)
        chain.append(m_ips->focusStops());
    chain << m_actions->okButton() << m_actions->cancelButton();
    // setTabOrder links one pair at a time, so the loop starts at 1 and joins each widget to the
    // one before it. A new field has to be put into the chain at its place on the screen.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Fills the reference number once the prefix is known: the invoice's own number if it has one,
// otherwise the prefix as a start for typing. The prefix is kept because setData compares against
// it. If the dialog has gone meanwhile, nothing is set and numberReady is not emitted.
QCoro::Task<void> DetailsDialog::setRefDocNrInvoice()
{
    QPointer<DetailsDialog> self(this);
    const QString prefix = co_await lastRefNrPrefix();
    if (!self)
        co_return;
    const DataService& data = DataService::instance();
    m_prefix = prefix;
    // The cashier may have typed meanwhile: only an untouched field takes the answer.
    if (m_refNumber->text().isEmpty())
        m_refNumber->setText(data.invoice.referentDocumentNumber.value_or(m_prefix));
    // Set and announced also when the cashier's own text was kept: it means that the prefix has
    // arrived, not that the field was changed.
    m_numberReady = true;
    Q_EMIT numberReady();
}

// Splits a coded text over the code box and the number field: "10:123" selects code 10 and shows
// 123. A text without a code leaves the box at "-". Nothing is emitted, so the callers update the
// labels themselves.
void DetailsDialog::showCode(BuyerCodeBox* box, TextController* number, const QString& text,
                             const std::optional<QString>& fallback)
{
    // Any whole number before the first ":" is taken as the code, also one outside the table.
    const buyer_codes::CodedNumber coded = buyer_codes::split(text, nullptr);
    box->setCode(coded.code);
    number->setText(coded.number.isEmpty() ? fallback.value_or(QString()) : coded.number);
}

// Used for a picked client and for the transaction lookup, whose texts may carry a code before the
// number.
void DetailsDialog::setBuyerId(const QString& text)
{
    showCode(m_buyerCode, m_buyerNumber, text, DataService::instance().invoice.buyerId);
    updateBuyerLabel();
    updateRemoveTax();
}

void DetailsDialog::setBuyerIdCompany(const std::optional<QString>& taxId)
{
    // The company search gives a bare tax id, so the code is set directly instead of being split
    // from the text.
    m_buyerCode->setCode(10);
    const QString id = taxId.value_or(QString());
    m_buyerNumber->setText(id.isEmpty() ? DataService::instance().invoice.buyerId.value_or(QString()) : id);
    updateBuyerLabel();
    updateRemoveTax();
}

// Looks up the typed reference number and copies the time, buyer, cost centre and issue time of
// the transaction into the form. The invoice itself does not change until setData runs.
QCoro::Task<void> DetailsDialog::findAndPopulate()
{
    if (m_readOnly)
        co_return;
    QPointer<DetailsDialog> self(this);
    const QString number = m_refNumber->text().trimmed();
    std::optional<TransactionResponse> found;
    try {
        // The number is one path segment, whatever the cashier typed.
        found = co_await PosMwUtils::getTransaction(number);
    } catch (const std::exception&) {
        // A failed request is treated like an unknown number: both end in the same toast, and the
        // fields keep their text.
        found.reset();
    }
    if (!self)
        co_return;
    if (!found) {
        errorToast(QStringLiteral("cantFindTransaction"));
        co_return;
    }
    const Invoice& request = found->invoiceRequest;
    // The reference time comes from the response, which holds the time of fiscalisation; the
    // buyer, cost centre and issue time come from the request.
    m_refTime->setText(found->invoiceResponse.sdcDateTime.toLocalTime().toString(kFoundFormat));
    setBuyerId(request.buyerId.value_or(QString()));
    showCode(m_costCode, m_costNumber, request.buyerCostCenterId.value_or(QString()),
             DataService::instance().invoice.buyerCostCenterId);
    updateCostLabel();
    // A transaction without an issue time leaves the field as it is.
    if (request.dateAndTimeOfIssue)
        m_issueTime->setText(request.dateAndTimeOfIssue->toLocalTime().toString(kFoundFormat));
}

// Serves both time fields: the controller goes to the dialog and receives the chosen moment. If
// the dialog ends without a choice, the text stays.
QCoro::Task<void> DetailsDialog::pickDateTime(TextController* controller)
{
    QPointer<DetailsDialog> self(this);
    QPointer<TextController> field(controller);
    // Arguments built apart from the await: GCC 12 may destroy temporaries of an awaited call twice.
    QPointer<QWidget> context(this);
    QCoro::Task<std::optional<QDateTime>> dialog = showDateTimeDialog(context, controller);
    const std::optional<QDateTime> chosen = co_await std::move(dialog);
    if (self && field && chosen)
        field->setText(chosen->toLocalTime().toString(kDisplayFormat));
}

QCoro::Task<void> DetailsDialog::clientsModal()
{
    QPointer<DetailsDialog> self(this);
    QPointer<QWidget> context(this);
    // The callbacks capture a QPointer, not this: they run while the picker is open, and the
    // dialog beneath may be gone by then.
    ClientPickers::ClientCallback onClient = [self](const Client& client) {
        if (self)
            self->setBuyerId(client.clientNumber.value_or(QString()));
    };
    ClientPickers::CompanyCallback onCompany = [self](const CompanySearch& company) {
        if (self)
            self->setBuyerIdCompany(company.taxId);
    };
    QCoro::Task<void> picker = BuyerPicker::open(context, std::move(onClient), std::move(onCompany));
    co_await std::move(picker);
}

// True when at least one line carries a label whose current rate is above zero. With A at 0 and B
// at 20, a line labelled A alone does not count, one with A and B does. A label that no current
// rate carries counts as untaxed, and a bill without lines gives false.
bool DetailsDialog::hasArticlesWithTax()
{
    const DataService& data = DataService::instance();
    const QList<TaxRate> rates = line_edit::currentRates(data.lpfrStatus);
    return std::any_of(data.invoice.items.begin(), data.invoice.items.end(), [&](const Item& line) {
        return std::any_of(line.labels.begin(), line.labels.end(), [&](const QString& label) {
            return std::any_of(rates.begin(), rates.end(), [&](const TaxRate& rate) { return rate.label == label && rate.rate > 0; });
        });
    });
}

void DetailsDialog::askRemoveTax()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<DetailsDialog> self(this);
    YesNoOptions options;
    options.text = translate(QStringLiteral("removeTaxConfirmation"));
    // The question stays open for as long as the cashier likes, so the dialog is checked again
    // before the removal starts.
    options.onConfirm = [self] {
        if (self)
            startDetached(self->removeTax(), QStringLiteral("remove tax"));
    };
    auto* dialog = new YesNoDialog(options);
    dialog->setObjectName(QStringLiteral("removeTaxDialog"));
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    // Focused after the overlay is up, so that the keyboard can answer the question at once.
    if (dialog->confirmButton())
        dialog->confirmButton()->setFocus();
}

QCoro::Task<void> DetailsDialog::removeTax()
{
    QPointer<DetailsDialog> self(this);
    DataService& data = DataService::instance();
    // Qt lists share their data until one of them is written, so this snapshot costs little; the
    // removal then detaches the invoice's list and the two can be compared.
    const QList<Item> before = data.invoice.items;
    data.removeTaxFromArticles();
    // Without a zero rate in the fiscal status nothing moves: that is no success.
    if (data.invoice.items == before) {
        errorToast(QStringLiteral("genericError"));
        co_return;
    }
    AlertOptions options;
    options.context = this;
    options.title = translate(QStringLiteral("removeTaxSuccessTitle"));
    QCoro::Task<void> alert = showAlertDialog(translate(QStringLiteral("removeTaxSuccessBody")), std::move(options));
    co_await std::move(alert);
    // The dialog may have been closed while the alert was up, and only a live one has a button to
    // update.
    if (self)
        updateRemoveTax();
}

// Empties the text fields and the note and leaves the sheet open. The stored invoice keeps its
// values until OK is pressed.
void DetailsDialog::cleanForm()
{
    if (m_readOnly)
        return;
    for (TextController* controller : { m_refNumber, m_refTime, m_buyerNumber, m_costNumber, m_issueTime })
        controller->clear();
    m_note->clear();
}

void DetailsDialog::setData()
{
    // Every check first: a refused OK leaves the invoice as it was.
    std::optional<QDateTime> refTime;
    std::optional<QDateTime> issueTime;
    // An empty time is allowed and removes the stored one, since the optional stays empty; only
    // text that cannot be read as a time is refused.
    if (!m_refTime->text().trimmed().isEmpty()) {
        refTime = checkDateFormat(*m_refTime);
        if (!refTime)
            return errorToast(QStringLiteral("errorDateTimeFormat"));
    }
    if (!m_issueTime->text().trimmed().isEmpty()) {
        issueTime = checkDateFormat(*m_issueTime);
        if (!issueTime)
            return errorToast(QStringLiteral("errorDateTimeFormat"));
    }
    // The class covers the characters from space to "~", so "AB-12" passes while a Cyrillic letter
    // or a tab inside the number is refused. An empty number passes too. The expression is static,
    // so it is built only once.
    static const QRegularExpression notPrintableAscii(QStringLiteral("[^ -~]"));
    const QString buyerNumber = m_buyerNumber->text().trimmed();
    if (buyerNumber.contains(notPrintableAscii))
        return errorToast(QStringLiteral("errorBuyerIdFormat"));
    DataService& data = DataService::instance();
    // The section is decided again: the invoice type cannot change under an open sheet, the
    // preference could.
    std::optional<NbsIpsQrCodeData> ips;
    // The pointer says whether the section was there at opening, the call whether it still
    // applies. If either fails, the QR data stays empty.
    if (m_ips && isIpsQrEnabled()) {
        const ips_qr_rules::InvoiceFields fields = m_ips->fields();
        if (const std::optional<QString> error = ips_qr_rules::invoiceFieldsError(fields))
            return errorToast(*error);
        ips = ips_qr_rules::invoiceData(fields, ips_qr_rules::readPayee(data.prefs->get(pref::ipsQrSettings)));
    }

    Invoice& invoice = data.invoice;
    // Assigned even when empty, so that QR data stored earlier does not stay on an invoice for
    // which the section no longer applies.
    invoice.nbsIpsQrCodeData = ips;
    const QString refNumber = m_refNumber->text().trimmed();
    // A field that still holds just the offered prefix counts as no reference: with the prefix
    // "AB-", the text "AB-" stores nothing and "AB-12" is stored whole. An empty prefix is left
    // out of the comparison.
    invoice.referentDocumentNumber = refNumber.isEmpty() || (!m_prefix.isEmpty() && refNumber == m_prefix)
        ? std::nullopt
        : std::optional<QString>(refNumber);
    invoice.referentDocumentDT = refTime;
    invoice.buyerCostCenterId = buyer_codes::join(m_costCode->code(), m_costNumber->text());
    invoice.buyerId = buyer_codes::join(m_buyerCode->code(), buyerNumber);
    invoice.dateAndTimeOfIssue = issueTime;
    data.note = m_note->toPlainText().trimmed();
    // Sent after the last assignment, so that listeners see the new values together and not a
    // half-updated invoice.
    data.notifyListeners();
    closeSheet();
}

// Has to run after any change of the buyer code, because setCode reports nothing. The input may
// have no label widget, so that is tested, and the placeholder gets the same text.
void DetailsDialog::updateBuyerLabel()
{
    const QString text = labelOf(QStringLiteral("buyerId"), m_buyerCode->code(), kBuyerIdCodes);
    if (m_buyerInput->label())
        m_buyerInput->label()->setText(text);
    m_buyerInput->lineEdit()->setPlaceholderText(text);
}

void DetailsDialog::updateCostLabel()
{
    const QString text = labelOf(QStringLiteral("buyerCostCenterId"), m_costCode->code(), kBuyerCostCenterIdCodes);
    if (m_costInput->label())
        m_costInput->label()->setText(text);
    m_costInput->lineEdit()->setPlaceholderText(text);
}

// Offered only for buyer code 31 and only while a line is still taxed. With no code chosen the
// comparison of the empty optional with 31 is false, so the button hides.
void DetailsDialog::updateRemoveTax()
{
    m_removeTax->setVisible(m_buyerCode->code() == 31 && hasArticlesWithTax());
}

void DetailsDialog::adjustNoteHeight()
{
    // The note grows with its text from one line to five, then scrolls.
    int lines = 0;
    // A block is one paragraph, and its layout tells how many lines it wraps into: paragraphs of 3
    // lines and 1 line make 4. A paragraph not laid out yet counts as one line.
    for (QTextBlock block = m_note->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, kNoteMaxLines);
    const QMargins margins = m_note->contentsMargins();
    // Text height plus the document margin above and below, the widget margins and the frame. With
    // a line spacing of 18, two lines, a document margin of 4, a frame of 1 and no widget margins
    // this gives 36 + 8 + 2 = 46. The 40 scaled pixels below are the least height, that of the
    // button beside the note.
    const int height = m_note->fontMetrics().lineSpacing() * lines + int(m_note->document()->documentMargin() * 2)
        + margins.top() + margins.bottom() + 2 * m_note->frameWidth();
    m_note->setFixedHeight(qMax(height, Scale::px(40)));
}

void DetailsDialog::closeSheet()
{
    // At once: keys that follow the Escape closely (a scan) must find the keyboard back beneath.
    closeEnclosingRoute(this);
}
