#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace mwsim {

// Scripted misbehaviour per path (relative to "/api/", without the query): answer the next N
// calls with a given status and body, or hold the answer back for a while.
class FaultSwitches
{
public:
    struct Failure
    {
        QString method;        // empty: any method
        int remaining = 1;
        int status = 500;
        QByteArray body;
        QByteArray contentType;
        // The request is carried out all the same (and its answer kept for its RequestId); only
        // the answer sent is replaced: a lost or garbled answer to a request that took effect.
        bool carryOut = false;
        // The connection is closed instead of answering.
        bool drop = false;
    };
    struct Delay
    {
        QString method;
        int milliseconds = 0;
        int remaining = -1;    // -1: every call
    };

    // A count of 0 or less removes the planned failure of the path.
    void failNext(const QString& path, const Failure& failure);
    void delay(const QString& path, const Delay& delay);
    void clear();

    // Takes one planned failure of this call, if any.
    std::optional<Failure> takeFailure(const QString& method, const QString& path);
    // The delay for this call in milliseconds (0 = none); counts it down.
    int takeDelay(const QString& method, const QString& path);

private:
    QHash<QString, Failure> m_failures;
    QHash<QString, Delay> m_delays;
};

} // namespace mwsim
