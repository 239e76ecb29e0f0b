#pragma once

#include <QList>
#include <QString>

#include <optional>

// The buyer identification and cost-centre type codes the fiscal processor knows, in the order
// the menus list them. A stored buyer id is "<code>:<number>", or the number alone without a code.
// The label key of a code is "buyerId" (or "buyerCostCenterId") followed by the code.
inline const QList<int> kBuyerIdCodes { 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 30, 31, 32, 33, 34, 35, 36, 40 };
inline const QList<int> kBuyerCostCenterIdCodes { 10, 11, 20, 21, 30, 31, 32, 33, 40 };

namespace buyer_codes {

struct CodedNumber {
    std::optional<int> code;
    QString number;

    friend bool operator==(const CodedNumber&, const CodedNumber&) = default;
};

// `text` split at the first ":" when the part before it is a whole number; with `known` given the
// code must be one of them. Otherwise no code and the whole text.
CodedNumber split(const QString& text, const QList<int>* known);

// The stored form: none when the trimmed number is empty, else "<code>:<number>" or the number.
std::optional<QString> join(const std::optional<int>& code, const QString& number);

} // namespace buyer_codes
