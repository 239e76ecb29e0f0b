/*
 * Turns the current bill into an e-invoice through one form. The constructor fills a controller
 * per Field from the stored draft and starts load(), which fetches the unit list and the last
 * number while the form is already usable. setData() validates, converts the bill's lines, stores
 * the result in DataService::eInvoice and shows the question; its confirmation starts send(),
 * which posts that stored value. The coroutines can outlast the dialog, so after each wait they
 * check a QPointer before touching a member. Controllers, fields, texts and specs are all indexed
 * by Field and must keep its order.
 */
#include "screens/invoice/e_invoice_dialog.h"

#include "adaptive_scaffold/breakpoints.h"
#include "keyboard/escape_route.h"
#include "keyboard/form_return.h"
#include "models/catalogue/client.h"
#include "models/catalogue/company_search.h"
#include "screens/invoice/buyer_picker.h"
#include "screens/invoice/e_invoice_date_field.h"
#include "services/data_service.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/e_invoice_draft.h"
#include "utils/email_address.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/attachments/add_attachments.h"
#include "widgets/modal_sheet.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/primitives/icon_button.h"
#include "widgets/primitives/yesno_dialog.h"
#include "widgets/settings/settings_field.h"
#include "widgets/viewers/page_closer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcEInvoice, "esir.invoice.einvoice")

namespace {

constexpr int kToastMs = 30000;
// Compared with the window's width after a successful send, to decide whether the sheet beneath
// closes too.
constexpr double kMobileWidth = 635;

// Text made of spaces alone counts as missing.
std::optional<QString> required(const QString& text)
{
    if (text.trimmed().isEmpty())
        return translate(QStringLiteral("errorInformationRequired"));
    return std::nullopt;
}

// An empty address passes, since the field is optional. The text is not trimmed, so a single space
// is put to isEmailAddress like any other text.
std::optional<QString> optionalEmail(const QString& text)
{
    if (text.isEmpty() || isEmailAddress(text))
        return std::nullopt;
    return translate(QStringLiteral("errorEmailFormat"));
}

// One row per Field. The validator is a plain function that makes the Validator, called once when
// the field is built, so the table itself holds nothing but constants and pointers.
struct FieldSpec {
    const char* label;
    SettingsField::KeyboardType keyboard;
    SettingsField::Validator (*validator)();
    const char* icon;
};

SettingsField::Validator none()
{
    // An empty Validator, for fields that take whatever is typed.
    return {};
}
SettingsField::Validator must()
{
    return required;
}
SettingsField::Validator mail()
{
    return optionalEmail;
}

using KT = SettingsField::KeyboardType;
// In the order of EInvoiceDialog::Field; the two dates are built apart.
const FieldSpec kSpecs[] = {
    { "eInvoiceNumber", KT::number, must, "tag" },
    { "eInvoiceActualDeliveryDate", KT::number, must, "" },
    { "eInvoiceDueDate", KT::number, must, "" },
    { "clientName", KT::text, must, "person" },
    { "pib", KT::text, must, "badge" },
    { "identificationNumber", KT::number, must, "pin" },
    { "street", KT::text, none, "home" },
    { "city", KT::text, must, "location_city" },
    { "email", KT::email, mail, "email" },
    { "phone", KT::phone, none, "phone" },
    { "note", KT::text, none, "notes" },
    { "buyerReference", KT::text, none, "person_pin" },
    { "orderNumber", KT::text, none, "receipt" },
    { "contractNumber", KT::text, none, "description" },
};

// The code goes into the combo box as item data and from there into the form; the key gives the
// visible text. The first row is also the choice when the draft's code matches none, so the order
// matters.
const std::pair<const char*, const char*> kTaxPoints[] = {
    { "3", "eInvoiceTaxOnInvoiceDate" },
    { "35", "eInvoiceTaxOnDeliveryDate" },
    { "432", "eInvoiceTaxOnPaymentDate" },
    { "0", "eInvoiceTaxOnNone" },
};

} // namespace

EInvoiceDialog::EInvoiceDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eInvoiceDialog"));
    DataService& ds = DataService::instance();
    // Without preferences both affixes stay empty and their labels are hidden further down.
    if (ds.prefs) {
        m_prefix = ds.prefs->get(pref::eInvoiceNrPrefix);
        m_suffix = ds.prefs->get(pref::eInvoiceNrSuffix);
    }
    // The default covers both cases: no preferences at all, and preferences without a stored
    // value.
    const int dueDays = ds.prefs ? ds.prefs->get(pref::eInvoiceValDaysNr).value_or(e_invoice_draft::kDefaultDueDays)
                                 : e_invoice_draft::kDefaultDueDays;
    const e_invoice_draft::FormValues form
        = e_invoice_draft::formFromDraft(ds.eInvoice, m_prefix, m_suffix, QDate::currentDate(), dueDays);
    // Read once, when the dialog opens; each later OK converts the lines with these rates.
    m_taxRates = e_invoice_draft::currentTaxRates(ds.lpfrStatus);
    m_attachments = form.attachments;

    // The position decides which field gets the text, so this list must follow the Field enum
    // exactly. A value added in the middle of one and not the other would shift every text after
    // it.
    const QString texts[FieldCount] = { form.number, form.deliveryDate, form.dueDate, form.name, form.taxId,
                                        form.registrationId, form.street, form.city, form.email, form.phone,
                                        form.note, form.buyerReference, form.orderNumber, form.contractNumber };
    for (int i = 0; i < FieldCount; ++i)
        m_controllers[i] = new TextController(texts[i], this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));
    auto* title = new QLabel(translate(QStringLiteral("eInvoice")), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    column->addWidget(title);

    // Filled in Field order, so entry 0 is the delivery date and entry 1 the due date; the tab
    // chain below relies on this.
    QList<EInvoiceDateField*> dates;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldSpec& spec = kSpecs[i];
        const QString label = translate(QString::fromLatin1(spec.label));
        if (i == DeliveryDate || i == DueDate) {
            // Of the spec only the label is used here, as caption and object name; the date field
            // brings its own keyboard, check and icon. Its inner field still goes into m_fields,
            // so validation and the Enter order treat it like the others.
            auto* date = new EInvoiceDateField(m_controllers[i], label, this);
            date->setObjectName(QString::fromLatin1(spec.label));
            m_fields[i] = date->field();
            dates << date;
            continue;
        }
        m_fields[i] = new SettingsField(m_controllers[i], label, QString::fromLatin1(spec.icon), spec.keyboard,
                                        spec.validator(), false, this);
        m_fields[i]->setObjectName(QString::fromLatin1(spec.label));
    }

    // The number between the stored prefix and suffix.
    m_prefixLabel = new QLabel(m_prefix, this);
    m_prefixLabel->setObjectName(QStringLiteral("eInvoicePrefix"));
    m_suffixLabel = new QLabel(m_suffix, this);
    m_suffixLabel->setObjectName(QStringLiteral("eInvoiceSuffix"));
    m_prefixLabel->setVisible(!m_prefix.isEmpty());
    m_suffixLabel->setVisible(!m_suffix.isEmpty());
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(Scale::px(6));
    numberRow->addWidget(m_prefixLabel, 0, Qt::AlignBottom);
    numberRow->addWidget(m_fields[Number], 1);
    numberRow->addWidget(m_suffixLabel, 0, Qt::AlignBottom);
    column->addLayout(numberRow);

    // The number stays blank until load() has an answer.
    m_lastNumber = new QLabel(translate(QStringLiteral("eInvoiceLast"), { { QStringLiteral("p"), QString() } }), this);
    m_lastNumber->setObjectName(QStringLiteral("eInvoiceLast"));
    m_lastNumber->setWordWrap(true);
    column->addWidget(m_lastNumber);

    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(Scale::px(10));
    for (EInvoiceDateField* date : std::as_const(dates))
        dateRow->addWidget(date, 1);
    column->addLayout(dateRow);

    auto* taxPointCaption = new QLabel(translate(QStringLiteral("eInvoiceTaxDate")), this);
    taxPointCaption->setObjectName(QStringLiteral("settingsFieldLabel"));
    m_taxPoint = new QComboBox(this);
    m_taxPoint->setObjectName(QStringLiteral("eInvoiceTaxPoint"));
    for (const auto& [code, key] : kTaxPoints)
        m_taxPoint->addItem(translate(QString::fromLatin1(key)), QString::fromLatin1(code));
    // A code of "35" selects index 1. An unknown or empty code gives -1, which would leave the box
    // with no choice, so it falls back to index 0.
    const int taxPointAt = m_taxPoint->findData(form.invoicePeriodCode);
    m_taxPoint->setCurrentIndex(taxPointAt < 0 ? 0 : taxPointAt);
    taxPointCaption->setBuddy(m_taxPoint);
    column->addWidget(taxPointCaption);
    column->addWidget(m_taxPoint);

    m_buyerButton = iconButton(QStringLiteral("eInvoiceBuyerSearch"), QStringLiteral("search"),
                               translate(QStringLiteral("clients")), this);
    connect(m_buyerButton, &QToolButton::clicked, this, [this] {
        // The picker runs as a detached task, so a choice could arrive after this dialog has gone;
        // the guarded pointer then drops it.
        QPointer<EInvoiceDialog> self(this);
        startDetached(BuyerPicker::open(
                          this,
                          [self](const Client& client) {
                              if (self)
                                  self->selectClient(client);
                          },
                          [self](const CompanySearch& company) {
                              if (self)
                                  self->selectCompany(company);
                          }),
                      QStringLiteral("e-invoice buyer picker"));
    });
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(Scale::px(6));
    nameRow->addWidget(m_fields[Name], 1);
    nameRow->addWidget(m_buyerButton, 0, Qt::AlignBottom);
    column->addLayout(nameRow);

    m_cir = new QCheckBox(translate(QStringLiteral("cir")), this);
    m_cir->setObjectName(QStringLiteral("eInvoiceCir"));
    m_cir->setChecked(form.sendToCir);
    auto* taxIdRow = new QHBoxLayout;
    taxIdRow->setSpacing(Scale::px(10));
    taxIdRow->addWidget(m_fields[TaxId], 1);
    taxIdRow->addWidget(m_cir, 0, Qt::AlignBottom);
    column->addLayout(taxIdRow);

    // Number, the dates, name and tax id already sit in rows of their own; the remaining nine
    // fields, from the registration id on, follow one below the other.
    for (int i = RegistrationId; i < FieldCount; ++i)
        column->addWidget(m_fields[i]);

    QPointer<EInvoiceDialog> self(this);
    // The picker hands over a whole list, which replaces the stored one; setData() reads it from
    // m_attachments.
    m_attachmentPicker = new AddAttachments(
        [self](const QStringList& list) {
            if (self)
                self->m_attachments = list;
        },
        this);
    column->addWidget(m_attachmentPicker);

    m_actions = new ActionButtons([this] { setData(); }, std::nullopt, [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);

    // Enter presses the button that holds the focus.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Enter walks the form; on the last field (and on the closed tax-point list) it confirms.
    FormReturn* enter = FormReturn::install(this, [this] { setData(); });
    // Each call ties the next widget to the one before it, so the order of the calls is the Tab
    // order. It is set by hand because the fields were created before the widgets that stand
    // between them.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 0; i < FieldCount; ++i) {
        QLineEdit* edit = m_fields[i]->lineEdit();
        chain(edit);
        // The index is taken from DeliveryDate: the due date, Field 2, gives dates[1].
        if (i == DeliveryDate || i == DueDate)
            chain(dates[i - DeliveryDate]->calendarButton());
        if (i == DueDate)
            chain(m_taxPoint);
        if (i == Name)
            chain(m_buyerButton);
        if (i == TaxId)
            chain(m_cir);
        // Enter goes from text to text and passes over the calendar buttons, the tax point, the
        // buyer search and the CIR box, which Tab does visit. The last field gets no successor, so
        // Enter there confirms.
        if (i + 1 < FieldCount)
            enter->leadOn(edit, m_fields[i + 1]->lineEdit());
    }
    chain(m_attachmentPicker->addButton());
    chain(m_actions->okButton());
    chain(m_actions->cancelButton());

    escape_route::onEscape(this, [this] {
        closeSheet();
        return true;
    });
    setFocusProxy(m_fields[Number]->lineEdit());
    // Deferred to the next turn of the event loop, when the caller has had the chance to put the
    // dialog on screen. The line edit is the timer's context, so nothing runs if it is destroyed
    // first.
    QTimer::singleShot(0, m_fields[Number]->lineEdit(), [edit = m_fields[Number]->lineEdit()] {
        edit->setFocus(Qt::OtherFocusReason);
    });
    // Not waited for: the form can be filled, and even confirmed, before the lists arrive.
    startDetached(load(), QStringLiteral("e-invoice dialog lists"));
}

// Asks for the two lists one after the other. A failure of either is only logged, so the second
// request still runs and loaded() is still emitted.
QCoro::Task<void> EInvoiceDialog::load()
{
    QPointer<EInvoiceDialog> self(this);
    std::optional<QList<UnitMeasures>> units;
    try {
        units = co_await PosMwUtils::getUnitMeasures();
    } catch (const std::exception& e) {
        qCInfo(lcEInvoice) << "unit measures not loaded:" << e.what();
    }
    // The dialog may have been closed during the wait; from here on members are reached only
    // through the checked pointer.
    if (!self)
        co_return;
    // Stays without a value when the request failed, and setData() passes it on to the conversion
    // in that state.
    self->m_units = units;
    std::optional<EInvoice> last;
    try {
        last = co_await PosMwUtils::getLastEInvoice();
    } catch (const std::exception& e) {
        qCInfo(lcEInvoice) << "last e-invoice not loaded:" << e.what();
    }
    if (!self)
        co_return;
    // With no last e-invoice the text is shown with an empty number.
    self->m_lastNumber->setText(translate(QStringLiteral("eInvoiceLast"),
                                          { { QStringLiteral("p"), last ? last->invoiceNumber : QString() } }));
    self->m_loaded = true;
    Q_EMIT self->loaded();
}

bool EInvoiceDialog::validateForm()
{
    SettingsField* firstFailed = nullptr;
    // validate() stands first in the condition on purpose: every field is checked even after one
    // has failed. Swapping the operands would stop the checks at the first failure. Focus goes to
    // the first failed field in Field order.
    for (SettingsField* field : m_fields) {
        if (!field->validate() && !firstFailed)
            firstFailed = field;
    }
    if (firstFailed)
        firstFailed->lineEdit()->setFocus(Qt::OtherFocusReason);
    return !firstFailed;
}

QString EInvoiceDialog::numberWithAffixes() const
{
    return m_prefix + m_controllers[Number]->text().trimmed() + m_suffix;
}

void EInvoiceDialog::toast(const QString& text)
{
    Notifier::instance().showToast(text, ToastType::error, kToastMs);
}

void EInvoiceDialog::setData()
{
    // The pointer is set as long as the question exists, so a second OK or Enter cannot put
    // another one on top or change the stored e-invoice while it is being sent.
    if (m_confirmation || !validateForm())
        return;
    DataService& ds = DataService::instance();
    // The seller comes from the device settings, not from this form. Without it nothing is stored
    // and the form stays as it is.
    const std::optional<Stakeholder> supplier = e_invoice_draft::supplierFromSettings(ds.deviceSettings);
    if (!supplier) {
        toast(translate(QStringLiteral("eInvoice_supplierUndefined")));
        return;
    }
    // Done anew at each OK, from the bill's current lines and whatever load() has brought by then.
    const e_invoice_draft::Lines lines = e_invoice_draft::convert(ds.invoice.items, m_units, m_taxRates);
    if (lines.error && !lines.error->key.isEmpty())
        toast(translate(lines.error->key, { { QStringLiteral("p"), lines.error->itemName } }));

    e_invoice_draft::FormValues form;
    form.number = m_controllers[Number]->text();
    form.deliveryDate = m_controllers[DeliveryDate]->text();
    form.dueDate = m_controllers[DueDate]->text();
    form.name = m_controllers[Name]->text();
    form.taxId = m_controllers[TaxId]->text();
    form.registrationId = m_controllers[RegistrationId]->text();
    form.street = m_controllers[Street]->text();
    form.city = m_controllers[City]->text();
    form.email = m_controllers[Email]->text();
    form.phone = m_controllers[Phone]->text();
    form.note = m_controllers[Note]->text();
    form.buyerReference = m_controllers[BuyerReference]->text();
    form.orderNumber = m_controllers[OrderNumber]->text();
    form.contractNumber = m_controllers[ContractNumber]->text();
    form.sendToCir = m_cir->isChecked();
    form.invoicePeriodCode = m_taxPoint->currentData().toString();
    form.attachments = m_attachments;
    // The date fields only check that something was typed, so "abc" gets past validateForm(). An
    // empty result is reported here, before the stored draft is touched.
    const std::optional<EInvoice> invoice = e_invoice_draft::assemble(form, m_prefix, m_suffix, *supplier, lines.items,
                                                                      translate(QStringLiteral("document")));
    if (!invoice) {
        qCWarning(lcEInvoice) << "the e-invoice dates do not read as dd.MM.yyyy:" << form.deliveryDate << form.dueDate;
        toast(translate(QStringLiteral("error")));
        return;
    }
    // Stored ahead of the check for lines and of the question, so a dialog opened later starts
    // from these values even if this attempt goes no further. send() also reads it from here.
    ds.eInvoice = invoice;
    if (lines.items.isEmpty()) {
        toast(translate(QStringLiteral("eInvoice_noItems")));
        return;
    }
    if (!validateForm())
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions question;
    question.text = translate(QStringLiteral("confirmEInvoice"), { { QStringLiteral("p"), invoice->invoiceNumber } });
    // The question stays up during the send, which keeps the check at the top of setData() in
    // force; send() removes it afterwards.
    question.keepOpen = true;
    QPointer<EInvoiceDialog> self(this);
    question.onConfirm = [self] {
        if (self)
            startDetached(self->send(), QStringLiteral("e-invoice send"));
    };
    m_confirmation = new YesNoDialog(std::move(question));
    m_confirmation->setObjectName(QStringLiteral("eInvoiceConfirmation"));
    navigator->showOverlay(m_confirmation, { OverlayPlacement::Center, false });
}

// Sends the e-invoice as setData() stored it, not the form's present text. Returned errors and
// exceptions both end up in one failure text, and an empty one means success.
QCoro::Task<void> EInvoiceDialog::send()
{
    QPointer<EInvoiceDialog> self(this);
    // Copied into locals before the wait, because the member cannot be read once the dialog is
    // gone.
    QPointer<YesNoDialog> confirmation = m_confirmation;
    const std::optional<EInvoice> body = DataService::instance().eInvoice;
    std::optional<QString> failure;
    try {
        const OrError<Json> answer = co_await PosMwUtils::printEInvoice(body);
        if (isError(answer)) {
            const ErrorResponse& error = std::get<ErrorResponse>(answer);
            QString text = translate(error.message);
            // Message "M" with details "D" becomes "M", an empty line, then the translated
            // caption, a colon and "D". The details themselves are not translated.
            if (error.details && !error.details->isEmpty())
                text += QStringLiteral("\n\n") + translate(QStringLiteral("errorDetails")) + QStringLiteral(": ")
                    + *error.details;
            failure = text;
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Comes before the check on the dialog: a bill that has been sent must be cleared, and a
    // failure shown, even if the dialog was closed in the meantime.
    if (!failure)
        DataService::instance().clearInvoice();
    else
        Notifier::instance().showToast(*failure, ToastType::error, kToastMs);
    // The question goes after success and failure alike. It is an overlay of its own, so it is
    // removed through its own navigator whether or not the dialog still exists.
    if (confirmation) {
        if (Navigator* navigator = Navigator::of(confirmation))
            navigator->removeOverlay(confirmation);
    }
    if (!self)
        co_return;
    if (!failure) {
        // Below the "MOBILE" width the invoice sheet beneath goes too: its bill is gone.
        if (WidthPlatformBreakpoint::windowWidth(self) < kMobileWidth)
            self->closeSheetBeneath();
        // Last, because closeSheetBeneath() finds its neighbour through the overlay that still
        // holds this dialog.
        self->closeSheet();
    } else
        self->m_fields[Number]->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Works on the controllers alone, the two dates included. The draft in DataService stays, so a
// dialog opened later is filled from it again.
void EInvoiceDialog::cleanForm()
{
    for (TextController* controller : m_controllers)
        controller->clear();
}

// Writes every buyer field, with empty text where the client has no value, so nothing of a buyer
// chosen earlier is left behind. Number, dates, note and references are not touched.
void EInvoiceDialog::selectClient(const Client& client)
{
    m_controllers[Name]->setText(client.clientName);
    // The tax id is derived from the client number, not copied as it stands.
    m_controllers[TaxId]->setText(e_invoice_draft::taxIdOfClientNumber(client.clientNumber));
    m_controllers[RegistrationId]->setText(client.identificationNumber.value_or(QString()));
    m_controllers[Street]->setText(client.street.value_or(QString()));
    m_controllers[City]->setText(client.city.value_or(QString()));
    m_controllers[Email]->setText(client.email.value_or(QString()));
    m_controllers[Phone]->setText(client.phone.value_or(QString()));
    m_cir->setChecked(client.cir);
}

void EInvoiceDialog::selectCompany(const CompanySearch& company)
{
    m_controllers[Name]->setText(company.name.value_or(QString()));
    m_controllers[TaxId]->setText(company.taxId.value_or(QString()));
    m_controllers[RegistrationId]->setText(company.registrationId.value_or(QString()));
    // The whole address goes into the street field.
    m_controllers[Street]->setText(company.address.value_or(QString()));
    m_controllers[City]->setText(company.city.value_or(QString()));
    // Nothing is taken from the search result for these two, so they are emptied; otherwise the
    // previous buyer's contacts would go out with the new company.
    m_controllers[Email]->clear();
    m_controllers[Phone]->clear();
    // For a company the flag follows from its being a budget user; for a client it is stored with
    // the client.
    m_cir->setChecked(company.isBudgetUser());
}

// Must run while this dialog is still inside its overlay, since that overlay marks the place in
// the list.
void EInvoiceDialog::closeSheetBeneath()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    const QList<QWidget*> overlays = navigator->overlays();
    // Runs from the last overlay down and stops above 0, so i - 1 always exists. With the invoice
    // sheet at 0 and this dialog's sheet at 1, entry 1 matches and entry 0 is removed. A single
    // overlay has nothing beneath it and the loop does not run.
    for (qsizetype i = overlays.size() - 1; i > 0; --i) {
        if (overlays[i]->isAncestorOf(this)) {
            // Another kind of overlay beneath is left alone, and the search ends there either way.
            if (qobject_cast<ModalSheet*>(overlays[i - 1]))
                navigator->removeOverlay(overlays[i - 1]);
            return;
        }
    }
}

void EInvoiceDialog::closeSheet()
{
    // At once: keys that follow the Escape closely (a scan) must find the keyboard back beneath.
    closeEnclosingRoute(this);
}
