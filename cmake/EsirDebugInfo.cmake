# ESIR_DEBUG_INFO: how much debug information the compiler writes. "full" is what the build type
# gives (-g for Debug and RelWithDebInfo), for a developer's debugger. "lines" (-g1) keeps the line
# tables, enough for backtraces and sanitizer reports, and compiles a good deal faster: CI builds
# with it (scripts/test.sh). "none" writes none.
set(ESIR_DEBUG_INFO full CACHE STRING "Debug information: full, lines or none")
set_property(CACHE ESIR_DEBUG_INFO PROPERTY STRINGS full lines none)
if(ESIR_DEBUG_INFO STREQUAL "lines")
  # The last -g level on the command line wins, so this overrides the build type's -g.
  add_compile_options(-g1)
elseif(ESIR_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT ESIR_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "ESIR_DEBUG_INFO is full, lines or none, not '${ESIR_DEBUG_INFO}'")
endif()
