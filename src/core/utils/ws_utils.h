#pragma once

#include "utils/ws_status_values.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QWebSocket;

// How long the status channel waits (the application keeps the defaults; tests shorten them).
struct WsUtilsTiming {
    std::chrono::milliseconds reconnectStep { 2000 }; // the n-th failure in a row waits n x this
    std::chrono::milliseconds pingInterval { 60000 };
};

// The one status channel to the middleware, kept open for the whole run: it asks for everything
// ("GetAll") each time it opens, pings every minute while open, and reopens without limit when it
// drops or cannot open, the n-th failure in a row waiting n x 2 s. Every frame the middleware
// pushes updates the status values; changed() follows every frame that was not dropped.
class WsUtils final : public QObject {
    Q_OBJECT

public:
    using Timing = WsUtilsTiming;

    static WsUtils& instance();
    // Closes the channel and forgets every value; the next instance() starts afresh with
    // `timing`. For tests.
    static void resetForTests(Timing timing = {});

    // The channel's address: the middleware base address with "http" made "ws" (and "https"
    // "wss"), or ws://127.0.0.1:3566/api/ when there is none, then "messaging?s=null".
    static QString address();

    // Opens the channel unless one exists (open or opening): any number of screens may call it.
    // Hides QObject::connect on purpose: this is the channel's connect.
    void connect();

    // Sends `text` as one frame when a channel exists; otherwise it is dropped silently.
    static void sendMessage(const QString& text);

    bool isConnected() const { return m_isConnected; }
    // Failed openings since the last successful one.
    int retryCount() const { return m_retryCount; }
    bool hasChannel() const { return m_channel != nullptr; }

    const WsStatusValues& values() const { return m_values; }
    // The info screen also sets these two from what it reads itself.
    void setSecureElementAmountSum(double value);
    void setSyncQueueSize(int value);

    ~WsUtils() override;

Q_SIGNALS:
    void changed();

private:
    explicit WsUtils(Timing timing);

    void send(const QString& text);
    void onOpened();
    void onFrame(const QString& text);
    void onEnded(QWebSocket* channel);
    void reconnect();
    void ping();

    Timing m_timing;
    QWebSocket* m_channel = nullptr; // a child of this service
    bool m_isConnected = false;
    int m_retryCount = 0;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    WsStatusValues m_values;
};
