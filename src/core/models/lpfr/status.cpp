/*
 * Turns the fiscal processor's status answer into a Status record and back. Text goes through
 * parseObject to Status::fromJson, which hands the tax rate groups to TaxRateGroup, and that reads
 * its categories and their rates in turn. At the top level only sdcDateTime is required.
 */
#include "models/lpfr/status.h"

#include "models/internal/record_json.h"

Status Status::fromJson(const Json& map)
{
    json::expectObject(map);
    Status s;
    s.isPinRequired = json::optBool(map, "isPinRequired");
    s.auditRequired = json::optBool(map, "auditRequired");
    s.sdcDateTime = json::requireDate(map, "sdcDateTime");
    s.lastInvoiceNumber = json::optString(map, "lastInvoiceNumber");
    s.protocolVersion = json::optString(map, "protocolVersion");
    s.secureElementVersion = json::optString(map, "secureElementVersion");
    s.hardwareVersion = json::optString(map, "hardwareVersion");
    s.softwareVersion = json::optString(map, "softwareVersion");
    s.deviceSerialNumber = json::optString(map, "deviceSerialNumber");
    s.make = json::optString(map, "make");
    s.model = json::optString(map, "model");
    // The entries are kept as raw JSON values, unlike those of gsc, which are read as texts.
    s.mssc = json::optValueList(map, "mssc");
    s.gsc = json::optStringList(map, "gsc");
    // This list is not optional in the record, so an absent one becomes empty here. For mssc, gsc
    // and allTaxRates the difference between absent and empty lasts until toJson.
    s.supportedLanguages = json::optStringList(map, "supportedLanguages").value_or(QStringList());
    s.uid = json::optString(map, "uid");
    s.taxCoreApi = json::optString(map, "taxCoreApi");
    s.currentTaxRates = json::optRecord<TaxRateGroup>(map, "currentTaxRates");
    s.allTaxRates = json::optList<TaxRateGroup>(
        map, "allTaxRates", [](const Json& v) { return TaxRateGroup::fromJson(v); });
    return s;
}

Json Status::toJson() const
{
    Json out = Json::object();
    out["isPinRequired"] = json::boolean(isPinRequired);
    out["auditRequired"] = json::boolean(auditRequired);
    out["sdcDateTime"] = json::date(sdcDateTime);
    out["lastInvoiceNumber"] = json::text(lastInvoiceNumber);
    out["protocolVersion"] = json::text(protocolVersion);
    out["secureElementVersion"] = json::text(secureElementVersion);
    out["hardwareVersion"] = json::text(hardwareVersion);
    out["softwareVersion"] = json::text(softwareVersion);
    out["deviceSerialNumber"] = json::text(deviceSerialNumber);
    out["make"] = json::text(make);
    out["model"] = json::text(model);
    // Reading the written JSON again gives a present but empty list where the first answer had
    // none.
    out["mssc"] = json::valueList(mssc.value_or(QList<Json>()));
    out["gsc"] = json::textList(gsc.value_or(QStringList()));
    out["supportedLanguages"] = json::textList(supportedLanguages);
    out["uid"] = json::text(uid);
    out["taxCoreApi"] = json::text(taxCoreApi);
    // No default stands in for an absent group here, unlike the lists.
    out["currentTaxRates"] = json::object(currentTaxRates);
    out["allTaxRates"] = json::list(allTaxRates.value_or(QList<TaxRateGroup>()));
    return out;
}

Status statusFromJson(const QByteArray& text)
{
    return Status::fromJson(json::parseObject(text));
}
