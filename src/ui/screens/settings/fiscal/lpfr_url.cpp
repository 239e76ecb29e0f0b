/*
 * Edits the address of the fiscal processor together with its smart card reader and storage
 * folder. The address is read from the middleware into m_stored, while the reader and folder come
 * from the "lpfr" block of the shared settings map. A save posts the new address, checks that the
 * processor answers there, and puts the old address back if it does not; only after a successful
 * status read are the folder and reader sent. m_saving keeps a second save from starting
 * meanwhile, and the coroutines test a QPointer because the form may close while they wait.
 */
#include "screens/settings/fiscal/lpfr_url.h"

#include "keyboard/form_return.h"
#include "models/errors/error_exception.h"
#include "screens/settings/settings_choice.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_read.h"
#include "screens/settings/settings_save.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/detached_task.h"
#include "utils/lpfr_utils.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/refused_save.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/primitives/action_buttons.h"
#include "widgets/settings/settings_field.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcLpfr, "esir.ui.settings.lpfr")

Json lpfrBlock()
{
    const Json block = settings_save::setting("lpfr");
    // Anything but an object becomes a null value, so callers can test is_object() once and need
    // not handle other shapes.
    return block.is_object() ? block : Json();
}

QStringList readers()
{
    QStringList names;
    // The block is a copy held in a local, because the iterator below points into it.
    const Json block = lpfrBlock();
    const auto it = block.is_object() ? block.find("availableSmartCardReaders") : block.end();
    if (block.is_object() && it != block.end() && it->is_array()) {
        for (const Json& name : *it) {
            // Entries that are not strings are skipped, since get<std::string>() would throw on
            // them: ["A", 5, "B"] gives A and B.
            if (name.is_string())
                names << QString::fromStdString(name.get<std::string>());
        }
    }
    return names;
}

QString chosenReader()
{
    return settings_read::text(lpfrBlock(), "smartCardReaderName");
}

void errorToast(QWidget* context, const QString& text)
{
    showToast(text, ToastOptions().inContext(context).withType(ToastType::error));
}

// Sends settings whose answer nobody looks at.
QCoro::Task<void> sendUnwatched(Json changes)
{
    co_await settings_save::post(std::move(changes));
}

// The failure of a status read, as the alert's details show it.
QString failureOf(const std::exception& error)
{
    // An ErrorException carries its own record, so its toString() is preferred to the plain what()
    // text.
    if (const auto* record = dynamic_cast<const ErrorException*>(&error))
        return record->toString();
    return QString::fromUtf8(error.what());
}

} // namespace

LpfrUrl::LpfrUrl(QWidget* parent)
    : QWidget(parent)
    , m_folder(new TextController(QString(), this))
    , m_url(new TextController(QString(), this))
    , m_reader(new SettingsChoice(QStringLiteral("smartCardReaderName"), this))
{
    setObjectName(QStringLiteral("lpfrUrl"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::px(16), Scale::px(8), Scale::px(16), Scale::px(8));
    column->setSpacing(Scale::px(10));

    m_reader->setCaptionKey(QStringLiteral("smartCardReaderName"));
    m_reader->combo()->setMinimumHeight(Scale::px(40));
    m_reader->layout()->setSpacing(Scale::px(10));
    column->addWidget(m_reader);
    connect(m_reader, &SettingsChoice::valueChosen, this, [this](const QString& name) {
        // The choice lives in the settings map; it is sent with the next save.
        if (DataService::instance().deviceSettings) {
            settings_save::mergeIntoDeviceSettings(
                Json { { "lpfr", Json { { "smartCardReaderName", name.toStdString() } } } });
        }
        redraw();
    });

    auto* folder = new SettingsField(m_folder, translate(QStringLiteral("externalStorageFolder")),
        QStringLiteral("folder"), SettingsField::KeyboardType::text);
    m_folderEdit = folder->lineEdit();
    m_folderEdit->setObjectName(QStringLiteral("lpfrFolder"));
    column->addWidget(folder);

    auto* url = new SettingsField(m_url, translate(QStringLiteral("lpfrUrl")), QStringLiteral("link"),
        SettingsField::KeyboardType::text);
    m_urlEdit = url->lineEdit();
    m_urlEdit->setObjectName(QStringLiteral("lpfrAddress"));
    m_urlEdit->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addWidget(url);

    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("lpfrHelp"));
    m_help->setWordWrap(true);
    m_help->setTextFormat(Qt::RichText);
    column->addWidget(m_help);

    m_buttons = new ActionButtons([this] { save(); }, std::nullopt, [this] { cleanForm(); });
    m_buttons->setParent(this);
    column->addWidget(m_buttons);
    column->addStretch(1);

    // Return in the fields and on the reader list saves.
    FormReturn::install(this, [this] { save(); });
    setTabOrder(m_reader->combo(), m_folderEdit);
    setTabOrder(m_folderEdit, m_urlEdit);
    setTabOrder(m_urlEdit, m_buttons->okButton());
    setTabOrder(m_buttons->okButton(), m_buttons->cancelButton());
    setFocusProxy(m_urlEdit);

    // The reader list is drawn from shared data that can change elsewhere, so both notices lead to
    // redraw. With this form as receiver, the connections end when it is destroyed.
    connect(&settings_save::Bus::instance(), &settings_save::Bus::changed, this, &LpfrUrl::redraw);
    connect(&DataService::instance(), &DataService::changed, this, &LpfrUrl::redraw);
    redraw();
    startDetached(initData(), QStringLiteral("read the LPFR settings"));
}

QComboBox* LpfrUrl::readerBox() const
{
    return m_reader->combo();
}

void LpfrUrl::redraw()
{
    const QStringList names = readers();
    m_reader->setEntries(names);
    const QString chosen = chosenReader();
    // With readers A and B, a stored B selects index 1. No stored reader, or one missing from the
    // list, gives -1.
    m_reader->setCurrent(chosen.isEmpty() ? -1 : int(names.indexOf(chosen)));
    // The label interprets rich text, so the translations are escaped and only the <big> tags
    // added here act as markup.
    m_help->setText(translate(QStringLiteral("lpfrUrlHelp1")).toHtmlEscaped() + QStringLiteral(" <big>")
        + translate(QStringLiteral("lpfrUrlHelp2")).toHtmlEscaped() + QStringLiteral("</big>"));
}

QCoro::Task<void> LpfrUrl::initData()
{
    QPointer<LpfrUrl> self(this);
    const OrError<Json> answer = co_await settings_read::load();
    if (!self)
        co_return;
    if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
        errorToast(this, settings_read::failureText(*error));
        // m_stored stays unset after a failed read, which makes setData read the address again
        // before it changes anything.
        Q_EMIT loaded();
        co_return;
    }
    const Json& map = std::get<Json>(answer);
    // This is the address that a failed save puts back, so it is kept apart from the text in the
    // field.
    m_stored = settings_read::text(map, "lpfrUrl");
    m_url->setText(*m_stored);
    startDetached(refreshDeviceSettings(), QStringLiteral("refresh the settings map"));
    // The folder comes from the map as it is now; the background read may replace it later.
    const Json block = lpfrBlock();
    if (block.is_object())
        m_folder->setText(settings_read::text(block, "externalStorageFolder"));
    Q_EMIT loaded();
}

QCoro::Task<void> LpfrUrl::refreshDeviceSettings()
{
    QPointer<LpfrUrl> self(this);
    const OrError<Json> answer = co_await settings_read::load();
    // A failed read leaves the present map in place. A good one is stored even if the form has
    // closed, as the map is shared. redraw touches the reader list and the help text, so words
    // being typed in the fields are not overwritten.
    if (const Json* map = std::get_if<Json>(&answer)) {
        DataService::instance().deviceSettings = *map;
        if (self)
            redraw();
    }
}

void LpfrUrl::cleanForm()
{
    // Only the address field is emptied. The folder text stays, and so does m_stored, which a
    // later save still needs.
    m_url->clear();
    redraw();
}

void LpfrUrl::save()
{
    // Disabling the OK button is not enough, because the Return key also calls save().
    if (m_saving)
        return;
    startDetached(setData(), QStringLiteral("save the LPFR address"));
}

void LpfrUrl::setSaving(bool saving)
{
    // Ending a save re-enables the button and emits saveFinished, whether the save worked or not.
    // An empty address is refused before saving begins and so does not emit it.
    m_saving = saving;
    m_buttons->okButton()->setEnabled(!saving);
    if (!saving)
        Q_EMIT saveFinished();
}

// Runs the save in a fixed order: post the address, ask for attention, read the status, send the
// folder and reader. With A stored and B typed, a refused post or a missing attention answer sends
// A again. A failed status read leaves B in place, since the processor has already answered there.
QCoro::Task<void> LpfrUrl::setData()
{
    QPointer<LpfrUrl> self(this);
    const QString address = m_url->text().trimmed();
    if (address.isEmpty()) {
        refused_save::pointAt(m_urlEdit);
        QString message = translate(QStringLiteral("lpfrUrlRequired"));
        AlertOptions options;
        options.context = this;
        // Nothing uses the form after this wait, so no check of self follows.
        co_await showAlertDialog(std::move(message), std::move(options));
        co_return;
    }
    setSaving(true);
    // Without the address stored before, a failed change would have nothing sound to put back:
    // read it now, and change nothing when that fails too.
    if (!m_stored) {
        const OrError<Json> answer = co_await settings_read::load();
        if (!self)
            co_return;
        if (const auto* error = std::get_if<ErrorResponse>(&answer)) {
            errorToast(this, settings_read::failureText(*error));
            setSaving(false);
            co_return;
        }
        m_stored = settings_read::text(std::get<Json>(answer), "lpfrUrl");
    }
    // A local copy outlives the form, so the old address is still known if the form closes during
    // the waits below.
    const QString previous = *m_stored;

    Json change = Json::object();
    change["lpfrUrl"] = address.toStdString();
    const OrError<bool> sent = co_await settings_save::post(std::move(change));
    if (isError(sent)) {
        if (self) {
            refused_save::pointAt(m_urlEdit);
            errorToast(this, translate(QStringLiteral("errorUrlFormat")));
        }
        // Waiting for the old address to be sent before saving ends keeps a new attempt from
        // overlapping with it.
        co_await restore(previous);
        if (self)
            setSaving(false);
        co_return;
    }

    // An exception and a plain false both leave this false, so they share the one failure path
    // below. That path also has to stand outside the handlers, because co_await is not allowed
    // inside a catch block.
    bool answered = false;
    try {
        answered = co_await LpfrUtils::getAttention();
    } catch (const std::exception& error) {
        qCInfo(lcLpfr) << "the fiscal processor gave no attention answer:" << error.what();
    } catch (...) {
        qCInfo(lcLpfr) << "the fiscal processor gave no attention answer";
    }
    if (!answered) {
        if (self) {
            refused_save::pointAt(m_urlEdit);
            QString message = translate(QStringLiteral("errorUrlFormat"));
            AlertOptions options;
            options.context = this;
            co_await showAlertDialog(std::move(message), std::move(options));
        }
        co_await restore(previous);
        if (self)
            setSaving(false);
        co_return;
    }
    // The address becomes the one to fall back on only now that the processor has answered, so a
    // later failed save returns to an address that worked.
    if (self)
        m_stored = address;
    else
        qCInfo(lcLpfr) << "the LPFR address changed after its form was closed";

    Status status;
    try {
        status = co_await LpfrUtils::getStatus();
    } catch (const std::exception& error) {
        QString details = failureOf(error);
        if (self) {
            // Saving ends before the alert opens, so the form can be used again at once. The alert
            // is started detached because a catch block cannot await it.
            setSaving(false);
            QString message = translate(QStringLiteral("unavailablePfr"));
            startDetached(showAlertDialog(std::move(message), AlertOptions().inContext(this).withDetails(details)),
                QStringLiteral("LPFR status alert"));
        }
        co_return;
    } catch (...) {
        if (self) {
            setSaving(false);
            QString message = translate(QStringLiteral("unavailablePfr"));
            startDetached(showAlertDialog(std::move(message), AlertOptions().inContext(this)),
                QStringLiteral("LPFR status alert"));
        }
        co_return;
    }
    // The status is shared through DataService and is kept even when the form has closed.
    DataService::instance().lpfrStatus = status;
    if (status.isPinRequired.value_or(false) && self) {
        // Replacing the current screen with the PIN entry may take this form with it, which is why
        // self is tested again below.
        if (Navigator* root = Navigator::root())
            root->pushReplacementNamed(QStringLiteral("cardPin"));
    }

    // The reader and folder follow without waiting; the middleware keeps a reader it is not sent.
    Json inner = Json::object();
    // If the form has closed, its field can no longer be read, so the folder in the settings map
    // is sent instead.
    const QString folder = self ? m_folder->text().trimmed() : settings_read::text(lpfrBlock(), "externalStorageFolder");
    inner["externalStorageFolder"] = folder.toStdString();
    const Json stored = lpfrBlock();
    // The reader picked in the list was merged into the map, so it is taken from there. Without a
    // stored name the key is left out rather than sent empty.
    if (stored.is_object() && stored.contains("smartCardReaderName"))
        inner["smartCardReaderName"] = stored["smartCardReaderName"];
    // Only the folder is merged, because the reader name was just read from this same map.
    settings_save::mergeIntoDeviceSettings(Json { { "lpfr", Json { { "externalStorageFolder", folder.toStdString() } } } });
    Json block = Json { { "lpfr", inner } };
    startDetached(sendUnwatched(std::move(block)), QStringLiteral("send the LPFR block"));
    // Listeners are told after both the status and the map have been updated, so they see the new
    // values.
    DataService::instance().notifyListeners();
    if (!self)
        co_return;
    // setSaving uses the buttons of this form and therefore comes before the page is closed.
    setSaving(false);
    SettingsPage::closeContaining(this);
}

QCoro::Task<void> LpfrUrl::restore(QString address)
{
    // The answer is not looked at: the form stays open for another try.
    Json change = Json::object();
    change["lpfrUrl"] = address.toStdString();
    co_await settings_save::post(std::move(change));
}
