/*
 * Gathers the bytes of each connection until a whole request is there, records it, picks a reply,
 * writes it and closes the connection. The accept slot ties a socket's signals to readFrom, which
 * passes the chosen reply to answer at once or after the reply's delay. Replies are matched to
 * requests in the order the requests complete, whatever the delays, so a held reply does not stop
 * other connections from being answered.
 */
#include "scripted_http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray kHeaderEnd = QByteArrayLiteral("\r\n\r\n");

} // namespace

bool ScriptedHttpServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray ScriptedHttpServer::Request::header(const QByteArray& name) const
{
    // When a header occurs more than once, the first one sent wins; the others can be read from
    // the headers list.
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

ScriptedHttpServer::ScriptedHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

bool ScriptedHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

// Zero until listen() has succeeded, so baseUrl() is of use only after it.
quint16 ScriptedHttpServer::port() const
{
    return m_server.serverPort();
}

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void ScriptedHttpServer::enqueue(const Reply& reply)
{
    m_queue.append(reply);
}

void ScriptedHttpServer::setDefaultReply(const Reply& reply)
{
    m_default = reply;
}

QString ScriptedHttpServer::refusingBaseUrl()
{
    // Take a free port and let it go again: nothing listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

void ScriptedHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Forgets a half-received request too, so that a later socket at the same address does
            // not inherit its bytes.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::readFrom(QTcpSocket* socket)
{
    // A request may arrive in several pieces; the entry is created empty on the first one and
    // grows with each readyRead.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf(kHeaderEnd);
    if (end < 0)
        return;

    Request request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // Stays 0 without a Content-Length, or with one that is no number, so such a request is
    // complete at the blank line.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Skips a line with no colon (-1) or with nothing before it (0).
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({ name, value });
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = end + kHeaderEnd.size();
    // With the blank line's bytes starting at 80, the body starts at 84; a Content-Length of 10
    // needs 94 bytes. At 90 only 6 are there, so the buffer is kept and parsed again from its
    // start at the next readyRead.
    if (buffer.size() - bodyStart < contentLength)
        return; // the rest of the body is still on its way
    request.body = buffer.mid(bodyStart, contentLength);
    buffer.clear();

    m_requests.append(request);
    // Taken before the signal goes out, so a reply enqueued by a directly connected slot serves
    // the next request, not this one.
    const Reply reply = m_queue.isEmpty() ? m_default : m_queue.takeFirst();
    Q_EMIT requestReceived();

    // The socket may be deleted while a delayed reply waits; the guarded pointer then turns null
    // and answer() does nothing.
    QPointer<QTcpSocket> guarded(socket);
    if (reply.delay.count() > 0)
        QTimer::singleShot(reply.delay, this, [this, guarded, reply] { answer(guarded, reply); });
    else
        answer(guarded, reply);
}

void ScriptedHttpServer::answer(QPointer<QTcpSocket> socket, const Reply& reply)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return; // the client gave up
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Closes only after the pending bytes are written, so the reply is not cut short.
    socket->disconnectFromHost();
}
