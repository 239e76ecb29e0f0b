#pragma once

#include "sim_json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

// A plain HTTP client for the simulator suites: it speaks to the simulator the way the cashier
// client does (its headers, "null" for an empty POST, a fresh RequestId per POST) without using
// any of the client's classes.
struct SimReply
{
    int status = 0;   // 0: no answer within the time-out
    QByteArray body;
    QByteArray contentType;

    mwsim::Json json() const { return mwsim::js::parse(body); }
};

class SimHttp
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit SimHttp(QString baseUrl)
        : m_base(std::move(baseUrl))
    {
    }

    SimReply get(const QString& path, const Headers& headers = {}, int timeoutMs = 10000) const;
    SimReply del(const QString& path, const Headers& headers = {}) const;
    SimReply post(const QString& path, const mwsim::Json& body, const Headers& headers = {}, int timeoutMs = 10000) const;
    SimReply postRaw(const QString& path, const QByteArray& body, const Headers& headers = {}, int timeoutMs = 10000) const;

    // Any URL, any method; the client's default headers are added first.
    static SimReply send(const QByteArray& method, const QUrl& url, const QByteArray& body, const Headers& headers,
                         int timeoutMs);
    static QByteArray newRequestId();

private:
    QString m_base;
};
