#pragma once

#include "sim_json.h"

#include <QString>

namespace mwsim {

// The switches that make the fiscal processor, the printer and the token misbehave. They live
// in memory only: a restart or a reset brings a well-behaved device back.
struct FiscalModes
{
    bool pinRequired = false;
    QString pin = QStringLiteral("1234");
    int pinAttemptsLeft = 3;
    bool pacMissing = false;                 // the VPFR has no PAC yet: submissions are refused
    QString pac = QStringLiteral("ABC123");     // six characters, as the card-PIN screen takes it
    int printerStatus = 0;                   // 0 = ready
    QString printerDescription = QStringLiteral("Ready");
    QString printFailure;                    // non-empty: fiscalised, then printing failed with this
    Json validationModelState;               // non-null: the next submissions are refused with it
    int tokenStatus = 0;                     // non-zero: GET device/token answers this status
    bool hasCamera = false;                  // the terminal reports a camera (GET "device/")
};

// Values pushed over the status WebSocket.
struct StatusValues
{
    Json alerts = Json{{"criticals", Json::array()}, {"warnings", Json::array()},
                       {"informations", Json::array()}};
    int taxCoreQueueSize = 0;
    int fisQueueSize = 0;
    QString amountSum = QStringLiteral("0.00");
    QString lpfrState = QStringLiteral("Running");
    bool vpfrModeEnabled = false;
};

// Reads and writes the modes as the control API's JSON: {"pinRequired": true, "pin": "1234", ...}.
Json fiscalModesToJson(const FiscalModes& modes);
// Applies the keys present in `patch`; unknown keys are ignored. False with a message on a bad value.
bool applyFiscalModes(FiscalModes& modes, const Json& patch, QString* error);

// The fixed identity of the simulated business and secure element.
struct FiscalIdentity
{
    static QString requestedBy() { return QStringLiteral("AB12CD34"); }
    static QString signedBy() { return QStringLiteral("EF56GH78"); }
    static QString tin() { return QStringLiteral("108123456"); }
    static QString businessName() { return QStringLiteral("Маркет Липа д.о.о."); }
    static QString locationName() { return QStringLiteral("Маркет Липа 1"); }
    static QString address() { return QStringLiteral("Булевар ослобођења 12"); }
    static QString district() { return QStringLiteral("Нови Сад"); }
    static QString mrc() { return QStringLiteral("01-0001-WPYB002248000772"); }
};

// The current tax-rate group as TaxCore publishes it (with a zero rate for zero-rating).
Json defaultTaxRates();

} // namespace mwsim
