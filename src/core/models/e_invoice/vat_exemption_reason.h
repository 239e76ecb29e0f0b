#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// An entry of the e-invoice system's VAT exemption code list (PascalCase keys). Reasons are equal
// by key, the code that articles and e-invoice lines carry.
struct VatExemptionReason {
    qint64 reasonId = 0;
    QString key;
    std::optional<QString> law;
    std::optional<QString> article;
    std::optional<QString> paragraph;
    std::optional<QString> point;
    std::optional<QString> subpoint;
    std::optional<QString> text;
    std::optional<QString> freeFormNote;
    std::optional<QDateTime> activeFrom;
    std::optional<QDateTime> activeTo;
    QString category; // the VAT category the reason belongs to

    static VatExemptionReason fromJson(const Json& map);
    Json toJson() const;

    // The key, two blanks and the text.
    QString toString() const;

    friend bool operator==(const VatExemptionReason& a, const VatExemptionReason& b)
    {
        return a.key == b.key;
    }
};

// By the key alone, as equality compares, so that sets and maps of reasons stay consistent.
inline size_t qHash(const VatExemptionReason& reason, size_t seed = 0) noexcept
{
    return qHash(reason.key, seed);
}

// Decodes a JSON list of exemption reasons.
QList<VatExemptionReason> vatListExemptionReasonFromJson(const QByteArray& text);
