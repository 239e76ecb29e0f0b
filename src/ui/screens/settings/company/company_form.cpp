/*
 * Edits the company's data, kept as settings of the middleware. On construction the form builds
 * one field per entry of kFields and starts getDb, which fills each field from the stored settings
 * and, for some of them, falls back on the certificate or the company register. A hit chosen in
 * the register search overwrites five fields. Saving waits briefly, validates, sends all the
 * settings in one block and closes the form only if they were accepted. The reads and the save are
 * coroutines that the form may not outlive, so they test a QPointer after each wait.
 */
#include "screens/settings/company/company_form.h"

#include "keyboard/form_return.h"
#include "layouts/client_pickers.h"
#include "screens/settings/settings_forms.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_read.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/refused_save.h"
#include "utils/route_registry.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kSaveDelayMs = 300;

// One field of the form. labelKey also names the field in the "required" message, and settingKey
// is the key under which stored() reads the value and addCompany() sends it, so the two cannot
// drift apart.
struct FieldSpec {
    const char* labelKey;
    const char* icon;
    SettingsField::KeyboardType keyboard;
    const char* settingKey;
};

// In the order of CompanyForm::Field.
const FieldSpec kFields[CompanyForm::fieldCount] = {
    { "companyName", "account_box", SettingsField::KeyboardType::text, "eFakturaCompanyName" },
    { "pib", "account_box", SettingsField::KeyboardType::text, "eFakturaCompanyTaxId" },
    { "identificationNumber", "looks_one", SettingsField::KeyboardType::number, "eFakturaCompanyRegistrationId" },
    { "street", "badge", SettingsField::KeyboardType::text, "eFakturaCompanyAddress" },
    { "city", "location_city", SettingsField::KeyboardType::text, "eFakturaCompanyCity" },
    { "email", "email", SettingsField::KeyboardType::email, "eFakturaCompanyEMail" },
    { "phone", "phone", SettingsField::KeyboardType::text, "eFakturaCompanyPhone" },
    { "eInvoiceBankAcc", "account_balance", SettingsField::KeyboardType::number, "eFakturaCompanyBankAccount" },
};

// The order in which the middleware is sent the keys.
const CompanyForm::Field kSendOrder[] = { CompanyForm::name, CompanyForm::taxId, CompanyForm::registrationId,
    CompanyForm::address, CompanyForm::email, CompanyForm::city, CompanyForm::phone, CompanyForm::bankAccount };

QString stored(CompanyForm::Field field)
{
    // A setting that is not a string counts as empty, so that the fallbacks in getDb apply to it.
    const Json value = settings_save::setting(kFields[field].settingKey);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString withoutRs(const QString& tin)
{
    // remove() changes the string in place, hence the copy. "RS123456789" becomes "123456789"; the
    // match is case-sensitive and not limited to the start.
    QString out = tin;
    return out.remove(QStringLiteral("RS"));
}

// Returns the first non-empty text, so the order of the arguments is the order of preference. If
// all are empty, the result is empty.
QString firstOf(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

std::optional<QString> CompanyForm::checkRequired(const QString& text, const QString& labelKey)
{
    // Only an empty text fails here. A text of spaces passes, and for the name addCompany()
    // catches that case afterwards.
    if (!text.isEmpty())
        return std::nullopt;
    return translate(QStringLiteral("requiredField"), { { QStringLiteral("p"), translate(labelKey) } });
}

std::optional<QString> CompanyForm::checkRegistrationId(const QString& text)
{
    // An empty number is allowed. Otherwise only the length counts: 8 and 13 characters pass, 7
    // and 14 do not.
    if (text.isEmpty() || (text.size() >= 8 && text.size() <= 13))
        return std::nullopt;
    return translate(QStringLiteral("errorLongMbr"));
}

std::optional<QString> CompanyForm::checkEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:[^<>()\\[\\]\\\\.,;:\\s@\"]+(?:\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*|\"[^\\r\\n]+\")"
        "@(?:\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\]|(?:[a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,})$"));
    if (text.isEmpty() || pattern.match(text).hasMatch())
        return std::nullopt;
    return translate(QStringLiteral("errorEmailFormat"));
}

CompanyForm::CompanyForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("companyForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(10));

    // The loop index doubles as the Field value: m_texts, m_fields and m_edits are filled in this
    // order and later indexed by Field, so no field may be skipped or moved here alone.
    for (int i = 0; i < fieldCount; ++i) {
        const FieldSpec& spec = kFields[i];
        const QString labelKey = QString::fromLatin1(spec.labelKey);
        SettingsField::Validator check;
        // The remaining fields keep an empty validator.
        switch (Field(i)) {
        case name:
        case taxId:
            check = [labelKey](const QString& text) { return checkRequired(text, labelKey); };
            break;
        case registrationId: check = &checkRegistrationId; break;
        case email: check = &checkEmail; break;
        default: break;
        }
        auto* text = new TextController(QString(), this);
        auto* field = new SettingsField(text, translate(labelKey), QString::fromLatin1(spec.icon), spec.keyboard, check);
        field->lineEdit()->setObjectName(QStringLiteral("company_") + QString::fromLatin1(spec.settingKey));
        m_texts << text;
        m_fields << field;
        m_edits << field->lineEdit();
        if (i == taxId) {
            // The register search stands to the right of the tax number.
            auto* line = new QHBoxLayout;
            line->setSpacing(Scale::px(6));
            line->addWidget(field, 1);
            m_search = new QToolButton(this);
            m_search->setObjectName(QStringLiteral("companySearch"));
            m_search->setIcon(Icons::icon(QStringLiteral("person_search"), palette().color(QPalette::ButtonText), 24));
            m_search->setIconSize(QSize(Scale::px(24), Scale::px(24)));
            m_search->setToolTip(translate(QStringLiteral("companies")));
            m_search->setAccessibleName(m_search->toolTip());
            connect(m_search, &QToolButton::clicked, this, &CompanyForm::openSearch);
            line->addWidget(m_search, 0, Qt::AlignBottom);
            column->addLayout(line);
        } else {
            column->addWidget(field);
        }
    }
    FormReturn::install(this, [this] { save(); });

    m_buttons = new ActionButtons([this] { save(); }, std::nullopt, [this] { close(); },
        translate(QStringLiteral("cancel")));
    m_buttons->setParent(this);
    column->addWidget(m_buttons);
    column->addStretch(1);

    // Chains the tab order through the fields as laid out, with the search button inserted after
    // the tax number, and then on to OK and cancel. It runs after the loop above because it needs
    // every field and m_search to exist.
    QWidget* previous = nullptr;
    for (QLineEdit* edit : m_edits) {
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
        if (edit == m_edits.at(taxId)) {
            setTabOrder(edit, m_search);
            previous = m_search;
        }
    }
    setTabOrder(previous, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
    setFocusProxy(m_edits.at(name));

    // Comes last because getDb writes into the fields created above.
    startDetached(getDb(), QStringLiteral("read the company data"));
}

void CompanyForm::open(QWidget* from)
{
    if (!from)
        return;
    startDetached(myModal(from, new SettingsPage(QStringLiteral("company"), new CompanyForm)),
        QStringLiteral("company data"));
}

// Collects the fallbacks first and fills the fields in one go at the end. A failed certificate or
// register request does not stop it: the stored values are shown in any case, and `loaded` is
// emitted as long as the form still exists.
QCoro::Task<void> CompanyForm::getDb()
{
    QPointer<CompanyForm> self(this);
    Json certificate = Json::object();
    try {
        OrError<Json> answer = co_await PosMwUtils::getCertificate();
        if (Json* map = std::get_if<Json>(&answer); map && map->is_object())
            certificate = std::move(*map);
    } catch (...) {
        // An unreadable certificate counts as one without values.
    }
    if (!self)
        co_return;
    // Used both as the search key for the register and as the fallback for the tax number field.
    const QString certificateTin = withoutRs(settings_read::text(certificate, "tin"));
    std::optional<CompanySearch> hit;
    // The register is asked only when no registration number is stored, since that number is all
    // that is taken from the hit.
    if (stored(registrationId).isEmpty()) {
        CompanySearch search;
        search.taxId = certificateTin;
        try {
            const std::optional<QList<CompanySearch>> hits = co_await PosMwUtils::findCompany(search);
            // Only a single hit is used. With two or more companies under the tax number it would
            // be unclear which one is meant, and the field stays empty.
            if (hits && hits->size() == 1)
                hit = hits->first();
        } catch (...) {
            // No register, no registration number.
        }
        if (!self)
            co_return;
    }
    // The stored company is read now, after the waits, so that the newest map counts.
    m_texts[name]->setText(firstOf({ stored(name), settings_read::text(certificate, "name") }));
    // The stored number is shown as it is; only the certificate's has "RS" removed. With nothing
    // stored and "RS123456789" in the certificate, the field shows "123456789".
    m_texts[taxId]->setText(firstOf({ stored(taxId), certificateTin }));
    m_texts[registrationId]->setText(
        firstOf({ stored(registrationId), hit ? hit->registrationId.value_or(QString()) : QString() }));
    m_texts[address]->setText(firstOf({ stored(address), settings_read::text(certificate, "address") }));
    m_texts[city]->setText(firstOf({ stored(city), settings_read::text(certificate, "city") }));
    // These three have no fallback, so they show the stored value or nothing.
    for (Field field : { email, phone, bankAccount })
        m_texts[field]->setText(stored(field));
    Q_EMIT loaded();
}

// Replaces the fields even where the hit has no value, so that no part of the previous company
// stays mixed with the new one. Email, phone and bank account are left alone, and nothing is
// stored until the form is saved.
void CompanyForm::fillFrom(const CompanySearch& hit)
{
    m_texts[name]->setText(hit.name.value_or(QString()));
    m_texts[taxId]->setText(hit.taxId.value_or(QString()));
    m_texts[registrationId]->setText(hit.registrationId.value_or(QString()));
    m_texts[address]->setText(hit.address.value_or(QString()));
    m_texts[city]->setText(hit.city.value_or(QString()));
}

void CompanyForm::openSearch()
{
    QPointer<CompanyForm> self(this);
    // The callback must close the search widget, which does not exist until the factory has
    // returned. It therefore captures this shared holder, which is filled right after the call.
    // The inner QPointer becomes null if the search is closed by other means first.
    auto search = std::make_shared<QPointer<QWidget>>();
    QWidget* content = ClientPickers::factories().companiesSearch(
        [self, search](const CompanySearch& hit) {
            // The search closes first; the hit is then written only if the form is still there.
            if (*search)
                SettingsPage::closeContaining(*search);
            if (self)
                self->fillFrom(hit);
        },
        true);
    *search = content;
    ModalOptions options;
    options.asModalOnLarge = true;
    startDetached(myModal(this, content, std::move(options)), QStringLiteral("company register search"));
}

void CompanyForm::save()
{
    startDetached(addCompany(), QStringLiteral("save the company data"));
}

// While the form exists, every outcome ends in saveFinished: a refused check, a refused save or a
// success. If the form is destroyed during one of the waits, the signal is not sent.
QCoro::Task<void> CompanyForm::addCompany()
{
    QPointer<CompanyForm> self(this);
    // The fields are read after this wait, so text changed in the meantime is what gets checked
    // and sent.
    co_await QCoro::sleepFor(std::chrono::milliseconds(kSaveDelayMs));
    if (!self)
        co_return;
    // validate() stands before `&& valid` below so that it runs for every field. The other way
    // round, checking would end at the first invalid one and the later fields would not be
    // validated.
    bool valid = true;
    for (SettingsField* field : m_fields)
        valid = field->validate() && valid;
    if (!valid) {
        refused_save::pointAtFirstInvalid(m_fields);
        Q_EMIT saveFinished();
        co_return;
    }
    // Catches a name made only of spaces, which passes the required check but would be sent as an
    // empty text after trimming.
    if (m_texts[name]->text().trimmed().isEmpty()) {
        refused_save::pointAt(m_edits.at(name));
        showToast(translate(QStringLiteral("clientRequiredFields")),
            ToastOptions().inContext(this).withType(ToastType::error));
        Q_EMIT saveFinished();
        co_return;
    }
    // Every field in kSendOrder is sent, an empty one as an empty string, so clearing a field
    // clears its setting. A field missing from that array would be shown but not saved.
    Json block = Json::object();
    for (Field field : kSendOrder)
        block[kFields[field].settingKey] = m_texts[field]->text().trimmed().toStdString();
    // Waited for, so that a refusal is reported and the settings map keeps what the middleware has.
    QString messageKey = QStringLiteral("companySaveError");
    QPointer<QWidget> context(this);
    const bool saved = co_await settings_save::sendSettings(context, std::move(block), std::move(messageKey));
    // Comes before the test of `self`: the settings have changed even if the form is gone, and the
    // listeners need to hear of it.
    if (saved)
        DataService::instance().notifyListeners();
    if (!self)
        co_return;
    Q_EMIT saveFinished();
    // After a refusal the form stays open with the entered text, so the user can try again.
    if (saved)
        close();
}

void CompanyForm::close()
{
    // Opened as a page of its own (the route), it leaves as a page; otherwise its sheet or pane
    // page closes.
    Navigator* navigator = Navigator::of(this);
    QWidget* page = navigator ? navigator->currentPage() : nullptr;
    // The current page is popped only if it was made for this form: it is the form's direct
    // parent, or a SettingsPage around it. Any other page merely has the form somewhere inside or
    // above it, and popping it would take away the screen the user came from.
    if (page && (page == parentWidget() || (page->isAncestorOf(this) && qobject_cast<SettingsPage*>(page)))) {
        navigator->pop();
        return;
    }
    SettingsPage::closeContaining(this);
}

// Makes the form reachable under the name "companyForm" both as a route and through the settings
// forms. Each request builds a new page, so the form reads its data afresh each time.
void CompanyForm::install()
{
    RouteRegistry::instance().registerRoute(QStringLiteral("companyForm"),
        [](const RouteArguments&) -> QWidget* { return new SettingsPage(QStringLiteral("company"), new CompanyForm); });
    SettingsForms::setFactory(QStringLiteral("companyForm"),
        [](const QVariantMap&) -> QWidget* { return new SettingsPage(QStringLiteral("company"), new CompanyForm); });
}
