/*
 * Holds the single instantiation that the header's extern template relies on.
 */
#include "sim_json.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
