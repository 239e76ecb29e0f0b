/*
 * Keeps a bounded list of received requests, masking credentials before an entry is stored, and
 * turns entries into JSON for inspection.
 */
#include "request_journal.h"

namespace mwsim {

QByteArray JournalEntry::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        // Header names ignore case, and the first of several equal names wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

Json JournalEntry::toJson() const
{
    Json headerList = Json::array();
    for (const auto& [key, value] : headers) {
        // Pairs in an array, unlike object keys, keep both the order and repeated headers.
        headerList.push_back(Json::array({key.toStdString(), value.toStdString()}));
    }
    Json out = Json::object();
    out["method"] = js::s(method);
    out["path"] = js::s(path);
    out["query"] = js::s(query);
    out["headers"] = headerList;
    out["body"] = js::s(QString::fromUtf8(body));
    out["receivedAt"] = js::s(receivedAt.toString(Qt::ISODateWithMs));
    return out;
}

void RequestJournal::record(JournalEntry entry)
{
    for (auto& [key, value] : entry.headers) {
        if (key.compare("authorization", Qt::CaseInsensitive) != 0) continue;
        const qsizetype space = value.indexOf(' ');
        // "Bearer abc" becomes "Bearer ***"; a value with no scheme before a space becomes just
        // "***".
        value = (space > 0 ? value.left(space + 1) : QByteArray()) + "***";
    }
    // A full journal loses its oldest entry first.
    if (m_entries.size() >= maxEntries) m_entries.removeFirst();
    m_entries.append(std::move(entry));
}

} // namespace mwsim
