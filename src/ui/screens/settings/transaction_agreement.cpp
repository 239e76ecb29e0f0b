/*
 * Adds one switch whose reading comes from the settings map and whose writing goes out as a
 * detached request. Switching on sends at once, while switching off sends only from the confirm
 * button of a dialog. The rows are held by a guarded pointer, since both the dialog and the
 * request can outlive them.
 */
#include "screens/settings/transaction_agreement.h"

#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_save.h"
#include "screens/settings/settings_tree.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/navigator.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QPointer>

namespace {

const QString kMessage = QStringLiteral("syncReceiptsError");

void send(QWidget* from, bool on)
{
    QPointer<QWidget> context(from);
    // The lambda captures nothing and takes its values as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would vanish with this temporary lambda.
    startDetached(
        [](QPointer<QWidget> context, bool on) -> QCoro::Task<void> {
            Json changes = Json { { "syncReceipts", on } };
            co_await settings_save::sendSettings(context, changes, kMessage);
        }(context, on),
        QStringLiteral("receipt synchronisation"));
}

} // namespace

void TransactionAgreement::addTo(SettingsRows& rows)
{
    QPointer<SettingsRows> context(&rows);
    SettingsRows::SwitchSpec spec;
    spec.titleKey = QStringLiteral("onlineTransaction");
    spec.read = [] {
        const Json value = settings_save::setting("syncReceipts");
        // The type is tested first, because get on a value that is not a boolean would throw.
        return value.is_boolean() && value.get<bool>();
    };
    spec.write = [context](bool on) {
        if (on) {
            send(context, true);
            return;
        }
        // Opened over the whole application.
        Navigator* navigator = Navigator::root();
        // Without a navigator nobody can be asked, so nothing is sent.
        if (!navigator)
            return;
        YesNoOptions options;
        options.text = translate(QStringLiteral("transactionAgreementDisable"));
        options.onConfirm = [context] { send(context, false); };
        auto* dialog = new YesNoDialog(std::move(options));
        // Named by a property: the object name "dialogCard" gives the card its look.
        dialog->setProperty("settingsDialog", QStringLiteral("syncReceiptsConfirm"));
        navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    };
    spec.visible = [] { return !settings_access::isCloud(); };
    rows.addSwitch(std::move(spec));
}
