#pragma once

#include "models/catalogue/client.h"

#include <QList>
#include <QString>

// The text of a client row: the name (bold, up to two lines); the address when there is a street
// or a city (up to two lines); the buyer identification; the e-mail (one line). Lines without a
// value are left out.
class ClientDescription {
public:
    enum class Kind { name, address, clientNumber, email };

    struct Line {
        Kind kind;
        QString text;
        int maxLines;
    };

    static QList<Line> lines(const Client& client);
    // The line texts alone, in order.
    static QStringList texts(const Client& client);
};
