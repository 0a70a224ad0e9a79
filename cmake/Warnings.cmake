# Warning flags for the project's own targets.
function(veltrand_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC's form of warning on a local that shadows another local; clang has no such option.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  target_compile_options(${target} PRIVATE -Wnon-virtual-dtor)
  if(VELTRAND_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
