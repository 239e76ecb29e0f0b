#pragma once

#include "models/internal/log_file.h"
#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fiscal processor's internal state (its "status/internal" answer, relayed unchanged by the
// middleware). Every field is optional; keys not listed here are ignored.
struct InternalStatus {
    std::optional<QString> address; // of the business
    std::optional<QString> businessName;
    std::optional<bool> canChangeExternalStoragePath;
    std::optional<bool> canChangeSerialNumber;
    std::optional<QDateTime> certificateNotValidAfter; // end of the certificate's validity
    std::optional<QDateTime> certificateNotValidBefore; // start of the certificate's validity
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QStringList> criticals; // critical errors
    std::optional<QDateTime> currentDateTime; // the processor's clock
    std::optional<QString> deviceSerialNumber;
    std::optional<QString> deviceSerialNumberDisplay; // the serial number in the form to show
    std::optional<QString> environment;
    std::optional<QString> fileCommunicationState;
    std::optional<QString> hardwareVersion;
    std::optional<QString> ipAddress;
    std::optional<bool> isCertificateValid;
    std::optional<bool> isInternetAvailable;
    std::optional<QString> language;
    std::optional<QList<LogFile>> logFiles;
    std::optional<QString> lpfrState; // the processor's state
    std::optional<QString> make;
    std::optional<qint64> memoryAvailable;
    std::optional<qint64> memoryMax;
    std::optional<qint64> memoryTotal;
    std::optional<QString> model;
    std::optional<QString> mrc;
    std::optional<QString> platform;
    std::optional<double> secureElementAmountLimit;
    std::optional<double> secureElementAmountSum; // the amount signed so far
    std::optional<QString> secureElementAtr; // the secure element's answer-to-reset
    std::optional<QString> secureElementState;
    std::optional<QString> serialNumber;
    std::optional<QString> shopName;
    std::optional<QString> smartCardState;
    std::optional<QString> softwareVersion;
    std::optional<QDateTime> started; // when the processor started
    std::optional<qint64> storageAvailable;
    std::optional<qint64> storageTotal;
    std::optional<qint64> storageUsable;
    std::optional<QString> taxCoreApiState; // connection to the tax authority's service
    std::optional<qint64> tcpPort;
    std::optional<QString> tin; // tax identification number
    std::optional<QStringList> warnings;
    std::optional<qint64> versionCode;
    std::optional<QString> branch;
    std::optional<qint64> pinAttemptsLeft;
    std::optional<QString> appletVersion; // of the applet on the smart card
    std::optional<QList<Json>> outgoingPackages; // waiting to be sent
    std::optional<QList<Json>> failedPackages; // refused or failed

    static InternalStatus fromJson(const Json& map);
    // Writes every key; a missing log-file list is written as an empty list.
    Json toJson() const;
};

InternalStatus internalStatusFromJson(const QByteArray& text);
