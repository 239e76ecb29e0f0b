/*
 * Answers the status queries of a simulated fiscal processor and accepts the PIN or PAC that
 * unlocks it. The state lives in the shared modes of the context: verifyPin() changes the flags
 * and the attempt counter, and both status answers read them, so an accepted code shows in the
 * next query. Most other fields are fixed values, completed with the identity, the device
 * settings, the tax rates and the last stored receipt number.
 */
#include "routes_fiscal.h"

#include <QDateTime>

namespace mwsim {

void FiscalRoutes::install(SimRouter& router)
{
    using Args = SimRouter::Args;
    router.get(QStringLiteral("status"), [this](const SimRequest&, const Args&) { return status(); });
    router.get(QStringLiteral("status/internal"), [this](const SimRequest&, const Args&) { return internalStatus(); });
    router.post(QStringLiteral("pin/internal"), [this](const SimRequest& request, const Args&) { return verifyPin(request); });
    router.get(QStringLiteral("attention"), [](const SimRequest&, const Args&) { return SimResponse::empty(200); });
}

SimResponse FiscalRoutes::status()
{
    const FiscalModes& modes = m_ctx.modes;
    // "0210" is always reported; "1500" joins it under the same condition that sets
    // "isPinRequired", so the two must change together.
    Json gsc = Json::array({"0210"});
    if (modes.pinRequired || modes.pacMissing) gsc.push_back("1500");
    const QString last = m_ctx.store.scalar(QStringLiteral("SELECT number FROM transactions ORDER BY seq DESC LIMIT 1")).toString();
    const Json rates = m_ctx.taxRates();

    Json out = Json::object();
    out["isPinRequired"] = modes.pinRequired || modes.pacMissing;
    out["auditRequired"] = false;
    out["sdcDateTime"] = js::s(SimContext::nowIso());
    out["lastInvoiceNumber"] = js::textOrNull(last.isEmpty() ? QString() : last);
    out["protocolVersion"] = "2.0.0";
    out["secureElementVersion"] = "2.1.0";
    out["hardwareVersion"] = "1.0.0";
    out["softwareVersion"] = "3.4.1";
    out["deviceSerialNumber"] = js::s(js::str(m_ctx.device(), "serialNumber", QStringLiteral("SIM-0001")));
    out["make"] = "Malvo";
    out["model"] = "LPFR Sim";
    out["mssc"] = Json::array();
    out["gsc"] = gsc;
    out["supportedLanguages"] = Json::array({"sr-Cyrl-RS", "sr-Latn-RS", "en-US"});
    out["uid"] = js::s(FiscalIdentity::signedBy());
    out["taxCoreApi"] = "https://api.taxcore.invalid/";
    out["currentTaxRates"] = rates;
    out["allTaxRates"] = Json::array({rates});
    return SimResponse::json(out);
}

SimResponse FiscalRoutes::internalStatus()
{
    const FiscalModes& modes = m_ctx.modes;
    const Json device = m_ctx.device();
    // Taken once, so that all the times in this answer agree.
    const QString now = SimContext::nowIso();
    // Only the PIN matters for the card. A missing PAC leaves it "Ready", although status() then
    // reports that a code is required.
    const QString smartCard = modes.pinRequired ? QStringLiteral("PinRequired") : QStringLiteral("Ready");
    Json out = Json::object();
    out["address"] = js::s(FiscalIdentity::address());
    out["businessName"] = js::s(FiscalIdentity::businessName());
    out["canChangeExternalStoragePath"] = true;
    out["canChangeSerialNumber"] = false;
    out["certificateNotValidAfter"] = "2029-01-01T00:00:00.000+01:00";
    out["certificateNotValidBefore"] = "2024-01-01T00:00:00.000+01:00";
    out["city"] = js::s(FiscalIdentity::district());
    out["country"] = "RS";
    out["criticals"] = m_ctx.status.alerts.value("criticals", Json::array());
    out["currentDateTime"] = js::s(now);
    out["deviceSerialNumber"] = js::s(js::str(device, "serialNumber", QStringLiteral("SIM-0001")));
    out["deviceSerialNumberDisplay"] = out["deviceSerialNumber"];
    out["environment"] = "Sandbox";
    out["fileCommunicationState"] = "Idle";
    out["hardwareVersion"] = "1.0.0";
    out["ipAddress"] = "127.0.0.1";
    out["isCertificateValid"] = true;
    out["isInternetAvailable"] = true;
    out["language"] = "sr-Cyrl-RS";
    out["logFiles"] = Json::array({Json{{"lastModified", js::s(now)}, {"name", "lpfr.log"}, {"size", 4096}}});
    // A required PIN hides the stored processor state without overwriting it, so that state shows
    // again once the PIN is accepted.
    out["lpfrState"] = js::s(modes.pinRequired ? QStringLiteral("PinRequired") : m_ctx.status.lpfrState);
    out["make"] = "Malvo";
    out["memoryAvailable"] = 512;
    out["memoryMax"] = 2048;
    out["memoryTotal"] = 1024;
    out["model"] = "LPFR Sim";
    out["mrc"] = js::s(FiscalIdentity::mrc());
    out["platform"] = "Linux";
    out["secureElementAmountLimit"] = 100000000.0;
    out["secureElementAmountSum"] = m_ctx.status.amountSum.toDouble();
    out["secureElementAtr"] = "3BFF9600008131FE4380318065B0846566FB12017882900085";
    out["secureElementState"] = js::s(smartCard);
    out["serialNumber"] = out["deviceSerialNumber"];
    out["shopName"] = js::s(FiscalIdentity::locationName());
    out["smartCardState"] = js::s(smartCard);
    out["softwareVersion"] = "3.4.1";
    out["started"] = js::s(now);
    out["storageAvailable"] = 8000;
    out["storageTotal"] = 16000;
    out["storageUsable"] = 7000;
    out["taxCoreApiState"] = "Connected";
    out["tcpPort"] = 7555;
    out["tin"] = js::s(FiscalIdentity::tin());
    out["warnings"] = m_ctx.status.alerts.value("warnings", Json::array());
    out["versionCode"] = 34;
    out["branch"] = "main";
    out["pinAttemptsLeft"] = modes.pinAttemptsLeft;
    out["appletVersion"] = "3.2";
    out["outgoingPackages"] = Json::array();
    out["failedPackages"] = Json::array();
    return SimResponse::json(out);
}

// Checks a PAC while one is missing, and a PIN otherwise. A malformed body is refused before the
// counter is touched and so costs no attempt.
SimResponse FiscalRoutes::verifyPin(const SimRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("pin") || !body["pin"].is_string()) {
        return SimResponse::badRequest(QStringLiteral("\"pin\" is required"));
    }
    const QString pin = js::str(body, "pin");
    FiscalModes& modes = m_ctx.modes;
    // Accepted and rejected codes share this JSON shape; the outcome is in "statusCode", not in an
    // error response.
    auto answer = [](const char* code, const Json& attemptsLeft) {
        Json out = Json::object();
        out["statusCode"] = code;
        out["secureElementStatusCode"] = nullptr;
        out["attemptsLeft"] = attemptsLeft;
        return SimResponse::json(out);
    };

    // While the PAC is missing the PIN is not looked at, and a wrong PAC does not use up an
    // attempt, hence the null count.
    if (modes.pacMissing) {
        // The VPFR takes its PAC (upper case) where the card takes a PIN.
        if (pin != modes.pac) return answer("2100", nullptr);
        // The flag is cleared before the push, so a client that reacts by asking for the status
        // finds the new state.
        modes.pacMissing = false;
        m_ctx.pushStatus(QStringLiteral("StatusUpdate"));
        return answer("0100", nullptr);
    }
    // This stands before the comparison, so once the attempts are used up even the right PIN is
    // rejected.
    if (modes.pinAttemptsLeft <= 0) return answer("2110", 0);
    if (pin == modes.pin) {
        // A correct PIN restores all three attempts, also when no PIN was being asked for. The
        // push below is sent only if the flag really changes.
        modes.pinAttemptsLeft = 3;
        if (modes.pinRequired) {
            modes.pinRequired = false;
            m_ctx.pushStatus(QStringLiteral("StatusUpdate"));
        }
        return answer("0100", modes.pinAttemptsLeft);
    }
    // Starting from 3, two wrong PINs answer "2100" with 2 and then 1 left. The third answers
    // "2110" with 0, and later tries end at the check above.
    modes.pinAttemptsLeft -= 1;
    if (modes.pinAttemptsLeft <= 0) return answer("2110", 0);
    return answer("2100", modes.pinAttemptsLeft);
}

} // namespace mwsim
