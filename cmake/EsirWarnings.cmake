# Warning flags shared by every target of the project.
function(esir_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ESIR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
