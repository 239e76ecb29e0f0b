/*
 * Turns the device's misbehaviour switches into JSON, applies JSON patches to them, and supplies a
 * starting set of tax rates. A patch may hold just the keys to change, and the others keep their
 * values. The two directions are not mirror images: pin and pac can be set but are not written
 * out, so feeding the output back as a patch leaves them as they were.
 */
#include "fiscal_state.h"

namespace mwsim {

Json fiscalModesToJson(const FiscalModes& modes)
{
    Json out = Json::object();
    out["pinRequired"] = modes.pinRequired;
    out["pinAttemptsLeft"] = modes.pinAttemptsLeft;
    out["pacMissing"] = modes.pacMissing;
    out["printerStatus"] = modes.printerStatus;
    out["printerDescription"] = js::s(modes.printerDescription);
    // Empty and null texts both go in as a null QString, so a failure cleared with null reads back
    // the same as one set to "".
    out["printFailure"] = js::textOrNull(modes.printFailure.isEmpty() ? QString() : modes.printFailure);
    out["validationModelState"] = modes.validationModelState;
    out["tokenStatus"] = modes.tokenStatus;
    out["hasCamera"] = modes.hasCamera;
    return out;
}

// Keys are applied one by one as they are met, so those ahead of a bad value stay applied when
// false is returned. The error text is written only on failure.
bool applyFiscalModes(FiscalModes& modes, const Json& patch, QString* error)
{
    if (!patch.is_object()) {
        *error = QStringLiteral("the body must be a JSON object");
        return false;
    }
    // Returns false itself, so a branch can set the message and leave in one statement. A number
    // for pin gives: "pin" must be a text.
    auto wrong = [error](const char* key, const char* kind) {
        *error = QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(kind));
        return false;
    };
    for (const auto& [key, value] : patch.items()) {
        if (key == "pinRequired") {
            if (!value.is_boolean()) return wrong("pinRequired", "a bool");
            modes.pinRequired = value.get<bool>();
        } else if (key == "pin") {
            if (!value.is_string()) return wrong("pin", "a text");
            modes.pin = QString::fromStdString(value.get<std::string>());
        } else if (key == "pinAttemptsLeft") {
            if (!value.is_number_integer()) return wrong("pinAttemptsLeft", "an integer");
            modes.pinAttemptsLeft = value.get<int>();
        } else if (key == "pacMissing") {
            if (!value.is_boolean()) return wrong("pacMissing", "a bool");
            modes.pacMissing = value.get<bool>();
        } else if (key == "pac") {
            if (!value.is_string()) return wrong("pac", "a text");
            modes.pac = QString::fromStdString(value.get<std::string>());
        } else if (key == "printerStatus") {
            if (!value.is_number_integer()) return wrong("printerStatus", "an integer");
            modes.printerStatus = value.get<int>();
        } else if (key == "printerDescription") {
            if (!value.is_string()) return wrong("printerDescription", "a text");
            modes.printerDescription = QString::fromStdString(value.get<std::string>());
        } else if (key == "printFailure") {
            // Null is accepted as the way to switch the failure off again, as it is for
            // validationModelState below.
            if (!value.is_string() && !value.is_null()) return wrong("printFailure", "a text or null");
            modes.printFailure = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                   : QString();
        } else if (key == "validationModelState") {
            if (!value.is_array() && !value.is_null()) return wrong("validationModelState", "a list or null");
            // Stored as given, so an empty list stays a list and does not become null.
            modes.validationModelState = value;
        } else if (key == "hasCamera") {
            if (!value.is_boolean()) return wrong("hasCamera", "a bool");
            modes.hasCamera = value.get<bool>();
        } else if (key == "tokenStatus") {
            if (!value.is_number_integer()) return wrong("tokenStatus", "an integer");
            modes.tokenStatus = value.get<int>();
        }
    }
    return true;
}

// The nesting and key names are those FiscalSigner reads: taxCategories, then taxRates with label
// and rate, the rate in percent. Labels must be unique across categories, as the signer looks
// rates up by label alone. The text is parsed on each call, so a typing error in it shows up as an
// exception at run time, not when building.
Json defaultTaxRates()
{
    return Json::parse(R"({"validFrom":"2024-01-01T00:00:00.000","groupId":1,"taxCategories":[
        {"name":"ПДВ","categoryType":0,"taxRates":[{"rate":20,"label":"Ђ"},{"rate":10,"label":"Е"}],"orderId":1},
        {"name":"Без ПДВ","categoryType":0,"taxRates":[{"rate":0,"label":"Г"}],"orderId":2},
        {"name":"Није у ПДВ","categoryType":0,"taxRates":[{"rate":0,"label":"А"}],"orderId":3}]})");
}

} // namespace mwsim
