#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>

// A document attached to an e-invoice. The middleware lists stored attachments by id only; new
// ones carry their bytes.
struct Attachments {
    std::optional<QString> id;
    std::optional<QString> data; // the document's bytes, Base64

    // Reads a bare id (a text or null), not an object; `data` stays empty.
    static Attachments fromJson(const Json& id);
    Json toJson() const;
};
