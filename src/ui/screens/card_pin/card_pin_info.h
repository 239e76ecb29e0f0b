#pragma once

#include "models/internal/internal_status.h"
#include "models/lpfr/status.h"
#include "utils/json.h"

#include <QString>

#include <optional>

// The text of the card-PIN screen's header dialog: which processor and certificate the code is for.
struct CardPinInfo {
    // The middleware's certificate record; absent when it could not be read.
    std::optional<Json> certificate;
    std::optional<Status> status; // the last fiscal status, for its uid
    std::optional<InternalStatus> internalStatus; // the local processor's, for its applet version
    bool isVpfr = false;

    // Lines separated by line feeds: the certificate's holder (when it names one), the uid with
    // the kind of processor, the validity dates, and the applet version of a local processor.
    QString text() const;
    // The uid of the processor (or "-") and, in parentheses, which kind it is.
    QString uidLine() const;

    // "dd.MM.yyyy HH:mm:ss" of an ISO date-time text in local time; "-" when it is none.
    static QString dateText(const Json* value);
};
