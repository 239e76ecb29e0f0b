#pragma once

#include "services/data_service.h"
#include "support/fake_translator.h"
#include "support/recording_notifier.h"
#include "utils/preferences.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

// The state service back at its fresh state, with an open preference store in a temporary folder,
// the fake translator and a recording notifier. Create one per test function.
class StateFixture {
public:
    StateFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        ds().reset();
        ds().prefs = Preferences::open(m_dir.filePath(QStringLiteral("preferences.json")));
    }
    ~StateFixture() { ds().reset(); }
    StateFixture(const StateFixture&) = delete;
    StateFixture& operator=(const StateFixture&) = delete;

    static DataService& ds() { return DataService::instance(); }
    Preferences& prefs() { return *ds().prefs; }
    RecordingNotifier& notifier() { return *m_notifier; }
    QStringList toastMessages() const
    {
        QStringList messages;
        for (const auto& toast : m_notifier->toasts)
            messages.append(toast.message);
        return messages;
    }

private:
    QTemporaryDir m_dir;
    FakeTranslator::Scope m_translator;
    RecordingNotifier::Scope m_notifier;
};

// Middleware calls with one of them replaced; the others stay not wired.
template <class M, class F>
StateMiddleware middlewareWith(M StateMiddleware::*member, F call)
{
    StateMiddleware middleware;
    middleware.*member = std::move(call);
    return middleware;
}

// A line as the sales screens make one.
inline Item makeLine(const QString& name, double unitPrice, double quantity, QStringList labels = { QStringLiteral("A") },
                     double discount = 0, std::optional<QString> articleUuid = std::nullopt)
{
    Item item;
    item.name = name;
    item.unitPrice = unitPrice;
    item.quantity = quantity;
    item.labels = std::move(labels);
    item.discount = discount;
    item.articleUuid = std::move(articleUuid);
    item.totalAmount = unitPrice * quantity;
    return item;
}

// A line already priced, as the invoice holds it.
inline Item pricedLine(const QString& name, double totalAmount)
{
    Item item = makeLine(name, totalAmount, 1);
    item.totalAmount = totalAmount;
    return item;
}
