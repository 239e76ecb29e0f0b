#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// Saving and sharing files.

// Asks for a file in the system's save dialog (starting in the downloads folder with
// `proposedName`), asks before replacing an existing file and writes `bytes`. Completes with the
// error text when writing failed; none when saved, cancelled or declined.
QCoro::Task<std::optional<QString>> saveDialog(QByteArray bytes, QString proposedName);

// What a save came to: `written` only when the file was written; the error text when writing
// failed; neither for a cancelled dialog or a declined replacement.
struct SaveOutcome {
    bool written = false;
    std::optional<QString> error;
};
QCoro::Task<SaveOutcome> saveDialogOutcome(QByteArray bytes, QString proposedName);
QCoro::Task<SaveOutcome> writeChosenFile(QByteArray bytes, QString path);

// The part of saveDialog after the choice: the overwrite question when `path` exists ("no" or a
// click outside leaves the file untouched), then an atomic write.
QCoro::Task<std::optional<QString>> saveToChosenFile(QByteArray bytes, QString path);

// "yes" in the question whether to replace an existing file; false for "no" and a click outside.
QCoro::Task<bool> askOverwrite(QPointer<QWidget> context);

enum class ShareStatus { success, dismissed, unavailable };

struct ShareResult {
    ShareStatus status = ShareStatus::unavailable;
    QString error; // empty unless the file could not be offered
};

// Offers the file at `path` with `text`; the platform's share sheet. Replaceable for tests.
using ShareSheet = std::function<QCoro::Task<ShareStatus>(QString path, QString text)>;
void setShareSheet(ShareSheet sheet);

// Decodes the Base64 bytes into a private temporary folder under the base name of `fileName`,
// offers them through the share sheet and removes the copy afterwards. Never touches the user's
// own folders.
QCoro::Task<ShareResult> shareImage(QString fileName, QString base64, QString text);
