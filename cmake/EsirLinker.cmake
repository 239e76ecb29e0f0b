# Links with lld, or gold, when the toolchain offers one: the default linker spends most of a test
# executable's link reading debug sections, and there are many test executables.
include(CheckLinkerFlag)
option(ESIR_FAST_LINKER "Link with lld or gold when available" ON)
if(ESIR_FAST_LINKER AND NOT MSVC)
  foreach(linker IN ITEMS lld gold)
    check_linker_flag(CXX "-fuse-ld=${linker}" ESIR_HAS_LINKER_${linker})
    if(ESIR_HAS_LINKER_${linker})
      add_link_options("-fuse-ld=${linker}")
      message(STATUS "Linking with ${linker}")
      break()
    endif()
  endforeach()
endif()
