# Warning flags for the project's own targets.
function(veltrand_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  if(VELTRAND_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
