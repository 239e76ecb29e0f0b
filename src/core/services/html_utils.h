#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>

// The cloud login that the entry point requires before a cloud terminal starts (environment key
// CLOUD "true"): the terminal may start only when the middleware accepts its credentials, that
// is when "device/token" answers with a token. Like the token fetch at start-up it makes three
// attempts, two seconds apart. A refusal is logged and comes back with a message for the cashier.
class HtmlUtils {
public:
    struct LoginResult {
        bool accepted = false;
        // Why the login failed (the middleware's message and status, or the failure's text);
        // empty when accepted.
        QString reason;
        // The translation key of the cashier's message, chosen like the start-up's device
        // registration errors; empty when accepted.
        QString messageKey;

        // The translated message for the cashier, with the reason filled in.
        QString message() const;
        explicit operator bool() const { return accepted; }
    };

    static constexpr int kAttempts = 3;
    static constexpr std::chrono::milliseconds kDefaultPause { 2000 };

    static HtmlUtils& instance();

    QCoro::Task<LoginResult> login();

    // The wait between two attempts (tests shorten it).
    void setRetryPause(std::chrono::milliseconds pause) { m_pause = pause; }

private:
    HtmlUtils() = default;

    std::chrono::milliseconds m_pause = kDefaultPause;
};
