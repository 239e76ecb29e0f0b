# ESIR_SANITIZE=ON: every target (libraries, simulator, application, suites) built and linked with
# AddressSanitizer (LeakSanitizer included) and UndefinedBehaviorSanitizer; any report fails the
# suite that caused it. Meant for clang 14 (see README, "Building by hand"); GCC takes the same flags.
# The suppression files in tools/sanitizers/ name what Qt and the system libraries leak or do, never
# code of this project.
if(NOT ESIR_SANITIZE)
  return()
endif()
if(ESIR_BUILD_FUZZ)
  message(FATAL_ERROR "ESIR_SANITIZE and ESIR_BUILD_FUZZ instrument differently: use two build folders.")
endif()

set(ESIR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # UBSan's function check does not compile coroutine code on clang 14.
  list(APPEND ESIR_SANITIZER_FLAGS -fno-sanitize=function)
endif()
add_compile_options(${ESIR_SANITIZER_FLAGS})
add_link_options(${ESIR_SANITIZER_FLAGS})

set(ESIR_SANITIZER_DIR "${PROJECT_SOURCE_DIR}/tools/sanitizers")
# What every suite runs with (see EsirTest.cmake). detect_leaks is on by default on Linux.
# intercept_tls_get_addr=0: clang 14's leak check follows the dynamic TLS of the modules loaded at
# run time (Qt's plugins, OpenSSL) and, once glibc has moved their table, reads a stale entry at
# exit and crashes ("Tracer caught signal 11") after a suite has passed. Without it those blocks
# are simply not roots: a leak check can only report more, never hide one.
set(ESIR_SANITIZER_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0:suppressions=${ESIR_SANITIZER_DIR}/asan.supp"
  "LSAN_OPTIONS=suppressions=${ESIR_SANITIZER_DIR}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=suppressions=${ESIR_SANITIZER_DIR}/ubsan.supp:print_stacktrace=1:halt_on_error=1")
