// Backup, restore and cloud-file endpoints of PosMwUtils. The middleware writes and reads the
// backup files itself; the client only names them.
#include "utils/pos_mw_utils.h"

#include "utils/http_failure_styles.h"
#include "utils/http_utils.h"
#include "utils/mw_answer.h"

// Asks the middleware to write, restore or list backup files, one HTTP request per method. Failure
// reaches the caller in a different shape each time: no name from backupData, false from
// restoreData and an exception from getCloudFilesList.
QCoro::Task<std::optional<QString>> PosMwUtils::backupData(bool cloud, std::optional<QString> filename)
{
    Json body = Json::object();
    body["cloud"] = cloud;
    body["filename"] = json::text(filename);
    // Fixed for each call, as backupData has no parameter to change it.
    body["overwrite"] = true;
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("device/backup")), std::move(body));
    if (!response.isSuccess())
        co_return std::nullopt;
    // The name comes from the answer, not from the argument, so callers should use the returned
    // one.
    co_return json::optString(mw_answer::map(response), "filename");
}

QCoro::Task<bool> PosMwUtils::restoreData(bool cloud, QString filename)
{
    Json body = Json::object();
    body["cloud"] = cloud;
    body["filename"] = filename;
    const HttpResponse response = co_await HttpUtils::postFromApi(address(QStringLiteral("device/restore")), std::move(body));
    co_return response.isSuccess();
}

QCoro::Task<QList<CloudFileInfo>> PosMwUtils::getCloudFilesList()
{
    const HttpResponse response = co_await HttpUtils::getFromApi(address(QStringLiteral("device/backup/cloud")));
    http_failure::throwIfFailed(response);
    co_return cloudFilesInfoListFromJson(response.data);
}
