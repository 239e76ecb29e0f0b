#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QString>

// What the HTTP transport returns for every call: the status and the body. The transport puts
// 408 for a time-out and 500 with "Error: <reason>" for any other failure of the call.
struct HttpResponse {
    int status = 0;
    QByteArray data;    // the body as received (UTF-8 text unless `raw`)
    bool raw = false;   // the caller asked for the raw bytes of the body

    static HttpResponse fromText(int status, const QString& text);
    static HttpResponse fromBytes(int status, const QByteArray& bytes);

    // The body decoded as UTF-8 text.
    QString text() const;
    bool isSuccess() const { return status >= 200 && status <= 299; }

    // "status", "data": the body as text, or the raw body as a list of byte values.
    Json toJson() const;
};
