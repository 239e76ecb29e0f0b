# esir_add_test(name SOURCES a.cpp ... [LIBS lib ...] [GUI])
# Builds one QtTest executable and registers it with CTest under the offscreen platform.
# GUI tests also link the ui library. Tests share a precompiled header per kind, so a cold build
# stays short on small machines.
function(esir_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  # Sources are relative to the file that names them (suites are listed in included files).
  set(sources "")
  foreach(src IN LISTS ARG_SOURCES)
    if(IS_ABSOLUTE "${src}")
      list(APPEND sources "${src}")
    else()
      list(APPEND sources "${CMAKE_CURRENT_LIST_DIR}/${src}")
    endif()
  endforeach()
  add_executable(${name} ${sources})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE esir_test_support_ui ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM esir_test_pch_ui)
  else()
    target_link_libraries(${name} PRIVATE esir_test_support ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM esir_test_pch_core)
  endif()
  # The generated file that compiles the moc output of the suite's headers holds little or
  # nothing (a suite's own moc is included by its source); loading the large precompiled header
  # for it cost more than the rest of its build.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  esir_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false;${ESIR_SANITIZER_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()
