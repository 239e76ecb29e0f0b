/*
 * Holds the version text as one constant shared by all includers.
 */
#pragma once

namespace mwsim {
inline constexpr const char* version = "0.1.0";
}
