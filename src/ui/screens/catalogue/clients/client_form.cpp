/*
 * Builds the client form, fills it from a record or a register hit, and handles its keyboard and
 * closing. Each text input is a TextController and SettingsField pair made by addField() and
 * stored under the same Field key, while the buyer identification sits in its own row widget.
 * input() gathers the raw values for the save, and validateAll() runs the checks. OK and
 * Ctrl+Enter both start save(), so the busy flags, not just the disabled buttons, keep a second
 * run out. The constructor must add all fields before it fills them or sets the tab order.
 */
#include "screens/catalogue/clients/client_form.h"

#include "keyboard/escape_route.h"
#include "keyboard/first_focus.h"
#include "keyboard/tab_chain.h"
#include "models/invoice/buyer_codes.h"
#include "screens/catalogue/clients/buyer_id_row.h"
#include "screens/catalogue/clients/companies_search.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/large_route.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"
#include "widgets/viewers/page_closer.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Return is the main key and Enter the keypad one. Callers test only the Control bit of the
// modifiers, so the keypad's own modifier does not get in the way.
bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ClientForm::ClientForm(std::optional<Client> client, bool isNewClient, OnSaved onSaved, QWidget* parent)
    : QWidget(parent)
    , m_client(std::move(client))
    , m_isNewClient(isNewClient)
    , m_onSaved(std::move(onSaved))
{
    // Escape leaves the form without saving and without asking. A save that is still running goes
    // on and notices through its QPointer that the form is gone.
    escape_route::onEscape(this, [this] {
        closeForm();
        return true;
    });
    setObjectName(QStringLiteral("clientForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 16, 16, 16));
    column->setSpacing(Scale::px(12));

    column->addWidget(addField(Field::name, QStringLiteral("clientName"), QStringLiteral("person"),
        int(SettingsField::KeyboardType::text)));
    m_buyerId = new BuyerIdRow;
    column->addWidget(m_buyerId);
    m_cir = new QCheckBox(translate(QStringLiteral("budgetClient")));
    m_cir->setObjectName(QStringLiteral("clientBudget"));
    column->addWidget(m_cir);
    // The check tests the length alone. Digits are enforced by the input validator set below,
    // which Qt applies to typing but not to text set from code, so a stored or register value may
    // still hold other characters.
    column->addWidget(addField(Field::identificationNumber, QStringLiteral("identificationNumber"),
        QStringLiteral("badge"), int(SettingsField::KeyboardType::number), &client_form::checkIdentificationNumber));
    // Digits only: nothing else can be typed.
    lineEdit(Field::identificationNumber)->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), lineEdit(Field::identificationNumber)));
    column->addWidget(addField(Field::street, QStringLiteral("street"), QStringLiteral("home"),
        int(SettingsField::KeyboardType::text)));
    column->addWidget(addField(Field::city, QStringLiteral("city"), QStringLiteral("location_city"),
        int(SettingsField::KeyboardType::text)));
    column->addWidget(addField(Field::email, QStringLiteral("email"), QStringLiteral("email"),
        int(SettingsField::KeyboardType::email), &client_form::checkEmail));
    column->addWidget(addField(Field::phone, QStringLiteral("phone"), QStringLiteral("phone"),
        int(SettingsField::KeyboardType::phone)));
    column->addWidget(addField(Field::externalId, QStringLiteral("externalId"), QStringLiteral("link"),
        int(SettingsField::KeyboardType::text)));
    // Disabled rather than left out, so that input() still reads the identifier and a save carries
    // it along.
    m_fields[Field::externalId]->setEnabled(false);

    // The inputs from the client.
    const Client* c = m_client ? &*m_client : nullptr;
    m_controllers[Field::name]->setText(c ? c->clientName : QString());
    m_controllers[Field::identificationNumber]->setText(c ? c->identificationNumber.value_or(QString()) : QString());
    m_controllers[Field::street]->setText(c ? c->street.value_or(QString()) : QString());
    m_controllers[Field::city]->setText(c ? c->city.value_or(QString()) : QString());
    m_controllers[Field::email]->setText(c ? c->email.value_or(QString()) : QString());
    m_controllers[Field::phone]->setText(c ? c->phone.value_or(QString()) : QString());
    m_controllers[Field::externalId]->setText(c ? c->externalId.value_or(QString()) : QString());
    // Decided once, after the text is set: a client without an external identifier does not show
    // the field at all.
    m_fields[Field::externalId]->setVisible(!m_controllers[Field::externalId]->text().isEmpty());
    m_cir->setChecked(c && c->cir);
    // The stored identification is one text; it is split here for the row's two inputs, and
    // buildRecord() joins them again on save.
    if (c && c->clientNumber) {
        const buyer_codes::CodedNumber split = buyer_codes::split(*c->clientNumber, &kBuyerIdCodes);
        m_buyerId->setCode(split.code);
        m_buyerId->setNumber(split.number);
    }
    // The flag is read once, when the form is built. It locks only the buyer identification; the
    // other inputs stay editable.
    m_buyerId->setReadOnly(DataService::instance().isReadOnlyInvoice);
    connect(m_buyerId, &BuyerIdRow::searchRequested, this, &ClientForm::openCompanySearch);
    // addField() installs the filter on its own inputs. This one belongs to the row, so without
    // this line Enter would not move on from it.
    m_buyerId->numberEdit()->installEventFilter(this);

    // Whether a client was passed in decides the second button, not m_isNewClient: a draft passed
    // with isNewClient also gets "delete", and deleteClient() then just closes the form if the
    // draft has no uuid.
    const bool received = m_client.has_value();
    m_buttons = new ActionButtons([this] { startDetached(save(), QStringLiteral("saving a client")); }, std::nullopt,
        [this, received] {
            if (received)
                askDelete();
            else
                closeForm();
        },
        translate(received ? QStringLiteral("delete") : QStringLiteral("cancel")), QStringLiteral("check"),
        received ? QStringLiteral("delete") : QStringLiteral("clear"));
    column->addWidget(m_buttons);
    column->addStretch(1);
    // Tab follows the controls as they are shown, both ways: the chain is put in that order, as
    // the buyer identification's row is made apart and then moved into the form.
    keepTabOrder(this, tabOrder());
    focusWhenShown(this, lineEdit(Field::name));
}

// Makes one input and registers its controller and widget under `field`, which lineEdit(), input()
// and validateAll() rely on. `keyboard` is an int because the header only forward-declares
// SettingsField and so cannot name its nested enum.
SettingsField* ClientForm::addField(Field field, const QString& key, const QString& icon, int keyboard,
                                    std::function<std::optional<QString>(const QString&)> check)
{
    auto* controller = new TextController(QString(), this);
    SettingsField::Validator validator;
    // The rules answer translation keys, so the wrapper translates them into the message shown.
    // Without a check the validator stays empty.
    if (check) {
        validator = [check](const QString& text) -> std::optional<QString> {
            const std::optional<QString> key = check(text);
            return key ? std::optional<QString>(translate(*key)) : std::nullopt;
        };
    }
    auto* widget = new SettingsField(controller, translate(key), icon, SettingsField::KeyboardType(keyboard), validator);
    widget->setObjectName(QStringLiteral("clientField_") + key);
    widget->lineEdit()->installEventFilter(this);
    m_controllers.insert(field, controller);
    m_fields.insert(field, widget);
    return widget;
}

SettingsField* ClientForm::field(Field field) const
{
    return m_fields.value(field);
}

QLineEdit* ClientForm::lineEdit(Field field) const
{
    // Null until addField() has run for the field, so the constructor asks for an input only after
    // adding it.
    return m_fields.value(field) ? m_fields.value(field)->lineEdit() : nullptr;
}

QPushButton* ClientForm::okButton() const
{
    return m_buttons->okButton();
}

QPushButton* ClientForm::secondButton() const
{
    return m_buttons->cancelButton();
}

// Texts are returned as typed; trimming is left to buildRecord(). Every Field needs a controller
// by now, because the const lookup gives null for a missing key and the result is dereferenced.
client_form::Input ClientForm::input() const
{
    client_form::Input in;
    in.name = m_controllers[Field::name]->text();
    in.buyerIdCode = m_buyerId->code();
    in.buyerIdNumber = m_buyerId->number();
    in.cir = m_cir->isChecked();
    in.identificationNumber = m_controllers[Field::identificationNumber]->text();
    in.street = m_controllers[Field::street]->text();
    in.city = m_controllers[Field::city]->text();
    in.email = m_controllers[Field::email]->text();
    in.phone = m_controllers[Field::phone]->text();
    in.externalId = m_controllers[Field::externalId]->text();
    return in;
}

// Replaces the inputs even where the hit has no value, so nothing of a previous company stays
// behind in them. For a budget user, tax id 123456789 and budget id 55 give the number
// "123456789:55" with code 12; otherwise the number is "123456789" with code 10. isBudgetUser()
// must imply a set budgetId, which is dereferenced here.
void ClientForm::fillFromCompany(const CompanySearch& company)
{
    const bool budget = company.isBudgetUser();
    const QString taxId = company.taxId.value_or(QString());
    m_buyerId->setNumber(budget ? taxId + QLatin1Char(':') + *company.budgetId : taxId);
    m_buyerId->setCode(budget ? 12 : 10);
    m_controllers[Field::name]->setText(company.name.value_or(QString()));
    m_controllers[Field::identificationNumber]->setText(company.registrationId.value_or(QString()));
    m_controllers[Field::street]->setText(company.address.value_or(QString()));
    m_controllers[Field::city]->setText(company.city.value_or(QString()));
    m_cir->setChecked(budget);
}

void ClientForm::openCompanySearch()
{
    QPointer<ClientForm> self(this);
    // The sheet may outlive the form, hence the QPointer. The search's route is closed either way,
    // through the widget that the search hands over.
    auto* search = new CompaniesSearch(
        [self](const CompanySearch& company, QWidget* context) {
            if (self)
                self->fillFromCompany(company);
            closeEnclosingRoute(context);
        },
        false);
    ModalOptions options;
    options.anchor = QStringLiteral("companySearch");
    options.asModalOnLarge = true;
    startDetached(myModal(this, search, std::move(options)), QStringLiteral("the company search sheet"));
}

// m_fields is a QMap, so the fields are visited in the order of the Field enum, not of insertion.
// Keep the enum in screen order: save() passes the same sequence on to find the first invalid
// input.
bool ClientForm::validateAll()
{
    // validate() stands left of && on purpose: with `ok` first, one failure would short-circuit
    // the remaining calls.
    bool ok = true;
    // Every validator runs, so that each message shows at once.
    for (SettingsField* f : std::as_const(m_fields))
        ok = f->validate() && ok;
    ok = m_buyerId->validate() && ok;
    return ok;
}

// Disabling the buttons is not enough, as Ctrl+Enter calls save() directly; save(), askDelete()
// and deleteClient() therefore test the flags through isBusy().
void ClientForm::setBusy(bool saving, bool deleting)
{
    m_saving = saving;
    m_deleting = deleting;
    m_buttons->setEnabled(!saving && !deleting);
}

// A set m_onSaved is what marks the form as living in a sheet; there is no separate flag for it.
void ClientForm::closeForm()
{
    if (m_onSaved) {
        closeEnclosingRoute(this);
        return;
    }
    AdaptiveLayoutRoute::instance().pop(this);
}

// Needs the finished form: okButton() and secondButton() dereference m_buttons, so the constructor
// calls this after creating them.
QList<QWidget*> ClientForm::tabOrder() const
{
    return { lineEdit(Field::name), m_buyerId->typeButton(), m_buyerId->numberEdit(), m_buyerId->searchButton(), m_cir,
        lineEdit(Field::identificationNumber), lineEdit(Field::street), lineEdit(Field::city), lineEdit(Field::email),
        lineEdit(Field::phone), lineEdit(Field::externalId), okButton(), secondButton() };
}

bool ClientForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in an input moves on to the next one.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Enter is let through so that it can reach keyPressEvent() and save. Returning true
        // for plain Enter keeps it from the input itself.
        if (isEnterKey(key) && !(key->modifiers() & Qt::ControlModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused child did not accept. Ctrl+Enter is tested first, so it saves
// even when a button has the focus.
void ClientForm::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(event) && (event->modifiers() & Qt::ControlModifier)) {
        startDetached(save(), QStringLiteral("saving a client"));
        return;
    }
    if (isEnterKey(event)) {
        // The cast covers the check box as well, so Enter toggles it just as it presses a push
        // button.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
