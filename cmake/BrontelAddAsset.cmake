# brontel_add_asset(<target> <file> [NAME <name>] [SECTION <section>] [ALIGN <n>]
#                   [INCLUDE_PREFIX <prefix>] [HEADER])
#
# Converts <file> into C source in the build tree whenever the file or brontel-cli changes, and
# adds it to <target>. NAME defaults to the file's stem made into a C identifier (snd-1.wav gives
# snd_1). With HEADER, <stem>.h is written too and its folder added to the target's include path.
function(brontel_add_asset target file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "HEADER" "NAME;SECTION;ALIGN;INCLUDE_PREFIX" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brontel_add_asset: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE asset)
  cmake_path(GET asset STEM LAST_ONLY stem)
  if(NOT DEFINED arg_NAME)
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" arg_NAME "${stem}")
    if(arg_NAME MATCHES "^[0-9]")
      string(PREPEND arg_NAME "_")
    endif()
  endif()

  set(folder ${CMAKE_CURRENT_BINARY_DIR}/brontel/${target})
  set(outputs ${folder}/${stem}.c)
  set(options --name ${arg_NAME})
  if(DEFINED arg_SECTION)
    list(APPEND options --section ${arg_SECTION})
  endif()
  if(DEFINED arg_ALIGN)
    list(APPEND options --align ${arg_ALIGN})
  endif()
  # cmake_parse_arguments drops an empty value, and INCLUDE_PREFIX "" is a real choice.
  set(i 2)
  while(i LESS ARGC)
    if(ARGV${i} STREQUAL "INCLUDE_PREFIX")
      math(EXPR i "${i} + 1")
      list(APPEND options "--include-prefix=${ARGV${i}}")
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  if(arg_HEADER)
    list(APPEND options --header)
    list(APPEND outputs ${folder}/${stem}.h)
  endif()

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND Brontel::brontel-cli to-c ${asset} ${options} -o ${folder}/${stem}.c
    DEPENDS ${asset} Brontel::brontel-cli $<TARGET_FILE:Brontel::brontel-cli>
    COMMENT "Converting ${file} into C"
    VERBATIM)
  target_sources(${target} PRIVATE ${folder}/${stem}.c)
  if(arg_HEADER)
    target_include_directories(${target} PRIVATE ${folder})
  endif()
endfunction()
