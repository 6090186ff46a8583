# Applies the project's warning set to one of its own targets.
function(brontel_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${BRONTEL_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${BRONTEL_WERROR}>:-Werror>)
  endif()
endfunction()
