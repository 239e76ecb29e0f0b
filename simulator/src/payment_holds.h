#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace mwsim {

// Fiscalisations that wait for a payment made outside: the card terminal, or the buyer's bank
// application for an instant payment. Each is held under a key ("card", "lumo:<transaction>")
// until the payment is settled one way or the other; then it is carried out as if it had just
// arrived, and finds the payment's outcome in the state.
class PaymentHolds
{
public:
    // `run` carries the request out and answers it; `drop` closes its connection unanswered.
    void hold(const QString& key, std::function<void()> run, std::function<void()> drop);
    // Carries out every request held under `key`, in the order they arrived, from the event loop
    // (never inside the request that settles the payment).
    void release(const QString& key);
    // How many requests wait under keys beginning with `prefix`.
    int count(const QString& prefix) const;
    // Closes every held connection unanswered (a reset of the simulator).
    void dropAll();

private:
    struct Held
    {
        std::function<void()> run;
        std::function<void()> drop;
    };
    QHash<QString, std::vector<Held>> m_held;
    QObject m_context;   // the timers' context: nothing runs once the simulator is gone
};

} // namespace mwsim
