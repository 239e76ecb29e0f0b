# esir_add_test(name SOURCES a.cpp ... [LIBS lib ...] [GUI] [XVFB] [CASES function[:row] ...]
#               [LISTENED [LISTENED_CASES function[:row] ...]])
# Registers one QtTest suite with CTest under `name`, run under the offscreen platform. The first
# source is the suite's own file (the one ending with QTEST_MAIN). XVFB: the suite runs on the xcb
# platform under an X server of its own (xvfb-run), for what only a real server shows; without
# xvfb-run it stays on offscreen, where such a suite skips. With CASES the suite is split into one
# CTest test per case instead, `name`_<row> (or `name`_<function> for a case without a row), each
# running only that function or data row, so that long rows run in parallel. LISTENED (with XVFB):
# the suite runs once more as `name`_listened (or `name`_listened_<row> for each of LISTENED_CASES),
# as a screen reader's user runs the application: Qt's accessibility bridge on, on a bus of its own
# with a client that follows the focus (tests/support/a11y_session.sh, focus_listener.h).
#
# The suites of one tests/ folder share one executable, esir_tests_<folder> (tests/core/state ->
# esir_tests_core_state): one link per folder instead of one per suite. Each suite stays its own
# CTest test under its own name, run as `esir_tests_<folder> <stem of its first source>`, so
# `ctest -R name` and the output per suite are as before. By hand:
# `build/tests/esir_tests_core_state test_state_lines -v2` (the class name works too); without a
# suite the executable lists its suites.
#
# A suite is written as a stand-alone QtTest file: it ends with QTEST_MAIN (widgets),
# QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN and includes its moc file. tests/support/suite_registry.h,
# the last header of the tests' precompiled headers, redefines the wrapper behind those macros: it
# registers the suite under its file's stem and class name instead of defining main();
# tests/support/main/suite_main.cpp is the folder's main() and runs the suite its first argument
# names. Only one suite runs per process, as before. Two suites of one folder must not define the
# same class name outside an anonymous namespace (they now share a program).
#
# `name` is still a target (an object library holding the suite's sources), so a tests.cmake may
# follow the call with target_compile_definitions(name ...) or target_link_libraries(name ...).
# A source that several suites of a folder name (a fixture .cpp) is compiled once, with the first.
# GUI suites also link the ui library. Suites share a precompiled header per kind, so a cold build
# stays short on small machines. With ESIR_UNITY_BUILD on (as under CI), the suites of a folder are
# compiled together in unity units (see esir_add_test_to_units below).
add_library(esir_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/main/suite_main.cpp)
target_link_libraries(esir_test_main PRIVATE Qt6::Test)
set_target_properties(esir_test_main PROPERTIES AUTOMOC OFF)
target_include_directories(esir_test_main PRIVATE ${PROJECT_SOURCE_DIR}/tests)
esir_set_warnings(esir_test_main)

# Without unity units: the suite's sources form the object library `name`, linked into the folder's
# executable.
function(esir_add_test_object name exe gui libs sources)
  add_library(${name} OBJECT ${sources})
  if(gui)
    target_link_libraries(${name} PUBLIC esir_test_support_ui ${libs})
    target_precompile_headers(${name} REUSE_FROM esir_test_pch_ui)
  else()
    target_link_libraries(${name} PUBLIC esir_test_support ${libs})
    target_precompile_headers(${name} REUSE_FROM esir_test_pch_core)
  endif()
  # The generated file that compiles the moc output of the suite's headers holds nothing when it
  # names no header (a suite's own moc is included by its source): loading the large precompiled
  # header for it would cost more than the rest of its build. With a header it parses everything
  # that header includes, and there the precompiled header pays.
  list(FILTER sources INCLUDE REGEX "\\.h$")
  if(NOT sources)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  esir_set_warnings(${name})
  target_link_libraries(${exe} PRIVATE ${name})

endfunction()

# With ESIR_UNITY_BUILD: the suites of a folder are compiled together, in unity units of up to
# ESIR_UNITY_GROUP_SIZE sources, in one object library per folder and kind
# (esir_tests_<folder>_units or ..._gui_units), with one moc run for the folder. `name` stays a
# target: what a tests.cmake adds to it (compile definitions and options, include folders, links)
# reaches the folder's units. The suites of a folder then share one unit, so the names private to a
# suite file (anonymous namespaces, statics) must differ from those of the other suites there.
function(esir_add_test_to_units name exe gui libs sources)
  if(gui)
    set(units ${exe}_gui_units)
  else()
    set(units ${exe}_units)
  endif()
  if(NOT TARGET ${units})
    add_library(${units} OBJECT)
    if(gui)
      target_link_libraries(${units} PUBLIC esir_test_support_ui)
      target_precompile_headers(${units} REUSE_FROM esir_test_pch_ui)
    else()
      target_link_libraries(${units} PUBLIC esir_test_support)
      target_precompile_headers(${units} REUSE_FROM esir_test_pch_core)
    endif()
    set_target_properties(${units} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${ESIR_UNITY_GROUP_SIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${units} PRIVATE -Wno-subobject-linkage) # see EsirUnity.cmake
    endif()
    esir_set_warnings(${units})
    target_link_libraries(${exe} PRIVATE ${units})
    # (A deferred call expands its arguments when it runs: EVAL fixes the name now.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}/tests]] CALL esir_units_moc_pch [[${units}]])")
  endif()
  target_sources(${units} PRIVATE ${sources})
  target_link_libraries(${units} PUBLIC ${libs})

  # `name` holds no code: a header is its only source, so that it may carry properties.
  set(anchor "${PROJECT_BINARY_DIR}/tests/esir_suite_anchor.h")
  if(NOT EXISTS "${anchor}")
    file(WRITE "${anchor}" "// Only source of the targets that stand for suites in a unity build.\n")
  endif()
  add_library(${name} OBJECT "${anchor}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
  foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
    set_property(TARGET ${units} APPEND PROPERTY ${property} "$<TARGET_PROPERTY:${name},${property}>")
  endforeach()
  target_link_libraries(${units} PUBLIC "$<TARGET_PROPERTY:${name},LINK_LIBRARIES>")
endfunction()

# Called once the folder's suites are all known: as for a single suite, the units' moc file skips
# the precompiled header when no header of theirs needs moc.
function(esir_units_moc_pch units)
  get_target_property(sources ${units} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.h$")
  if(NOT sources)
    set_source_files_properties(
      "${PROJECT_BINARY_DIR}/tests/${units}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${units} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(esir_add_test name)
  cmake_parse_arguments(ARG "GUI;XVFB;LISTENED" "" "SOURCES;LIBS;CASES;LISTENED_CASES" ${ARGN})
  # The folder's executable, named after the folder of the tests.cmake that calls.
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_LIST_DIR}")
  string(MAKE_C_IDENTIFIER "esir_tests_${folder}" exe)
  string(REGEX REPLACE "_+$" "" exe "${exe}")
  if(NOT TARGET ${exe})
    add_executable(${exe} $<TARGET_OBJECTS:esir_test_main>)
    target_link_libraries(${exe} PRIVATE Qt6::Test)
    # Its only source is compiled elsewhere; the suites' objects bring their own moc output.
    set_target_properties(${exe} PROPERTIES AUTOMOC OFF)
    esir_set_warnings(${exe})
  endif()

  # Sources are relative to the file that names them (suites are listed in included files).
  get_property(folder_sources GLOBAL PROPERTY ESIR_TEST_SOURCES_${exe})
  set(sources "")
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_LIST_DIR}/${src}")
    endif()
    if(NOT src IN_LIST folder_sources)
      list(APPEND sources "${src}")
      list(APPEND folder_sources "${src}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ESIR_TEST_SOURCES_${exe} "${folder_sources}")

  if(ESIR_UNITY_BUILD)
    esir_add_test_to_units(${name} ${exe} "${ARG_GUI}" "${ARG_LIBS}" "${sources}")
  else()
    esir_add_test_object(${name} ${exe} "${ARG_GUI}" "${ARG_LIBS}" "${sources}")
  endif()

  list(GET ARG_SOURCES 0 suite_file)
  get_filename_component(suite_stem "${suite_file}" NAME_WLE)
  set(runner "")
  set(platform offscreen)
  if(ARG_XVFB)
    find_program(ESIR_XVFB_RUN xvfb-run)
    if(ESIR_XVFB_RUN)
      set(runner ${ESIR_XVFB_RUN} -a -s "-screen 0 1280x800x24")
      set(platform xcb)
    endif()
  endif()
  set(tests "")
  if(ARG_CASES)
    foreach(case IN LISTS ARG_CASES)
      string(REGEX REPLACE "^.*:" "" suffix "${case}")
      string(REGEX REPLACE "[^A-Za-z0-9_]" "_" suffix "${suffix}")
      add_test(NAME ${name}_${suffix} COMMAND ${runner} $<TARGET_FILE:${exe}> ${suite_stem} ${case})
      list(APPEND tests ${name}_${suffix})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${runner} $<TARGET_FILE:${exe}> ${suite_stem})
    set(tests ${name})
  endif()
  if(ARG_LISTENED AND runner)
    find_program(ESIR_DBUS_RUN_SESSION dbus-run-session)
    if(ESIR_DBUS_RUN_SESSION AND EXISTS /usr/libexec/at-spi-bus-launcher)
      set(listened ${runner} ${PROJECT_SOURCE_DIR}/tests/support/a11y_session.sh $<TARGET_FILE:${exe}> ${suite_stem})
      if(ARG_LISTENED_CASES)
        foreach(case IN LISTS ARG_LISTENED_CASES)
          string(REGEX REPLACE "^.*:" "" suffix "${case}")
          string(REGEX REPLACE "[^A-Za-z0-9_]" "_" suffix "${suffix}")
          add_test(NAME ${name}_listened_${suffix} COMMAND ${listened} ${case})
          list(APPEND tests ${name}_listened_${suffix})
        endforeach()
      else()
        add_test(NAME ${name}_listened COMMAND ${listened})
        list(APPEND tests ${name}_listened)
      endif()
    endif()
  endif()
  # A sanitizer build runs several times slower, more so beside other builds: the large catalogue
  # and the soaks need more than five minutes there.
  if(ESIR_SANITIZE)
    set(timeout 900)
  else()
    set(timeout 300)
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};QT_LOGGING_RULES=*.debug=false;${ESIR_SANITIZER_TEST_ENVIRONMENT}"
    TIMEOUT ${timeout})
endfunction()
