/*
 * Turns the fiscal processor's status answer into a record and back. Raw text enters through
 * internalStatusFromJson, which parses it to an object and hands that to fromJson; toJson goes the
 * other way under the same keys. Nested values need their own readers: log files go through
 * LogFile, while the package lists stay as plain JSON values with the help of record_json.h.
 */
#include "models/internal/internal_status.h"

#include "models/internal/record_json.h"

// Each field is looked up by its key, so the order of these lines and of the keys in the input has
// no effect on the result. A misspelt key here would not raise an error: the field would simply
// stay empty, as if the processor had not sent it. Compare new keys letter by letter with toJson.
InternalStatus InternalStatus::fromJson(const Json& map)
{
    // Comes before the first lookup because everything below takes the value to be an object with
    // keys. Since all the fields are optional, an empty object passes and gives a record with
    // nothing set.
    json::expectObject(map);
    InternalStatus s;
    s.address = json::optString(map, "address");
    s.businessName = json::optString(map, "businessName");
    s.canChangeExternalStoragePath = json::optBool(map, "canChangeExternalStoragePath");
    s.canChangeSerialNumber = json::optBool(map, "canChangeSerialNumber");
    // The two validity dates are copied independently of isCertificateValid below. Nothing here
    // compares them with currentDateTime or checks that they are in order.
    s.certificateNotValidAfter = json::optDate(map, "certificateNotValidAfter");
    s.certificateNotValidBefore = json::optDate(map, "certificateNotValidBefore");
    s.city = json::optString(map, "city");
    s.country = json::optString(map, "country");
    s.criticals = json::optStringList(map, "criticals");
    s.currentDateTime = json::optDate(map, "currentDateTime");
    s.deviceSerialNumber = json::optString(map, "deviceSerialNumber");
    s.deviceSerialNumberDisplay = json::optString(map, "deviceSerialNumberDisplay");
    s.environment = json::optString(map, "environment");
    s.fileCommunicationState = json::optString(map, "fileCommunicationState");
    s.hardwareVersion = json::optString(map, "hardwareVersion");
    s.ipAddress = json::optString(map, "ipAddress");
    s.isCertificateValid = json::optBool(map, "isCertificateValid");
    s.isInternetAvailable = json::optBool(map, "isInternetAvailable");
    s.language = json::optString(map, "language");
    // An element that is not an object is caught by the check at the start of LogFile::fromJson.
    // The lambda fixes the argument type that the list reader passes on for each element.
    s.logFiles = json::optList<LogFile>(map, "logFiles", [](const Json& v) { return LogFile::fromJson(v); });
    s.lpfrState = json::optString(map, "lpfrState");
    s.make = json::optString(map, "make");
    // The memory and storage figures are held as qint64, so values above 2147483647, the limit of
    // a 32-bit int, still fit. Keep that width when passing them on.
    s.memoryAvailable = json::optInt(map, "memoryAvailable");
    s.memoryMax = json::optInt(map, "memoryMax");
    s.memoryTotal = json::optInt(map, "memoryTotal");
    s.model = json::optString(map, "model");
    s.mrc = json::optString(map, "mrc");
    s.platform = json::optString(map, "platform");
    s.secureElementAmountLimit = json::optNumber(map, "secureElementAmountLimit");
    s.secureElementAmountSum = json::optNumber(map, "secureElementAmountSum");
    s.secureElementAtr = json::optString(map, "secureElementAtr");
    s.secureElementState = json::optString(map, "secureElementState");
    s.serialNumber = json::optString(map, "serialNumber");
    s.shopName = json::optString(map, "shopName");
    s.smartCardState = json::optString(map, "smartCardState");
    s.softwareVersion = json::optString(map, "softwareVersion");
    s.started = json::optDate(map, "started");
    s.storageAvailable = json::optInt(map, "storageAvailable");
    s.storageTotal = json::optInt(map, "storageTotal");
    s.storageUsable = json::optInt(map, "storageUsable");
    s.taxCoreApiState = json::optString(map, "taxCoreApiState");
    s.tcpPort = json::optInt(map, "tcpPort");
    s.tin = json::optString(map, "tin");
    s.warnings = json::optStringList(map, "warnings");
    s.versionCode = json::optInt(map, "versionCode");
    s.branch = json::optString(map, "branch");
    // An absent count and a count of 0 are different results: the first leaves the optional empty,
    // the second sets it to 0. Code using the field has to test for a value first, because
    // value_or(0) would make an unreported count look like no attempts left.
    s.pinAttemptsLeft = json::optInt(map, "pinAttemptsLeft");
    s.appletVersion = json::optString(map, "appletVersion");
    // Package entries are not interpreted: each element is stored as the JSON value it was,
    // whatever its type, so both lists can be written out again without knowing their layout.
    s.outgoingPackages = json::optValueList(map, "outgoingPackages");
    s.failedPackages = json::optValueList(map, "failedPackages");
    return s;
}

Json InternalStatus::toJson() const
{
    Json out = Json::object();
    out["address"] = json::text(address);
    out["businessName"] = json::text(businessName);
    out["canChangeExternalStoragePath"] = json::boolean(canChangeExternalStoragePath);
    out["canChangeSerialNumber"] = json::boolean(canChangeSerialNumber);
    out["certificateNotValidAfter"] = json::date(certificateNotValidAfter);
    out["certificateNotValidBefore"] = json::date(certificateNotValidBefore);
    out["city"] = json::text(city);
    out["country"] = json::text(country);
    out["criticals"] = json::textList(criticals);
    out["currentDateTime"] = json::date(currentDateTime);
    out["deviceSerialNumber"] = json::text(deviceSerialNumber);
    out["deviceSerialNumberDisplay"] = json::text(deviceSerialNumberDisplay);
    out["environment"] = json::text(environment);
    out["fileCommunicationState"] = json::text(fileCommunicationState);
    out["hardwareVersion"] = json::text(hardwareVersion);
    out["ipAddress"] = json::text(ipAddress);
    out["isCertificateValid"] = json::boolean(isCertificateValid);
    out["isInternetAvailable"] = json::boolean(isInternetAvailable);
    out["language"] = json::text(language);
    // This is the one list whose absence is lost on writing. With no log files reported, value_or
    // supplies an empty list, so reading the output back gives a list of length 0 where the first
    // record had none.
    out["logFiles"] = json::list(logFiles.value_or(QList<LogFile>()));
    out["lpfrState"] = json::text(lpfrState);
    out["make"] = json::text(make);
    out["memoryAvailable"] = json::integer(memoryAvailable);
    out["memoryMax"] = json::integer(memoryMax);
    out["memoryTotal"] = json::integer(memoryTotal);
    out["model"] = json::text(model);
    out["mrc"] = json::text(mrc);
    out["platform"] = json::text(platform);
    out["secureElementAmountLimit"] = json::number(secureElementAmountLimit);
    out["secureElementAmountSum"] = json::number(secureElementAmountSum);
    out["secureElementAtr"] = json::text(secureElementAtr);
    out["secureElementState"] = json::text(secureElementState);
    out["serialNumber"] = json::text(serialNumber);
    out["shopName"] = json::text(shopName);
    out["smartCardState"] = json::text(smartCardState);
    out["softwareVersion"] = json::text(softwareVersion);
    out["started"] = json::date(started);
    out["storageAvailable"] = json::integer(storageAvailable);
    out["storageTotal"] = json::integer(storageTotal);
    out["storageUsable"] = json::integer(storageUsable);
    out["taxCoreApiState"] = json::text(taxCoreApiState);
    out["tcpPort"] = json::integer(tcpPort);
    out["tin"] = json::text(tin);
    out["warnings"] = json::textList(warnings);
    out["versionCode"] = json::integer(versionCode);
    out["branch"] = json::text(branch);
    out["pinAttemptsLeft"] = json::integer(pinAttemptsLeft);
    out["appletVersion"] = json::text(appletVersion);
    // The optional overload of valueList is chosen here, so a missing list is written as null and
    // a present but empty one as an empty array. Reading the output back therefore keeps the two
    // cases apart.
    out["outgoingPackages"] = json::valueList(outgoingPackages);
    out["failedPackages"] = json::valueList(failedPackages);
    return out;
}

// parseObject deals with the text and fromJson with the fields, so callers already holding parsed
// JSON can skip this function and call fromJson directly.
InternalStatus internalStatusFromJson(const QByteArray& text)
{
    return InternalStatus::fromJson(json::parseObject(text));
}
