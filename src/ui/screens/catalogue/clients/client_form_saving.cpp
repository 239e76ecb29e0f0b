// The save and delete of ClientForm.
#include "screens/catalogue/clients/client_form.h"

#include "screens/catalogue/clients/buyer_id_row.h"
#include "services/data_service.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/client_lookup.h"
#include "utils/detached_task.h"
#include "utils/failure_text.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/refused_save.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <chrono>

namespace {

Q_LOGGING_CATEGORY(lcClientForm, "esir.ui.clientform")

QString freshUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Settles which uuid to write under; the bool is true for an existing record and false for a fresh
// uuid. No value at all means that the search failed, and save() then writes nothing.
QCoro::Task<std::optional<std::pair<QString, bool>>> ClientForm::identity()
{
    using Identity = std::pair<QString, bool>;
    if (!m_client || m_isNewClient)
        co_return Identity { freshUuid(), false };
    // The identification the client had when the form opened names the stored record.
    const QString number = m_client->clientNumber.value_or(QString());
    // Without an identification "-" is searched instead. A hit must then hold exactly "-" to
    // count, so normally the client's own uuid decides.
    const QString searched = number.isEmpty() ? QStringLiteral("-") : number;
    // Copied before the wait: the form may be destroyed during it, so nothing after the co_await
    // may touch a member.
    const std::optional<QString> ownUuid = m_client->uuid;
    QList<Client> found;
    try {
        found = co_await ClientLookup::getByClientNumber(searched);
    } catch (...) {
        qCWarning(lcClientForm).noquote() << "identity search:" << failureText(std::current_exception());
        // Falling back to the own uuid here could write under the wrong record, as the stored one
        // could not be looked up.
        co_return std::nullopt;
    }
    if (const std::optional<QString> stored = client_form::identifiedUuid(found, searched))
        co_return Identity { *stored, true };
    if (ownUuid && !ownUuid->isEmpty())
        co_return Identity { *ownUuid, true };
    co_return Identity { freshUuid(), false };
}

// Runs delay, checks, identity and request in that order. The form can go away at each wait, so
// `self` is tested before members are used again.
QCoro::Task<void> ClientForm::save()
{
    if (isBusy())
        co_return;
    QPointer<ClientForm> self(this);
    // Set before the delay, so that a second OK or Ctrl+Enter within those 300 ms returns at once.
    setBusy(true, false);
    // The shared exit for a save that did not succeed: it frees the form, shows a toast if given a
    // key, and reports the end. An empty key means no toast.
    auto stop = [self](const QString& toastKey) {
        if (!self)
            return;
        self->setBusy(false, false);
        if (!toastKey.isEmpty())
            showToast(translate(toastKey), ToastOptions().inContext(self));
        Q_EMIT self->finished();
    };

    co_await QCoro::sleepFor(std::chrono::milliseconds(kSaveDelayMs));
    if (!self)
        co_return;
    if (!validateAll()) {
        stop(QString());
        // The first message in the order they show: the buyer's number stands under the name.
        if (!m_buyerId->errorText().isEmpty())
            refused_save::pointAt(m_buyerId->numberEdit());
        else
            refused_save::pointAtFirstInvalid(m_fields.values());
        co_return;
    }
    // The name field has no validator of its own, so a missing name is caught here; one made of
    // spaces counts as missing.
    if (input().name.trimmed().isEmpty()) {
        stop(QStringLiteral("clientRequiredFields"));
        refused_save::pointAt(lineEdit(Field::name));
        co_return;
    }
    const std::optional<std::pair<QString, bool>> id = co_await identity();
    if (!self)
        co_return;
    if (!id) {
        // The identity is unknown: nothing is written rather than a wrong record.
        stop(QString());
        co_return;
    }
    const Client record = client_form::buildRecord(input(), id->first);
    bool accepted = false;
    try {
        accepted = co_await PosMwUtils::addClient(record, id->second);
    } catch (...) {
        // `accepted` stays false, so an exception ends in the same error toast as a refusal.
        qCWarning(lcClientForm).noquote() << "save:" << failureText(std::current_exception());
    }
    // Comes before the test of `self`: the record is stored, and listeners must hear of it even if
    // the form has closed meanwhile.
    if (accepted)
        DataService::instance().notifyListeners();
    if (!self)
        co_return;
    if (!accepted) {
        stop(QStringLiteral("clientAddError"));
        co_return;
    }
    setBusy(false, false);
    Q_EMIT finished();
    // A local copy, because the callback may destroy the form and m_onSaved with it; `self` is
    // tested again afterwards for the same reason.
    const OnSaved onSaved = m_onSaved;
    if (onSaved)
        onSaved(record);
    if (self)
        closeForm();
}

void ClientForm::askDelete()
{
    if (isBusy() || !m_client)
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = translate(QStringLiteral("clientDelete"));
    QPointer<ClientForm> self(this);
    // The dialog can outlast the form. deleteClient() tests the busy state once more, since it may
    // have changed while the question was open.
    options.onConfirm = [self] {
        if (self)
            startDetached(self->deleteClient(), QStringLiteral("deleting a client"));
    };
    navigator->showOverlay(new YesNoDialog(std::move(options)), { OverlayPlacement::Center, true });
}

QCoro::Task<void> ClientForm::deleteClient()
{
    if (isBusy() || !m_client)
        co_return;
    if (!m_client->uuid || m_client->uuid->isEmpty()) {
        // A draft from the register that was never stored: there is nothing to delete, and a
        // request without a uuid would name the whole collection.
        closeForm();
        co_return;
    }
    QPointer<ClientForm> self(this);
    setBusy(false, true);
    bool deleted = false;
    try {
        deleted = co_await PosMwUtils::deleteClient(*m_client);
    } catch (...) {
        qCWarning(lcClientForm).noquote() << "delete:" << failureText(std::current_exception());
    }
    if (deleted)
        DataService::instance().notifyListeners();
    if (!self)
        co_return;
    setBusy(false, false);
    Q_EMIT finished();
    // On failure the form stays open and usable, with the client still in it.
    if (!deleted) {
        startDetached(showAlertDialog(translate(QStringLiteral("clientDeleteError")), AlertOptions().inContext(this)),
            QStringLiteral("a client form alert"));
        co_return;
    }
    closeForm();
}
