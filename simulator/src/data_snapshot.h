#pragma once

#include "sim_json.h"

namespace mwsim {

class SimStore;

// The backup form of the middleware's data: every row of the catalogue, people, positions,
// settings and receipts as JSON. Restoring replaces those tables whole.
class DataSnapshot
{
public:
    static QByteArray take(SimStore& store);
    static bool restore(SimStore& store, const QByteArray& snapshot);
};

} // namespace mwsim
