#pragma once

#include "sim_json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace mwsim {

struct JournalEntry
{
    QString method;
    QString path;     // as received, "/api/..."
    QString query;    // as received, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QDateTime receivedAt;

    QByteArray header(const QByteArray& name) const;
    Json toJson() const;
};

// Every request the middleware paths received, in order, so that tests can assert exact bodies,
// headers and key order. The Authorization value is kept only as its scheme ("Bearer ***"):
// the check itself is done on arrival.
class RequestJournal
{
public:
    void record(JournalEntry entry);
    const QList<JournalEntry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    static constexpr qsizetype maxEntries = 10000;
    QList<JournalEntry> m_entries;
};

} // namespace mwsim
