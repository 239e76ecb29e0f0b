#pragma once

// A table of JSON cases for record readers: each row names a record kind, the JSON read, and
// either the JSON written back (compared as text, so key order and number types count) or the
// key path at which reading must fail.

#include "utils/format_exception.h"
#include "utils/json.h"

#include <QHash>
#include <QString>
#include <QTest>

#include <functional>

namespace jsoncases {

using RoundTrip = std::function<Json(const Json&)>;

template <class T> Json roundTrip(const Json& map)
{
    return T::fromJson(map).toJson();
}

inline void addColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written"); // empty: reading must fail
    QTest::addColumn<QString>("failurePath");
}

inline void addCase(const char* name, const QString& kind, const QString& input, const QString& written)
{
    QTest::newRow(name) << kind << input << written << QString();
}

inline void addFailure(const char* name, const QString& kind, const QString& input, const QString& path)
{
    QTest::newRow(name) << kind << input << QString() << path;
}

// `text` as a JSON string literal, for JSON that carries JSON inside a text value.
inline QString quoted(const QString& text)
{
    return QString::fromUtf8(json::dump(Json(text)));
}

inline QString canonical(const QString& text)
{
    return QString::fromUtf8(json::dump(json::parse(text.toUtf8())));
}

// Runs the current row against the reader registered for its kind.
inline void check(const QHash<QString, RoundTrip>& readers)
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, written);
    QFETCH(QString, failurePath);
    QVERIFY2(readers.contains(kind), qPrintable(kind));
    const RoundTrip read = readers.value(kind);
    const Json in = json::parse(input.toUtf8());
    if (written.isEmpty()) {
        try {
            read(in);
            QFAIL("reading should have failed");
        } catch (const FormatException& e) {
            QCOMPARE(e.path(), failurePath);
        }
        return;
    }
    QCOMPARE(QString::fromUtf8(json::dump(read(in))), canonical(written));
}

} // namespace jsoncases
