/*
 * Parks callbacks under string keys and lets them go either one key at a time through the event
 * loop or all at once on the spot; the map gives them up before any of them runs.
 */
#include "payment_holds.h"

#include <QTimer>

namespace mwsim {

void PaymentHolds::hold(const QString& key, std::function<void()> run, std::function<void()> drop)
{
    m_held[key].push_back(Held{std::move(run), std::move(drop)});
}

void PaymentHolds::release(const QString& key)
{
    // Taking the list out makes a second release of the same key do nothing.
    const std::vector<Held> held = m_held.take(key);
    for (const Held& request : held) QTimer::singleShot(0, &m_context, request.run);
}

int PaymentHolds::count(const QString& prefix) const
{
    int total = 0;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
        if (it.key().startsWith(prefix)) total += int(it.value().size());
    }
    return total;
}

void PaymentHolds::dropAll()
{
    const QHash<QString, std::vector<Held>> held = std::exchange(m_held, {});
    for (const auto& requests : held) {
        for (const Held& request : requests) request.drop();
    }
}

} // namespace mwsim
