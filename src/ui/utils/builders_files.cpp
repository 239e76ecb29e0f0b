/*
 * Writes bytes to a file the user picks, or hands them to another program as a temporary copy.
 * Saving runs from the file dialog through the overwrite question to one atomic write, and the
 * shorter entry points just drop part of the SaveOutcome. Sharing decodes the data into a folder
 * of its own and passes the path to the installed share sheet, or to the desktop's viewer when
 * none is set. The sheet is state shared by the whole process, so setShareSheet affects later
 * calls of shareImage.
 */
#include "utils/builders_files.h"

#include "services/translator.h"
#include "utils/file_choice.h"
#include "utils/navigator.h"
#include "utils/signal_latch.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The desktop has no share sheet: the file opens in its viewer. The copy must outlive the
// viewer's read, so it is removed a while later rather than at once.
constexpr int kDesktopShareKeepMs = 60'000;

// The text has no place in a viewer and is dropped. Success means that the desktop accepted the
// request, not that the file was displayed.
QCoro::Task<ShareStatus> openWithDesktop(QString path, QString)
{
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? ShareStatus::success : ShareStatus::unavailable;
}

// Returned by reference so that setShareSheet can replace it in place. It starts empty, and an
// empty function selects the desktop viewer.
ShareSheet& shareSheet()
{
    static ShareSheet sheet;
    return sheet;
}

} // namespace

void setShareSheet(ShareSheet sheet)
{
    shareSheet() = std::move(sheet);
}

QCoro::Task<bool> askOverwrite(QPointer<QWidget> context)
{
    QPointer<Navigator> navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        co_return false;
    // Starts as "no", so closing the dialog in any way but the confirm button declines. It is
    // shared because the callback belongs to the dialog while the result is read here after the
    // dialog is gone.
    auto answer = std::make_shared<bool>(false);
    YesNoOptions options;
    auto* title = new QLabel(translate(QStringLiteral("fileAlreadyExists")));
    title->setObjectName(QStringLiteral("dialogTitle"));
    options.header = title;
    options.text = translate(QStringLiteral("overwriteFile"));
    options.confirmText = translate(QStringLiteral("yes"));
    options.backText = translate(QStringLiteral("no"));
    options.onConfirm = [answer] { *answer = true; };
    auto* dialog = new YesNoDialog(std::move(options));
    SignalLatch closed;
    // Waiting for destruction covers the buttons, a click outside and the loss of the window with
    // a single signal.
    QObject::connect(dialog, &QObject::destroyed, &closed, &SignalLatch::release);
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
    co_await closed.wait();
    co_return *answer;
}

QCoro::Task<SaveOutcome> writeChosenFile(QByteArray bytes, QString path)
{
    // With no window to ask in, askOverwrite answers false, so an existing file is then kept.
    if (QFileInfo::exists(path) && !co_await askOverwrite(Navigator::root()))
        co_return SaveOutcome {};
    // QSaveFile collects the data in a temporary file and replaces the target in commit(), so a
    // failure before that leaves the old content whole. A short write counts as failure too: 7 of
    // 10 bytes returns before the commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return SaveOutcome { false, file.errorString() };
    co_return SaveOutcome { true, std::nullopt };
}

QCoro::Task<std::optional<QString>> saveToChosenFile(QByteArray bytes, QString path)
{
    co_return (co_await writeChosenFile(std::move(bytes), std::move(path))).error;
}

QCoro::Task<std::optional<QString>> saveDialog(QByteArray bytes, QString proposedName)
{
    co_return (co_await saveDialogOutcome(std::move(bytes), std::move(proposedName))).error;
}

QCoro::Task<SaveOutcome> saveDialogOutcome(QByteArray bytes, QString proposedName)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    auto* dialog = new QFileDialog(Navigator::root() ? Navigator::root()->window() : nullptr,
                                   QStringLiteral("Please select an output file:"), downloads);
    // The dialog deletes itself on closing, so the choice has to come from chosenFile and the
    // pointer must not be used after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The replacement question is ours, asked in the application's own look.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(proposedName);
    const std::optional<QString> chosen = co_await chosenFile(dialog);
    if (!chosen)
        co_return SaveOutcome {};
    co_return co_await writeChosenFile(std::move(bytes), *chosen);
}

QCoro::Task<ShareResult> shareImage(QString fileName, QString base64, QString text)
{
    // Without the abort flag Qt would skip invalid characters and produce a damaged file instead
    // of an error.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return ShareResult { ShareStatus::unavailable, QStringLiteral("invalid Base64") };
    // Keeps the copy inside the temporary folder: "a/b/receipt.png" becomes "receipt.png", while
    // "a/" gives an empty name and is refused like "." and "..".
    const QString baseName = QFileInfo(fileName).fileName();
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String(".."))
        co_return ShareResult { ShareStatus::unavailable, QStringLiteral("invalid file name") };

    // QTemporaryDir deletes the folder when it is destroyed; shared ownership lets the timer below
    // prolong its life past this coroutine.
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/esir-share-XXXXXX"));
    if (!folder->isValid())
        co_return ShareResult { ShareStatus::unavailable, folder->errorString() };
    const QString path = folder->filePath(baseName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(decoded.decoded) != decoded.decoded.size() || !file.commit())
        co_return ShareResult { ShareStatus::unavailable, file.errorString() };

    // Decided before the wait, so a sheet installed meanwhile doesn't alter the clean-up. An
    // installed sheet must finish with the file before its task completes, as the folder then goes
    // when this coroutine ends.
    const bool desktop = !shareSheet();
    const ShareStatus status = desktop ? co_await openWithDesktop(path, text) : co_await shareSheet()(path, text);
    // The folder goes with its last reference.
    if (desktop)
        QTimer::singleShot(kDesktopShareKeepMs, [folder] {});
    if (status == ShareStatus::unavailable)
        co_return ShareResult { status, QStringLiteral("no share sheet") };
    co_return ShareResult { status, {} };
}
