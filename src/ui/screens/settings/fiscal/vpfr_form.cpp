/*
 * Shows the virtual processor's settings for editing and sends back what differs from the last
 * read. Construction draws the form and starts a detached read, whose password and PAC become both
 * the field texts and the baseline for later comparison. A save builds its block from the fields
 * before the first wait, posts it, moves the baseline forward and then asks for the processor's
 * status. The form can be destroyed during each wait, so every coroutine holds a guarded pointer
 * to it and checks that before touching members again. The page closes only when both the post and
 * the status query succeed.
 */
#include "screens/settings/fiscal/vpfr_form.h"

#include "keyboard/form_return.h"
#include "localization/theme_applier.h"
#include "models/errors/error_exception.h"
#include "screens/settings/fiscal/certificate_picker.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_read.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_tree.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/lpfr_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"
#include "widgets/settings_tap_row.h"
#include "widgets/switch_row.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void hideSecret(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // This call replaces the whole set of hints, including the ones setEchoMode() adjusts, so the
    // hidden-text hint must be repeated in the list.
    edit->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhHiddenText | Qt::ImhSensitiveData
        | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

// An ErrorException carries its own readable text, which is preferred here; for other exceptions
// what() is taken as UTF-8.
QString vpfrFailureOf(const std::exception& error)
{
    if (const auto* record = dynamic_cast<const ErrorException*>(&error))
        return record->toString();
    return QString::fromUtf8(error.what());
}

} // namespace

VpfrForm::VpfrForm(QWidget* parent)
    : QWidget(parent)
    , m_mode(settings_access::isCloud())
    , m_password(new TextController(QString(), this))
    , m_pac(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("vpfrForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(10));

    m_modeRow = new SwitchRow(this);
    m_modeRow->setObjectName(QStringLiteral("settingsRow_useVpfr"));
    m_modeIcon = new QLabel(m_modeRow);
    m_modeRow->setLeading(m_modeIcon);
    m_modeSwitch = m_modeRow->toggleSwitch();
    m_modeSwitch->setObjectName(QStringLiteral("settingsSwitch_useVpfr"));
    // Toggling changes only the form's own state; the middleware learns of it with the next save.
    connect(m_modeSwitch, &ToggleSwitch::toggled, this, [this](bool on) {
        m_mode = on;
        redraw();
    });
    // The cloud variant always signs with the virtual processor.
    m_modeRow->setVisible(!settings_access::isCloud());
    column->addWidget(m_modeRow);

    m_certificate = new QPushButton(this);
    m_certificate->setObjectName(QStringLiteral("vpfrCertificate"));
    m_certificate->setMinimumHeight(Scale::px(48));
    connect(m_certificate, &QPushButton::clicked, this, &VpfrForm::certificateTapped);
    column->addWidget(m_certificate, 0, Qt::AlignHCenter);

    auto* password = new SettingsField(m_password, translate(QStringLiteral("vpfrPass")), QStringLiteral("lock"),
        SettingsField::KeyboardType::text, {}, true);
    m_passwordEdit = password->lineEdit();
    m_passwordEdit->setObjectName(QStringLiteral("vpfrPassword"));
    hideSecret(m_passwordEdit);
    column->addWidget(password);

    auto* pac = new SettingsField(m_pac, translate(QStringLiteral("vpfrPac")), QStringLiteral("pin"),
        SettingsField::KeyboardType::text, {}, true);
    m_pacEdit = pac->lineEdit();
    m_pacEdit->setObjectName(QStringLiteral("vpfrPacField"));
    hideSecret(m_pacEdit);
    column->addWidget(pac);

    m_buttons = new ActionButtons([this] { save(); }, std::nullopt, [this] { cleanForm(); });
    m_buttons->setParent(this);
    column->addWidget(m_buttons);
    column->addStretch(1);

    FormReturn::install(this, [this] { save(); });
    setTabOrder(m_modeRow, m_certificate);
    setTabOrder(m_certificate, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_pacEdit);
    setTabOrder(m_pacEdit, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
    // The first control takes the form's focus. In the cloud variant the mode row is hidden and
    // could not receive it, so the certificate button stands in.
    setFocusProxy(settings_access::isCloud() ? static_cast<QWidget*>(m_certificate) : m_modeRow);

    // The first drawing cannot wait for the read: initData() redraws only after a good answer, so
    // without this call a failed read would leave the button and the mode row without text.
    redraw();
    startDetached(initData(), QStringLiteral("read the VPFR settings"));
}

void VpfrForm::redraw()
{
    const QColor iconColor = theme_applier::activeTheme().iconColor;
    m_modeRow->setTitle(translate(QStringLiteral("useVpfr")));
    m_modeSwitch->showState(m_mode);
    m_modeIcon->setPixmap(Icons::pixmap(m_mode ? QStringLiteral("security") : QStringLiteral("shield_outlined"), iconColor));
    // The icon takes the button's own text colour, so that icon and label match.
    const QColor onButton = m_certificate->palette().color(QPalette::ButtonText);
    // The file name alone decides which face the button shows, and certificateTapped() decides by
    // the same test, so the icon and the action agree. The line breaks around the prompt make it a
    // taller, three-line label.
    if (m_fileName.isEmpty()) {
        m_certificate->setIcon(Icons::icon(QStringLiteral("download"), onButton, 20));
        m_certificate->setText(QLatin1Char('\n') + translate(QStringLiteral("addCert")) + QLatin1Char('\n'));
    } else {
        m_certificate->setIcon(Icons::icon(QStringLiteral("delete"), onButton, 20));
        m_certificate->setText(m_fileName);
    }
}

QCoro::Task<void> VpfrForm::initData()
{
    // The form may be closed while the settings are being read; after the wait, members may be
    // used only if this pointer is still set.
    QPointer<VpfrForm> self(this);
    const OrError<Json> answer = co_await settings_read::load();
    if (!self)
        co_return;
    if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
        showToast(settings_read::failureText(*error), ToastOptions().inContext(this).withType(ToastType::error));
        Q_EMIT loaded();
        co_return;
    }
    const Json& map = std::get<Json>(answer);
    m_chosen = false;
    // These two are the baseline that setData() compares with. They must be set together with the
    // field texts, or an untouched field would count as changed.
    m_loadedPassword = settings_read::text(map, "vpfrClientCertificatePassword");
    m_loadedPac = settings_read::text(map, "vpfrPac");
    const auto enabled = map.find("vpfrEnabled");
    // A missing or non-boolean value counts as off outside the cloud variant. The type is tested
    // before get<bool>(), which throws on another type.
    m_mode = settings_access::isCloud() || (enabled != map.end() && enabled->is_boolean() && enabled->get<bool>());
    m_password->setText(m_loadedPassword);
    m_pac->setText(m_loadedPac);
    redraw();
    Q_EMIT loaded();
}

// Cancel reads the settings again instead of emptying the fields, so typed text is replaced only
// once a good answer arrives; after a failed read it stays.
void VpfrForm::cleanForm()
{
    startDetached(initData(), QStringLiteral("read the VPFR settings"));
}

void VpfrForm::certificateTapped()
{
    if (m_fileName.isEmpty()) {
        startDetached(getCertFromFile(), QStringLiteral("choose the VPFR certificate"));
        return;
    }
    // Dropping a chosen file forgets it: nothing is sent for the certificate, so the one the
    // middleware holds stays.
    m_certificateBase64.clear();
    m_fileName.clear();
    redraw();
}

QCoro::Task<void> VpfrForm::getCertFromFile()
{
    QPointer<VpfrForm> self(this);
    const std::optional<ChosenCertificate> file = co_await CertificatePicker::pick(QPointer<QWidget>(this));
    // When the picker returns no file, the form keeps the state it had.
    if (!self || !file)
        co_return;
    // The certificate travels inside a JSON block, so its raw bytes are held as Base64, which is
    // plain ASCII and survives the Latin-1 conversion unchanged.
    m_certificateBase64 = QString::fromLatin1(file->bytes.toBase64());
    m_fileName = file->name;
    m_chosen = true;
    redraw();
}

void VpfrForm::save()
{
    startDetached(setData(), QStringLiteral("save the VPFR settings"));
}

QCoro::Task<void> VpfrForm::setData()
{
    QPointer<VpfrForm> self(this);
    // The values are copied before the first wait, because the cashier can go on editing, or close
    // the form, while the post is under way.
    const bool mode = m_mode;
    const QString password = m_password->text().trimmed();
    const QString pac = m_pac->text().trimmed();
    Json block = Json::object();
    block["vpfrEnabled"] = mode;
    // Both tests count: dropping a file empties the data but leaves the flag set, while a
    // successful save clears the flag but leaves the data in place.
    const bool sendCertificate = m_chosen && !m_certificateBase64.isEmpty();
    if (sendCertificate)
        block["vpfrClientCertificateBase64"] = m_certificateBase64.toStdString();
    // The comparison uses trimmed text. With "ab" loaded, " ab " is not sent again, while an
    // emptied field differs and is sent as an empty string.
    const bool sendPassword = password != m_loadedPassword;
    if (sendPassword)
        block["vpfrClientCertificatePassword"] = password.toStdString();
    const bool sendPac = pac != m_loadedPac;
    if (sendPac)
        block["vpfrPac"] = pac.toStdString();

    const OrError<bool> answer = co_await settings_save::post(std::move(block));
    if (isError(answer)) {
        // The mode stays as the middleware has it; the cashier may try again.
        if (self) {
            QString message = translate(QStringLiteral("vpfrError"));
            startDetached(showAlertDialog(std::move(message), AlertOptions().inContext(this)),
                QStringLiteral("VPFR alert"));
            Q_EMIT saveFinished();
        }
        co_return;
    }
    // The middleware has accepted the mode by now, so the local copy of the settings is updated
    // even if the form has been closed meanwhile.
    settings_save::mergeIntoDeviceSettings(Json { { "vpfrEnabled", mode } });
    if (self) {
        // What was sent is now what the middleware holds: a retry sends it no more.
        if (sendPassword)
            m_loadedPassword = password;
        if (sendPac)
            m_loadedPac = pac;
        if (sendCertificate)
            m_chosen = false;
    }
    settings_save::changed();

    try {
        // The status is asked for only after the post has succeeded, and it replaces the
        // application's shared status even when the form is gone. A failure here does not undo the
        // saved settings; it only reports and leaves the page open.
        Status status = co_await LpfrUtils::getStatus();
        DataService::instance().lpfrStatus = std::move(status);
        DataService::instance().notifyListeners();
    } catch (const std::exception& error) {
        QString details = vpfrFailureOf(error);
        if (self) {
            QString message = translate(QStringLiteral("unavailablePfr"));
            // The language does not allow co_await inside a handler, so the alert runs as its own
            // task and this coroutine ends without waiting for it.
            startDetached(showAlertDialog(std::move(message), AlertOptions().inContext(this).withDetails(details)),
                QStringLiteral("VPFR status alert"));
            Q_EMIT saveFinished();
        }
        co_return;
    } catch (...) {
        if (self) {
            QString message = translate(QStringLiteral("unavailablePfr"));
            startDetached(showAlertDialog(std::move(message), AlertOptions().inContext(this)),
                QStringLiteral("VPFR status alert"));
            Q_EMIT saveFinished();
        }
        co_return;
    }
    if (!self)
        co_return;
    // The signal goes out before the page is closed, while the form is certain to exist.
    Q_EMIT saveFinished();
    SettingsPage::closeContaining(this);
}
