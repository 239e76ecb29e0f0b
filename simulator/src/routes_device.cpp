/*
 * Answers requests about the simulated device: its status, identity, settings, display events and
 * backups. Most answers are put together on each request from the shared context, so a changed
 * mode, setting or status shows in the next one. Posting settings merges them into the stored ones
 * and then passes on the few that are also kept elsewhere, in the device record and the live
 * status. Backups are snapshots of the store kept as rows in that same store, with local and cloud
 * copies told apart by a flag.
 */
#include "routes_device.h"

#include "data_snapshot.h"

#include <QDateTime>

namespace mwsim {

namespace {
// A settings list of lines as the text the device-data record carries.
Json joinedLines(const Json& settings, const char* key)
{
    // A text is passed through unchanged and a list is joined by newlines, leaving out entries
    // that are not text: "A", 5, "B" becomes "A" and "B" on two lines. Any other type gives null.
    const auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return nullptr;
    if (it->is_string()) return *it;
    if (!it->is_array()) return nullptr;
    QStringList lines;
    for (const Json& line : *it) {
        if (line.is_string()) lines << QString::fromStdString(line.get<std::string>());
    }
    return js::s(lines.join(QLatin1Char('\n')));
}

Json textOrNull(const Json& settings, const char* key)
{
    // find() is used because operator[] cannot look up a missing key in a const object; a value of
    // another type is treated as missing.
    const auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? *it : Json(nullptr);
}
} // namespace

void DeviceRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    // The trailing slash matters: "device/" gives the camera and printer status, "device" the
    // device record. The router must keep the two paths apart.
    router.get(QStringLiteral("device/"), [this](const SimRequest&, const Args&) { return deviceStatus(); });
    router.get(QStringLiteral("device"), [this](const SimRequest&, const Args&) {
        return SimResponse::json(m_ctx.device());
    });
    router.get(QStringLiteral("device/data"), [this](const SimRequest&, const Args&) { return deviceData(); });
    router.get(QStringLiteral("device/token"), [this](const SimRequest&, const Args&) { return token(); });
    router.get(QStringLiteral("device/drawer/open"), [](const SimRequest&, const Args&) {
        return SimResponse::json(Json{{"opened", true}});
    });
    router.post(QStringLiteral("device/print"), [this](const SimRequest& request, const Args&) {
        const QString image = js::str(request.json(), "imagePngBase64");
        if (image.isEmpty()) return SimResponse::badRequest(QStringLiteral("imagePngBase64 is required"));
        // The request is checked before the printer, so a missing image gives 400 even while a
        // printer fault is being simulated. The image itself is neither decoded nor kept.
        if (m_ctx.modes.printerStatus != 0) return SimResponse::error(500, m_ctx.modes.printerDescription);
        return SimResponse::json(Json{{"printed", true}});
    });
    router.get(QStringLiteral("debug/info"), [this](const SimRequest&, const Args&) {
        Json info = Json::object();
        info["syncQueueSize"] = m_ctx.status.fisQueueSize;
        info["taxCoreQueueSize"] = m_ctx.status.taxCoreQueueSize;
        info["middleware"] = "esir-mw-sim";
        // This figure is the number of articles, not a size in bytes.
        info["databaseSize"] = m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM articles")).toInt();
        return SimResponse::json(info);
    });
    router.get(QStringLiteral("certificate"), [](const SimRequest&, const Args&) {
        Json certificate = Json::object();
        certificate["tin"] = js::s(QStringLiteral("RS") + FiscalIdentity::tin());
        certificate["name"] = js::s(FiscalIdentity::businessName());
        certificate["shopName"] = js::s(FiscalIdentity::locationName());
        certificate["address"] = js::s(FiscalIdentity::address());
        certificate["city"] = js::s(FiscalIdentity::district());
        certificate["uid"] = js::s(FiscalIdentity::signedBy());
        // The validity is fixed text and does not move with the clock.
        certificate["validFrom"] = "2024-01-01T00:00:00.000+01:00";
        certificate["validTo"] = "2029-01-01T00:00:00.000+01:00";
        return SimResponse::json(certificate);
    });
    router.get(QStringLiteral("settings"), [this](const SimRequest&, const Args&) {
        return SimResponse::json(m_ctx.settings());
    });
    router.post(QStringLiteral("settings"), [this](const SimRequest& request, const Args&) { return postSettings(request); });
    router.get(QStringLiteral("scale"), [this](const SimRequest&, const Args&) {
        // The second argument is the reading for a store without a scale value: a stable weight of
        // zero.
        return SimResponse::json(m_ctx.store.value(QStringLiteral("scale"), Json{{"weight", 0.0}, {"stable", true}}));
    });
    router.post(QStringLiteral("display/event"), [this](const SimRequest& request, const Args&) {
        const Json event = request.json();
        // Only the presence of "event" is checked; the whole object is kept in order of arrival,
        // whatever else it holds.
        if (!event.is_object() || !event.contains("event")) return SimResponse::badRequest(QStringLiteral("\"event\" is required"));
        m_ctx.displayEvents.append(event);
        return SimResponse::json(Json::object());
    });
    router.post(QStringLiteral("device/backup"), [this](const SimRequest& request, const Args&) { return backup(request); });
    router.post(QStringLiteral("device/restore"), [this](const SimRequest& request, const Args&) { return restore(request); });
    router.get(QStringLiteral("device/backup/cloud"), [this](const SimRequest&, const Args&) { return cloudFiles(); });
}

SimResponse DeviceRoutes::deviceStatus()
{
    Json status = Json::object();
    status["hasCamera"] = m_ctx.modes.hasCamera;
    status["printerStatus"] = Json{{"status", m_ctx.modes.printerStatus},
                                   {"description", js::s(m_ctx.modes.printerDescription)}};
    return SimResponse::json(status);
}

SimResponse DeviceRoutes::deviceData()
{
    const Json settings = m_ctx.settings();
    const Json device = m_ctx.device();
    Json data = Json::object();
    data["deviceName"] = textOrNull(device, "deviceName");
    data["deviceModel"] = textOrNull(device, "deviceModel");
    // The company name comes from the fiscal identity, so changing the settings does not alter it.
    data["companyName"] = js::s(FiscalIdentity::businessName());
    data["receiptHeaderImage"] = textOrNull(settings, "receiptHeaderImage");
    data["receiptHeaderTextLines"] = joinedLines(settings, "receiptHeaderTextLines");
    data["receiptFooterImage"] = textOrNull(settings, "receiptFooterImage");
    data["receiptFooterTextLines"] = joinedLines(settings, "receiptFooterTextLines");
    data["receiptDiscountText"] = textOrNull(settings, "receiptDiscountText");
    // This field has a different name in the settings than in the answer.
    data["memoImage"] = textOrNull(settings, "invoiceMemorandumImageBase64");
    return SimResponse::json(data);
}

SimResponse DeviceRoutes::token()
{
    const int status = m_ctx.modes.tokenStatus;
    // Zero means success; any other value is itself the HTTP status of the answer, so a mode of
    // 401 makes this request fail with 401.
    if (status != 0) return SimResponse::error(status, QStringLiteral("Device registration failed"));
    const Json device = m_ctx.device();
    Json profile = Json::object();
    profile["baseUrl"] = "https://cloud.esir.invalid/";
    profile["companyName"] = js::s(FiscalIdentity::businessName());
    profile["deviceName"] = textOrNull(device, "deviceName");
    profile["deviceModel"] = textOrNull(device, "deviceModel");
    return SimResponse::json(Json{{"profile", profile}});
}

SimResponse DeviceRoutes::postSettings(const SimRequest& request)
{
    const Json patch = request.json();
    if (!patch.is_object()) return SimResponse::badRequest(QStringLiteral("The settings must be a JSON object"));
    // The merge comes first, so the stored settings are already up to date when the steps below
    // pass values on.
    m_ctx.mergeSettings(patch);
    // The device record is what the next start reads its language from.
    if (patch.contains("applicationLanguage") && patch["applicationLanguage"].is_string()) {
        Json device = m_ctx.device();
        device["applicationLanguage"] = patch["applicationLanguage"];
        // The whole record is written back, so it is read first and only the language in it is
        // changed.
        m_ctx.store.setValue(QStringLiteral("device"), device);
    }
    if (patch.contains("vpfrEnabled") && patch["vpfrEnabled"].is_boolean()) {
        // The flag is set before the push, so that whoever handles the push finds the new value. A
        // value that is not a boolean is merged into the settings but leaves the live status
        // alone.
        m_ctx.status.vpfrModeEnabled = patch["vpfrEnabled"].get<bool>();
        m_ctx.pushStatus(QStringLiteral("VpfrModeEnabled"));
    }
    // The answer is the full settings after the merge, not just the fields that were sent.
    return SimResponse::json(m_ctx.settings());
}

SimResponse DeviceRoutes::backup(const SimRequest& request)
{
    // Backups stay inside the simulator's own store: a request never chooses a file to write.
    const Json body = request.json();
    const bool cloud = js::flag(body, "cloud");
    QString name = js::str(body, "filename");
    const QDateTime now = QDateTime::currentDateTime();
    // A cloud backup gets a generated name even if the request gives one. Names are exact to the
    // second, so a second cloud backup within the same second meets the 409 below unless overwrite
    // is set.
    if (cloud || name.isEmpty()) name = QStringLiteral("backup-%1.bak").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const bool overwrite = js::flag(body, "overwrite");
    // The cloud flag is part of the lookup, so a local and a cloud backup may share a name.
    const bool exists = m_ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM backups WHERE cloud = ? AND name = ?"),
                                           {int(cloud), name}).toInt() > 0;
    if (exists && !overwrite) return SimResponse::error(409, QStringLiteral("The backup file exists"));
    // The statement replaces a row with the same key silently, which is why the check above has to
    // come first.
    m_ctx.store.exec(QStringLiteral("INSERT OR REPLACE INTO backups (cloud, name, created, data) VALUES (?, ?, ?, ?)"),
                     {int(cloud), name, SimContext::nowIso(), DataSnapshot::take(m_ctx.store)});
    return SimResponse::json(Json{{"filename", js::s(name)}});
}

SimResponse DeviceRoutes::restore(const SimRequest& request)
{
    const Json body = request.json();
    const bool cloud = js::flag(body, "cloud");
    const QString name = js::str(body, "filename");
    // The flag must match the one used for the backup: a cloud copy is not found by a request
    // without "cloud".
    const QVariant data = m_ctx.store.scalar(QStringLiteral("SELECT data FROM backups WHERE cloud = ? AND name = ?"),
                                             {int(cloud), name});
    if (!data.isValid()) return SimResponse::notFound(QStringLiteral("Backup file"));
    // A backup that exists but cannot be restored is a 500, to tell it from the 404 for an unknown
    // name.
    if (!DataSnapshot::restore(m_ctx.store, data.toByteArray())) {
        return SimResponse::error(500, QStringLiteral("The backup file cannot be read"));
    }
    return SimResponse::json(Json{{"restored", true}});
}

SimResponse DeviceRoutes::cloudFiles()
{
    // Local backups are left out. The newest comes first by comparing the text that nowIso() gave
    // when the backup was made.
    QSqlQuery query = m_ctx.store.exec(
        QStringLiteral("SELECT name, LENGTH(data), created FROM backups WHERE cloud = 1 ORDER BY created DESC"));
    Json files = Json::array();
    while (query.next()) {
        files.push_back(Json{{"name", js::s(query.value(0).toString())},
                             {"size", query.value(1).toLongLong()},
                             {"createdAt", js::s(query.value(2).toString())}});
    }
    return SimResponse::json(files);
}

} // namespace mwsim
