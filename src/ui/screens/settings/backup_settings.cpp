/*
 * Runs backups and restores as detached coroutines started from the rows of the settings page. A
 * row's callback starts a task that, for three of the four actions, first puts a yes/no question;
 * the task then obtains a path or a cloud file, waits for PosMwUtils under a loading overlay and
 * reports the result as a toast. The widget behind the row travels along as a QPointer and is
 * tested again after a wait, because it can be destroyed while the coroutine is suspended. The two
 * file dialogs are process-wide functions that can be replaced.
 */
#include "screens/settings/backup_settings.h"

#include "models/errors/error_exception.h"
#include "screens/settings/cloud_files_list.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/settings_rows.h"
#include "screens/settings/settings_tree.h"
#include "services/translator.h"
#include "utils/builders.h"
#include "utils/builders_sheets.h"
#include "utils/detached_task.h"
#include "utils/file_choice.h"
#include "utils/navigator.h"
#include "utils/pos_mw_utils.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/loading_widget.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcBackup, "esir.ui.backup")

QCoro::Task<std::optional<QString>> systemDialog(QPointer<QWidget> context, bool save)
{
    QFileDialog* dialog = newFileDialog(context);
    if (save) {
        dialog->setWindowTitle(QString::fromLatin1("Please select an output file:"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The middleware replaces an existing file ("overwrite"), so the dialog does not ask.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (!downloads.isEmpty())
            dialog->setDirectory(downloads);
        dialog->selectFile(QString::fromLatin1("backup.dat"));
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    co_return co_await chosenFile(dialog);
}

// The lambda is not a coroutine itself: it passes the context by value into systemDialog, whose
// frame then owns it, so the running task does not refer back to the lambda.
BackupSettings::PathDialog defaultSave()
{
    return [](QPointer<QWidget> context) { return systemDialog(std::move(context), true); };
}

BackupSettings::PathDialog defaultOpen()
{
    return [](QPointer<QWidget> context) { return systemDialog(std::move(context), false); };
}

// Built on first use and handed out by reference, so setDialogs can assign a new function and the
// next export calls that one.
BackupSettings::PathDialog& saveDialog()
{
    static BackupSettings::PathDialog dialog = defaultSave();
    return dialog;
}

BackupSettings::PathDialog& openDialog()
{
    static BackupSettings::PathDialog dialog = defaultOpen();
    return dialog;
}

void toast(QWidget* context, const QString& text, ToastType type)
{
    showToast(text, ToastOptions().inContext(context).withType(type));
}

void success(QWidget* context, const char* key, const QString& path)
{
    toast(context, translate(QString::fromLatin1(key), { { QStringLiteral("p"), path } }), ToastType::success);
}

void failure(QWidget* context)
{
    toast(context, translate(QStringLiteral("genericError")), ToastType::error);
}

// The yes/no question of three tiles: "confirm" runs `work` on the context, back does nothing.
// The work starts once the question has gone, so that what it opens (the spinner, the cloud list)
// opens from the row that asked: the keyboard goes back there when it closes, not to the
// question's spent buttons.
QCoro::Task<void> askFirst(QPointer<QWidget> context, QString messageKey, QCoro::Task<void> (*work)(QPointer<QWidget>))
{
    // Without a navigator there is nowhere to show the question, so the work is not run either.
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    // The flag is shared because the dialog's callback and this coroutine both hold it. The
    // callback only records the answer; the work waits until the dialog is destroyed.
    auto confirmed = std::make_shared<bool>(false);
    YesNoOptions options;
    options.text = translate(messageKey);
    options.onConfirm = [confirmed] { *confirmed = true; };
    auto* dialog = new YesNoDialog(std::move(options));
    dialog->setProperty("settingsDialog", messageKey);
    SignalLatch closed;
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, false });
    co_await closed.wait();
    // A question closed without confirming leaves the flag false. The context is tested as well,
    // as the row may have gone while the question was open.
    if (*confirmed && context)
        co_await work(context);
}

QCoro::Task<void> runExportToFile(QPointer<QWidget> context)
{
    const std::optional<QString> path = co_await saveDialog()(context);
    // A cancelled dialog ends the export without a toast.
    if (!path || !context)
        co_return;
    LoadingOverlay overlay(context);
    const std::optional<QString> written = co_await overlay.during(PosMwUtils::backupData(false, *path));
    if (!context)
        co_return;
    // The toast names the chosen path, while the cloud export below names what the middleware
    // returned.
    if (written)
        success(context, "backupSuccess", *path);
    else
        failure(context);
}

QCoro::Task<void> runExportToCloud(QPointer<QWidget> context)
{
    LoadingOverlay overlay(context);
    const std::optional<QString> written = co_await overlay.during(PosMwUtils::backupData(true, std::nullopt));
    if (!context)
        co_return;
    if (written)
        success(context, "backupSuccess", *written);
    else
        failure(context);
}

QCoro::Task<void> runImportFromFile(QPointer<QWidget> context)
{
    const std::optional<QString> path = co_await openDialog()(context);
    if (!path || !context)
        co_return;
    LoadingOverlay overlay(context);
    const bool restored = co_await overlay.during(PosMwUtils::restoreData(false, *path));
    if (!context)
        co_return;
    if (restored)
        success(context, "restoreSuccess", *path);
    else
        failure(context);
}

QCoro::Task<void> restoreFromCloud(QPointer<QWidget> context, QPointer<QWidget> list, QString name)
{
    // The overlay goes over the row's widget if that still exists, otherwise over the list.
    LoadingOverlay overlay(context ? context.data() : list.data());
    const bool restored = co_await overlay.during(PosMwUtils::restoreData(true, name));
    if (context) {
        if (restored)
            success(context, "restoreSuccess", name);
        else
            failure(context);
    }
    // The list closes after a refused restore too; another attempt starts again from the row.
    if (list)
        SettingsPage::closeContaining(list);
}

QCoro::Task<void> runImportFromCloud(QPointer<QWidget> context)
{
    QList<CloudFileInfo> files;
    try {
        // The overlay lives inside the try block, so it is gone before the list opens or an error
        // toast appears.
        LoadingOverlay overlay(context);
        files = co_await overlay.during(PosMwUtils::getCloudFilesList());
    } catch (const ErrorException& error) {
        if (context)
            toast(context, translate(QString::fromLatin1("error")) + QString::fromLatin1(": ") + error.errorResponse().message,
                ToastType::error);
        co_return;
    } catch (const std::exception& error) {
        // Other exceptions carry no error response to show, so they only go to the log.
        qCWarning(lcBackup) << "the cloud backups could not be read:" << error.what();
        co_return;
    }
    if (!context)
        co_return;
    auto* list = new CloudFilesList(std::move(files));
    QPointer<QWidget> listPointer(list);
    // The list is the receiver, so the connection ends with it. The restore gets a QPointer
    // because the list can be closed while the middleware works.
    QObject::connect(list, &CloudFilesList::chosen, list, [context, listPointer](const CloudFileInfo& file) {
        startDetached(restoreFromCloud(context, listPointer, file.name.value_or(QString())),
            QString::fromLatin1("restore a cloud backup"));
    });
    auto* page = new SettingsPage(QString(), list);
    page->heading()->hide();
    ModalOptions options;
    options.asModalOnLarge = true;
    startDetached(myModal(context, page, std::move(options)), QString::fromLatin1("cloud backups"));
}

} // namespace

// Asks no question first: cancelling the file dialog already ends the export.
void BackupSettings::exportToFile(QWidget* context)
{
    startDetached(runExportToFile(context), QStringLiteral("back up to a file"));
}

void BackupSettings::exportToCloud(QWidget* context)
{
    startDetached(askFirst(context, QStringLiteral("exportCloudConfirm"), runExportToCloud),
                  QStringLiteral("back up to the cloud"));
}

// The question comes before the file dialog, so a refusal never opens it.
void BackupSettings::importFromFile(QWidget* context)
{
    startDetached(askFirst(context, QStringLiteral("importConfirm"), runImportFromFile),
                  QStringLiteral("restore from a file"));
}

void BackupSettings::importFromCloud(QWidget* context)
{
    startDetached(askFirst(context, QStringLiteral("importConfirm"), runImportFromCloud),
                  QStringLiteral("restore from the cloud"));
}

void BackupSettings::addRows(SettingsRows& rows)
{
    // Should a callback run after the rows are gone, this pointer reads as null and not as a
    // dangling address.
    QPointer<QWidget> context(&rows);
    const auto local = [] { return !settings_access::isCloud(); };
    rows.addLink(QStringLiteral("exportToCloud"), [context] { exportToCloud(context); }, local);
    rows.addLink(QStringLiteral("export"), [context] { exportToFile(context); });
    rows.addLink(QStringLiteral("importFromCloud"), [context] { importFromCloud(context); }, local);
    rows.addLink(QStringLiteral("import"), [context] { importFromFile(context); });
}

// Both functions must be callable, since an empty std::function throws when an export or import
// calls it. The change holds for the whole process until restoreDefaultDialogs.
void BackupSettings::setDialogs(PathDialog save, PathDialog open)
{
    saveDialog() = std::move(save);
    openDialog() = std::move(open);
}

void BackupSettings::restoreDefaultDialogs()
{
    saveDialog() = defaultSave();
    openDialog() = defaultOpen();
}
