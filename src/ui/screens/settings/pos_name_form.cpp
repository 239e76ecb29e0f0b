/*
 * Reads and changes the name of this point of sale through one text field and a pair of buttons.
 * Construction builds the widgets and starts initData, which fills the field once the middleware
 * answers and emits loaded on success and on failure alike. OK and the form's return handler both
 * start setData, which sends the trimmed name, merges it into the device settings and closes the
 * page. Both coroutines can outlive the widget, so each checks a QPointer after its co_await
 * before touching the form.
 */
#include "screens/settings/pos_name_form.h"

#include "keyboard/form_return.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_save.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/pos_mw_utils.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

PosNameForm::PosNameForm(QWidget* parent)
    : QWidget(parent)
    , m_name(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("posNameForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(16, 8, 16, 16));
    column->setSpacing(Scale::px(10));
    m_field = new SettingsField(m_name, translate(QStringLiteral("posName")), QStringLiteral("point_of_sale"));
    m_field->lineEdit()->setObjectName(QStringLiteral("posName"));
    column->addWidget(m_field);
    m_actions = new ActionButtons([this] { startDetached(setData(), QStringLiteral("save the POS name")); }, std::nullopt,
                                  [this] { cleanForm(); });
    m_actions->setParent(this);
    column->addWidget(m_actions);
    column->addStretch(1);
    FormReturn::install(this, [this] { startDetached(setData(), QStringLiteral("save the POS name")); });
    // Tab goes from the field to OK and then to cancel, and focus given to the form itself lands
    // in the field.
    setTabOrder(m_field->lineEdit(), m_actions->okButton());
    setTabOrder(m_actions->okButton(), m_actions->cancelButton());
    setFocusProxy(m_field->lineEdit());
    startDetached(initData(), QStringLiteral("read the POS name"));
}

QCoro::Task<void> PosNameForm::initData()
{
    QPointer<PosNameForm> self(this);
    OrError<Json> answer;
    try {
        answer = co_await PosMwUtils::getSettings();
    } catch (const std::exception& e) {
        // A failure answer that is no JSON: told like an error record.
        ErrorResponse unread;
        unread.message = QString::fromUtf8(e.what());
        answer = unread;
    }
    if (!self)
        co_return;
    if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
        // The status code is optional. With 500 and the message "busy" the toast reads "500 busy".
        const QString code = error->statusCode ? QString::number(*error->statusCode) : QString();
        showToast(code + QLatin1Char(' ') + error->message, ToastOptions().inContext(this).withType(ToastType::error));
    } else {
        const Json& settings = std::get<Json>(answer);
        // Only a string reaches the field. An answer that is no object, or a value of another
        // type, leaves the field empty and shows no toast.
        const Json& value = settings.is_object() ? json::field(settings, "posName") : Json();
        m_name->setText(value.is_string() ? json::toQString(value.get<std::string>()) : QString());
    }
    Q_EMIT loaded();
}

QCoro::Task<void> PosNameForm::setData()
{
    // The name is copied before the request, so typing while it runs does not change what is
    // merged below. "  Shop 1 " is sent as "Shop 1"; a name of blanks ends here without a request.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        co_return;
    QPointer<PosNameForm> self(this);
    bool stored = false;
    try {
        const OrError<bool> answer = co_await PosMwUtils::setPosName(name);
        stored = !isError(answer);
    } catch (const std::exception&) {
        stored = false; // a failure answer that is no JSON
    }
    if (!stored) {
        if (self)
            showToast(translate(QStringLiteral("genericError")), ToastOptions().inContext(this).withType(ToastType::error));
        co_return;
    }
    // The middleware took it, also when the form has gone meanwhile.
    settings_save::mergeIntoDeviceSettings(Json { { "posName", json::toStd(name) } });
    settings_save::changed();
    if (self)
        SettingsPage::closeContaining(this);
}

void PosNameForm::cleanForm()
{
    m_name->clear();
}
