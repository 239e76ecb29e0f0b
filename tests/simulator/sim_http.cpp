/*
 * Turns Qt's asynchronous network calls into blocking ones for tests. The get, del and post calls
 * join a path to the base address and end in the one static send, which builds the request, runs
 * an event loop until the reply finishes and copies the result out. JSON posts pass through
 * postRaw, the place where a RequestId is supplied, so a direct call to send carries none unless
 * the caller adds it.
 */
#include "sim_http.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUuid>

SimReply SimHttp::get(const QString& path, const Headers& headers, int timeoutMs) const
{
    return send("GET", QUrl(m_base + path), {}, headers, timeoutMs);
}

SimReply SimHttp::del(const QString& path, const Headers& headers) const
{
    return send("DELETE", QUrl(m_base + path), {}, headers, 10000);
}

SimReply SimHttp::post(const QString& path, const mwsim::Json& body, const Headers& headers, int timeoutMs) const
{
    return postRaw(path, mwsim::js::dump(body), headers, timeoutMs);
}

SimReply SimHttp::postRaw(const QString& path, const QByteArray& body, const Headers& headers, int timeoutMs) const
{
    Headers all = headers;
    bool hasId = false;
    // A RequestId given by the caller is kept, so a test can send the same one twice; the name is
    // compared in exact case.
    for (const auto& header : headers) hasId = hasId || header.first == "RequestId";
    if (!hasId) all.append({"RequestId", newRequestId()});
    return send("POST", QUrl(m_base + path), body, all, timeoutMs);
}

QByteArray SimHttp::newRequestId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toLatin1();
}

SimReply SimHttp::send(const QByteArray& method, const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("accept", "application/json, text/plain, */*");
    request.setRawHeader("content-type", "application/json;charset=UTF-8");
    // Set after the two defaults, so a caller's accept or content-type replaces them.
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs);
    QBuffer buffer;
    buffer.setData(body);
    QNetworkReply* reply = method == "GET" ? manager.get(request)
                           : method == "DELETE" ? manager.deleteResource(request)
                                                : manager.sendCustomRequest(request, method, &buffer);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The reply advances only while an event loop runs. The extra 5000 ms let the transfer
    // time-out end the request first: 10000 ms becomes a wait of up to 15000.
    if (!reply->isFinished()) finished.wait(timeoutMs + 5000);
    SimReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->deleteLater();
    return out;
}
