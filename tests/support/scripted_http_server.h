#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;

// A small HTTP/1.1 server for transport tests, in-process on 127.0.0.1 and a free port. It answers
// each request with the next scripted reply (or the default one), can hold a reply back, and
// records every request as it arrived: method, target, headers in order, body.
class ScriptedHttpServer : public QObject {
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        QByteArray reason = "OK"; // empty: the status line carries no reason phrase
        QByteArray body = "{}";
        Headers headers; // besides Content-Length and Connection
        std::chrono::milliseconds delay { 0 };
    };

    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        Headers headers;
        QByteArray body;

        bool hasHeader(const QByteArray& name) const;
        QByteArray header(const QByteArray& name) const; // case-insensitive
    };

    explicit ScriptedHttpServer(QObject* parent = nullptr);
    ~ScriptedHttpServer() override;

    // Starts listening on 127.0.0.1 and a free port.
    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Replies are used in order; when none is left, the default one answers.
    void enqueue(const Reply& reply);
    void setDefaultReply(const Reply& reply);

    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // An address on which nothing listens: a connection to it is refused.
    static QString refusingBaseUrl();

Q_SIGNALS:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QPointer<QTcpSocket> socket, const Reply& reply);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Reply> m_queue;
    Reply m_default;
    QList<Request> m_requests;
};
