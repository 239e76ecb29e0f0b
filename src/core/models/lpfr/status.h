#pragma once

#include "models/lpfr/tax_rate_group.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fiscal processor's answer to the status request, relayed unchanged by the middleware.
struct Status {
    std::optional<bool> isPinRequired;
    std::optional<bool> auditRequired;
    QDateTime sdcDateTime;
    std::optional<QString> lastInvoiceNumber;
    std::optional<QString> protocolVersion;
    std::optional<QString> secureElementVersion;
    std::optional<QString> hardwareVersion;
    std::optional<QString> softwareVersion;
    std::optional<QString> deviceSerialNumber;
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QList<Json>> mssc;
    std::optional<QStringList> gsc; // the status codes in force ("1500": PIN required)
    QStringList supportedLanguages;
    std::optional<QString> uid;
    std::optional<QString> taxCoreApi;
    std::optional<TaxRateGroup> currentTaxRates;
    std::optional<QList<TaxRateGroup>> allTaxRates;

    static Status fromJson(const Json& map);
    // Missing lists (mssc, gsc, allTaxRates) are written as empty lists.
    Json toJson() const;
};

Status statusFromJson(const QByteArray& text);
