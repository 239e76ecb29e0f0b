#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Addresses of single records of a middleware collection ("clients" and a uuid give
// "clients/<uuid>"), with the key percent-encoded as one path segment.
//
// A record without its key has no address of its own: "clients/" could reach the collection
// itself, where a DELETE removes every client. The endpoints therefore refuse such a record before
// anything is sent, each in its own failure style.
namespace record_address {

// Whether `key` names a record: present and not empty.
bool hasKey(const std::optional<QString>& key);

// `collection` + "/" + the encoded key.
QString path(const QString& collection, const QString& key);
QString path(const QString& collection, qint64 id);

// `path` with "?properties=" and the names joined by "," when `properties` is not empty: the
// middleware then changes only those fields of the stored record.
QString withProperties(const QString& path, const QStringList& properties);

// Throws ErrorException whose message says the record has no identifier (the style "throws" of
// an endpoint that was handed a record without its key).
[[noreturn]] void throwMissingKey();

} // namespace record_address
