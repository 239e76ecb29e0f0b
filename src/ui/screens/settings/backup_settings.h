#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class SettingsRows;

// The backup section: back up to and restore from a file of this computer or the middleware's
// cloud storage. The middleware writes and reads the files; the section only names them. The cloud
// tiles are left out in the cloud variant.
class BackupSettings {
public:
    // Asks for a path; none when cancelled. Replaceable for tests.
    using PathDialog = std::function<QCoro::Task<std::optional<QString>>(QPointer<QWidget> context)>;

    static void addRows(SettingsRows& rows);

    static void exportToFile(QWidget* context);
    static void exportToCloud(QWidget* context);
    static void importFromFile(QWidget* context);
    static void importFromCloud(QWidget* context);

    // The save dialog ("backup.dat" in the downloads folder) and the open dialog for one file.
    static void setDialogs(PathDialog save, PathDialog open);
    static void restoreDefaultDialogs();
};
