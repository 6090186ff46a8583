# brontel_add_asset(<target> <file> [NAME <name>] [SECTION <section>] [ALIGN <n>]
#                   [INCLUDE_PREFIX <prefix>] [TABLE_FORM <list|string|incbin|embed|fastest>]
#                   [HEADER] [CHECK])
#
# Converts <file> into C source in the build tree whenever the file or brontel-cli changes, and
# adds it to <target>, which may be made in another folder: the C files of a folder's assets
# join their targets at the end of that folder's CMakeLists.txt, all at once. NAME defaults to
# the file's stem made into a C identifier (snd-1.wav gives snd_1), as brontel-cli's name command
# says. The C file is <NAME>.c; with HEADER, <NAME>.h is written too and its folder added to the
# target's include path. A missing asset or an unusable name stops the configure.
# TABLE_FORM picks how the table is defined (default list, the fixed format); fastest picks
# incbin, embed, string or list, the first that the target's compiler takes without a warning.
# Without C enabled (project(app CXX)) the C file is compiled as C++.
# CHECK runs brontel-cli check after every link of <target>: the build fails unless the linked
# file holds the asset's bytes, unchanged, where its table lies.
function(brontel_add_asset target file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "HEADER;CHECK"
                        "NAME;SECTION;ALIGN;INCLUDE_PREFIX;TABLE_FORM" "")
  if(arg_UNPARSED_ARGUMENTS OR file MATCHES ";")
    if(arg_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "brontel_add_asset: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    message(FATAL_ERROR "brontel_add_asset: '${file}' holds a ';', which CMake reads as a list "
                        "separator: rename the file")
  endif()
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE asset)
  if(NOT EXISTS "${asset}" OR IS_DIRECTORY "${asset}")
    message(FATAL_ERROR "brontel_add_asset: asset '${file}' not found (looked for ${asset})")
  endif()
  # The name by the CLI's rule, found here: the CLI checks it, and says it the same way.
  if(DEFINED arg_NAME)
    set(name ${arg_NAME})
  else()
    cmake_path(GET asset STEM LAST_ONLY name)
    string(MAKE_C_IDENTIFIER "${name}" name)
  endif()
  # What is the same for every asset that this folder adds to the target, found at its first.
  # Every command here runs for each of thousands of assets: what can wait for the folder's end
  # (the target's sources, their properties, the name check) is done there, once.
  get_property(mode DIRECTORY PROPERTY _BRONTEL_MODE_${target})
  if(NOT mode)
    _brontel_begin_target(${target} mode)
  endif()

  # One folder for the target's assets, the files named after their arrays: equal file names in
  # two folders do not meet, and an array name is the target's once, as the linker needs.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/brontel/${target})
  set(outputs ${folder}/${name}.c)
  set(options --name ${name})
  _brontel_text_options(options ${ARGN})
  # Without C the generated file is compiled as C++, where the table needs the extern
  # declaration that a header brings to link at all.
  if(arg_HEADER OR mode MATCHES "cxx")
    list(APPEND options --header)
    list(APPEND outputs ${folder}/${name}.h)
  endif()
  set(form list)
  if(DEFINED arg_TABLE_FORM)
    _brontel_table_form(brontel_add_asset ${target} "${arg_TABLE_FORM}" form)
  endif()

  if(mode MATCHES "^imported")
    # The CLI checks the names of the folder's assets in one call at its end, so that a bad name
    # stops the configure without a process for every asset. A given NAME is asked alone, the
    # names made from the files together, with HEADER (TRUE) and without (FALSE).
    if(DEFINED arg_NAME)
      set_property(DIRECTORY APPEND PROPERTY _BRONTEL_NAME_GIVEN "${target}" "${file}" "${asset}"
                                                                "${name}" "${arg_HEADER}")
    else()
      set_property(DIRECTORY APPEND PROPERTY _BRONTEL_NAME_ASSETS_${arg_HEADER} "${asset}")
      set_property(DIRECTORY APPEND PROPERTY _BRONTEL_NAME_NAMES_${arg_HEADER} "${name}")
      set_property(DIRECTORY APPEND PROPERTY _BRONTEL_NAME_CALLS_${arg_HEADER} "${target}"
                                                                              "${file}")
    endif()
    set(check_name "")
    # An imported CLI is its file to depend on.
    set(cli_file $<TARGET_FILE:Brontel::brontel-cli>)
  else()
    # Built in this tree, the CLI does not exist yet: it checks the name at build time, and is a
    # target to depend on.
    set(query --cmake)
    if(DEFINED arg_NAME)
      list(APPEND query --name ${name})
    endif()
    if(arg_HEADER)
      list(APPEND query --header)
    endif()
    set(check_name COMMAND Brontel::brontel-cli name ${query} -- ${asset})
    set(cli_file Brontel::brontel-cli)
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    ${check_name}
    COMMAND Brontel::brontel-cli to-c ${asset} ${options} --table-form ${form}
            -o ${folder}/${name}.c
    DEPENDS ${asset} ${cli_file}
    COMMENT "Converting ${file} into C (${form})"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY _BRONTEL_OUTPUTS_${target} ${outputs})
  if(form MATCHES "^(incbin|embed)$")
    set_property(DIRECTORY APPEND PROPERTY _BRONTEL_READ_SOURCES_${target} ${folder}/${name}.c)
    set_property(DIRECTORY APPEND PROPERTY _BRONTEL_READ_ASSETS_${target} ${asset})
  endif()
  if(arg_HEADER)
    set_property(DIRECTORY PROPERTY _BRONTEL_HEADERS_${target} ON)
  endif()
  if(arg_CHECK)
    # After every link of the target, whose folder may be another one (where POST_BUILD cannot
    # reach): a stamp that depends on the linked file, built by default.
    set(stamp ${folder}/${name}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND Brontel::brontel-cli check $<TARGET_FILE:${target}> ${asset} --name ${name}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${target} ${asset} Brontel::brontel-cli
      COMMENT "Checking that ${target} holds ${file} intact"
      VERBATIM)
    add_custom_target(brontel_${target}_${name}_check ALL DEPENDS ${stamp})
  endif()
endfunction()

# Sets <out> to what every asset that this folder adds to `target` shares: whether the CLI is
# imported (and checks names at configure) or built in this tree, and whether the C files are
# compiled as C (cxx where C is not enabled). The first asset of the folder also queues the
# folder's end, where its assets are added to their targets.
function(_brontel_begin_target target out)
  get_target_property(imported Brontel::brontel-cli IMPORTED)
  set(mode tree)
  if(imported)
    set(mode imported)
  endif()
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST languages)
    string(APPEND mode "-cxx")
  endif()
  get_property(targets DIRECTORY PROPERTY _BRONTEL_TARGETS)
  if(NOT targets)
    cmake_language(DEFER CALL _brontel_end_folder)
  endif()
  set_property(DIRECTORY APPEND PROPERTY _BRONTEL_TARGETS ${target})
  set_property(DIRECTORY PROPERTY _BRONTEL_MODE_${target} ${mode})
  set(${out} ${mode} PARENT_SCOPE)
endfunction()

# At the end of a folder's CMakeLists.txt: checks the names of its assets, makes their folders,
# and adds them to their targets, each kind of step once for all of them. The folders are made
# here in one call, so that no conversion needs a step to make its own.
function(_brontel_end_folder)
  _brontel_check_names()
  get_property(targets DIRECTORY PROPERTY _BRONTEL_TARGETS)
  set(folders "")
  foreach(target IN LISTS targets)
    list(APPEND folders ${CMAKE_CURRENT_BINARY_DIR}/brontel/${target})
  endforeach()
  file(MAKE_DIRECTORY ${folders})
  foreach(target IN LISTS targets)
    _brontel_add_outputs(${target})
  endforeach()
endfunction()

# Adds the C files that this folder made for `target` to it, with what they need where the
# target lives. The rules live in this folder, the target may live in another: there one target
# of this folder makes them all, instead of a target for every asset, which thousands of assets
# would make slow to generate.
function(_brontel_add_outputs target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/brontel/${target})
  get_property(outputs DIRECTORY PROPERTY _BRONTEL_OUTPUTS_${target})
  set(sources ${outputs})
  list(FILTER sources INCLUDE REGEX "\\.c$")
  target_sources(${target} PRIVATE ${sources})
  get_target_property(target_folder ${target} SOURCE_DIR)
  # Outputs are generated files in their own folder already; a target elsewhere must be told.
  if(NOT target_folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    set_source_files_properties(${outputs} DIRECTORY ${target_folder} PROPERTIES GENERATED TRUE)
  endif()
  get_property(mode DIRECTORY PROPERTY _BRONTEL_MODE_${target})
  if(mode MATCHES "cxx")
    set_source_files_properties(${sources} DIRECTORY ${target_folder} PROPERTIES LANGUAGE CXX)
  endif()
  get_property(read_sources DIRECTORY PROPERTY _BRONTEL_READ_SOURCES_${target})
  get_property(read_assets DIRECTORY PROPERTY _BRONTEL_READ_ASSETS_${target})
  foreach(source asset IN ZIP_LISTS read_sources read_assets)
    # The compiler reads the asset itself (incbin, embed), and no depfile names it.
    set_property(SOURCE ${source} DIRECTORY ${target_folder} APPEND PROPERTY OBJECT_DEPENDS ${asset})
  endforeach()
  get_property(headers DIRECTORY PROPERTY _BRONTEL_HEADERS_${target})
  if(headers)
    # Once for the folder: thousands of assets add no more to every compile line.
    target_include_directories(${target} PRIVATE ${folder})
  endif()
  # A target of this folder runs them itself; one elsewhere needs a target here that does, with a
  # number of its own for each folder that adds assets to it.
  if(target_folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    return()
  endif()
  get_property(count GLOBAL PROPERTY _BRONTEL_ASSET_TARGETS_${target})
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY _BRONTEL_ASSET_TARGETS_${target} ${count})
  add_custom_target(brontel_${target}_assets_${count} DEPENDS ${outputs})
  add_dependencies(${target} brontel_${target}_assets_${count})
endfunction()

# Asks the CLI once for the queued assets named after their files, with HEADER and without, and
# once for each given NAME, and stops the configure at the first name it refuses, in its words,
# or where it names an asset otherwise than the CMake rule did.
function(_brontel_check_names)
  # A CLI built in this tree checks each name at build time.
  get_target_property(imported Brontel::brontel-cli IMPORTED)
  if(NOT imported)
    return()
  endif()
  get_target_property(cli Brontel::brontel-cli LOCATION)
  foreach(header IN ITEMS FALSE TRUE)
    foreach(part IN ITEMS ASSETS NAMES CALLS)
      get_property(${part} DIRECTORY PROPERTY _BRONTEL_NAME_${part}_${header})
    endforeach()
    if(ASSETS)
      set(options --cmake)
      if(header)
        list(APPEND options --header)
      endif()
      _brontel_ask_names("${cli}" "${options}" "${ASSETS}" "${NAMES}" "${CALLS}")
    endif()
  endforeach()
  get_property(given DIRECTORY PROPERTY _BRONTEL_NAME_GIVEN)
  list(LENGTH given count)
  while(count GREATER 0)
    list(POP_FRONT given target file asset name header)
    set(options --cmake --name ${name})
    if(header)
      list(APPEND options --header)
    endif()
    _brontel_ask_names("${cli}" "${options}" "${asset}" "${name}" "${target};${file}")
    math(EXPR count "${count} - 5")
  endwhile()
endfunction()

# Asks `cli` the names of `assets` with the name command's `options`, and stops the configure
# where it refuses one or names one otherwise than `names`. `calls`: the target and the file as
# the user wrote it, of each asset.
function(_brontel_ask_names cli options assets names calls)
  # The absolute paths after "--": no asset name can be read as an option.
  execute_process(COMMAND ${cli} name ${options} -- ${assets}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE why)
  if(failed)
    _brontel_name_refused("${why}" "${assets}" "${calls}")
  endif()
  string(REGEX REPLACE "\n$" "" said "${said}")
  string(REPLACE "\n" ";" said "${said}")
  if(NOT said STREQUAL names)
    _brontel_names_differ("${said}" "${names}" "${calls}")
  endif()
endfunction()

# Stops the configure with the CLI's refusal `why`, naming the asset it names as the user wrote
# it, or the first where it names none.
function(_brontel_name_refused why assets calls)
  string(REGEX REPLACE "^brontel-cli: ([^\n]*).*" "\\1" why "${why}")
  list(GET calls 0 culprit_target)
  list(GET calls 1 culprit_file)
  set(at 0)
  foreach(asset IN LISTS assets)
    string(FIND "${why}" "${asset}" found)
    if(found GREATER -1)
      math(EXPR next "${at} + 1")
      list(GET calls ${at} culprit_target)
      list(GET calls ${next} culprit_file)
      string(REPLACE "${asset}" "${culprit_file}" why "${why}")
    endif()
    math(EXPR at "${at} + 2")
  endforeach()
  message(FATAL_ERROR "brontel_add_asset(${culprit_target} ${culprit_file}): ${why}")
endfunction()

# Stops the configure at the first asset that the CLI names otherwise than CMake did.
function(_brontel_names_differ said names calls)
  set(at 1)
  foreach(name expected IN ZIP_LISTS said names)
    if(NOT name STREQUAL expected)
      list(GET calls ${at} file)
      message(FATAL_ERROR "brontel_add_asset: '${file}' is named ${expected} here and ${name} by "
                          "brontel-cli; they must agree")
    endif()
    math(EXPR at "${at} + 2")
  endforeach()
endfunction()

# Appends to <out> --no-sync and the options of the C text that both functions take, from the
# caller's parsed arg_SECTION, arg_ALIGN and arg_INCLUDE_PREFIX. cmake_parse_arguments drops an empty value, and
# INCLUDE_PREFIX "" is a real choice: the caller's arguments, given after <out>, tell it. A
# function, not a macro: it runs for every asset, and a macro's text is expanded at each call.
function(_brontel_text_options out)
  # What a build writes it makes again when lost: no conversion waits for the disk.
  set(options ${${out}} --no-sync)
  if(DEFINED arg_SECTION)
    list(APPEND options "--section=${arg_SECTION}")
  endif()
  if(DEFINED arg_ALIGN)
    list(APPEND options "--align=${arg_ALIGN}")
  endif()
  if(DEFINED arg_INCLUDE_PREFIX)
    list(APPEND options "--include-prefix=${arg_INCLUDE_PREFIX}")
  elseif("INCLUDE_PREFIX" IN_LIST ARGN)
    list(APPEND options "--include-prefix=")
  endif()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# Sets <out> to the form TABLE_FORM asks for, <given> (list where empty), with fastest chosen
# for the target; a form that the CLI does not know stops the configure in <caller>'s words.
# A macro, as it runs for every asset.
macro(_brontel_table_form caller target given out)
  set(${out} list)
  if(NOT "${given}" STREQUAL "")
    set(${out} "${given}")
  endif()
  if(${out} STREQUAL "fastest")
    _brontel_fastest_table_form(${target} ${out})
  elseif(NOT ${out} MATCHES "^(list|string|incbin|embed)$")
    message(FATAL_ERROR "${caller}: TABLE_FORM must be list, string, incbin, embed or fastest, "
                        "not '${${out}}'")
  endif()
endmacro()

# Sets <out> to the form that compiles fastest with the target's compiler, in the order measured:
# incbin for GCC, Clang and Arm Compiler 6 on ELF, COFF (Windows) or Mach-O, else embed where a test compile with the
# target's standard and flags takes #embed without a warning, else string, else (MSVC, whose
# strings end at 64 KiB, and an asset may grow past that after the choice) list. Without C
# enabled it asks the C++ compiler.
function(_brontel_fastest_table_form target out)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(lang C)
  if(NOT "C" IN_LIST languages)
    set(lang CXX)
  endif()
  get_target_property(standard ${target} ${lang}_STANDARD)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(flags "")
  if(options AND NOT options MATCHES "\\$<")
    list(JOIN options " " flags)
  endif()
  string(MD5 key "${CMAKE_${lang}_COMPILER};${CMAKE_${lang}_FLAGS};${standard};${flags}")
  if(NOT DEFINED BRONTEL_TABLE_FORM_${key})
    include(CheckSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS "${flags}")
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    if(standard)
      set(CMAKE_${lang}_STANDARD ${standard})
    endif()
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/brontel-embed-probe.bin)
    file(WRITE ${probe} "B")
    check_source_compiles(${lang} "
#if !defined(__ELF__) && !defined(_WIN32) && !(defined(__clang__) && defined(__APPLE__))
#error no incbin
#endif
int brontel_probe(void) { return 0; }
" brontel_elf_${key})
    check_source_compiles(${lang} "
static const unsigned char probe[] = {
#embed \"${probe}\"
};
int brontel_probe(void) { return probe[0]; }
" brontel_embed_${key} FAIL_REGEX "[Ww]arning")
    if(brontel_elf_${key} AND CMAKE_${lang}_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang|ARMClang)$")
      set(form incbin)
    elseif(brontel_embed_${key})
      set(form embed)
    elseif(CMAKE_${lang}_COMPILER_ID STREQUAL "MSVC")
      set(form list)
    else()
      set(form string)
    endif()
    set(BRONTEL_TABLE_FORM_${key} ${form} CACHE INTERNAL "fastest table form for these flags")
    message(STATUS "Brontel: fastest table form for ${target}: ${form}")
  endif()
  set(${out} ${BRONTEL_TABLE_FORM_${key}} PARENT_SCOPE)
endfunction()

# brontel_add_asset_bundle(<target> <dir> [NAME <name>] [TABLE_FORM <list|string|incbin|embed|fastest>]
#                          [SECTION <section>] [ALIGN <n>] [INCLUDE_PREFIX <prefix>]
#                          [PARTS <n>] [BINARY_SYMBOLS] [CHECK])
#
# Bundles every file under <dir> (subfolders too; names that begin with "." left out) into
# <NAME>.c and <NAME>.h in the build tree and adds them to <target>, with the header's folder on
# its include path. NAME defaults to the folder's name made into a C identifier. The header
# declares every asset and the index <NAME>_Index of <NAME>_COUNT entries, with <NAME>_find().
# PARTS writes the assets into <n> C files, <NAME>.c and <NAME>.2.c to <NAME>.<n>.c, which the
# build compiles side by side: by default 8 for the list and string forms, whose text takes the
# compiler long, and 1 for incbin and embed.
# The bundle reruns through its depfile whenever a file is added, changed or removed, with no
# new configure. CHECK runs brontel-cli check --bundle after every link of <target>.
function(brontel_add_asset_bundle target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BINARY_SYMBOLS;CHECK"
                        "NAME;SECTION;ALIGN;INCLUDE_PREFIX;TABLE_FORM;PARTS" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brontel_add_asset_bundle: unexpected arguments: "
                        "${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(dir MATCHES ";")
    message(FATAL_ERROR "brontel_add_asset_bundle: '${dir}' holds a ';', which CMake reads as a "
                        "list separator: rename the folder")
  endif()
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
             OUTPUT_VARIABLE folder)
  string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "brontel_add_asset_bundle: folder '${dir}' not found (looked for "
                        "${folder})")
  endif()
  # The same rule as check --bundle's, in CMake: no process runs at configure.
  if(DEFINED arg_NAME)
    set(name ${arg_NAME})
  else()
    cmake_path(GET folder FILENAME name)
    string(MAKE_C_IDENTIFIER "${name}" name)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/brontel/${target}/bundle_${name})
  file(MAKE_DIRECTORY ${out})
  set(options --name ${name})
  if(arg_BINARY_SYMBOLS)
    list(APPEND options --binary-symbols)
  endif()
  _brontel_text_options(options ${ARGN})
  _brontel_table_form(brontel_add_asset_bundle ${target} "${arg_TABLE_FORM}" form)
  list(APPEND options --table-form ${form})
  if(DEFINED arg_PARTS)
    if(NOT arg_PARTS MATCHES "^[1-9][0-9]?$" OR arg_PARTS GREATER 64)
      message(FATAL_ERROR "brontel_add_asset_bundle: PARTS needs a whole number from 1 to 64, "
                          "not '${arg_PARTS}'")
    endif()
    set(parts ${arg_PARTS})
  elseif(form STREQUAL "list" OR form STREQUAL "string")
    set(parts 8)
  else()
    set(parts 1)
  endif()
  set(c_files ${out}/${name}.c)
  if(parts GREATER 1)
    list(APPEND options --parts ${parts})
    foreach(part RANGE 2 ${parts})
      list(APPEND c_files ${out}/${name}.${part}.c)
    endforeach()
  endif()
  set(outputs ${c_files} ${out}/${name}.h)

  # The depfile names every asset and folder, so an added, changed or removed asset reruns it;
  # a changed asset also changes the C text (its bytes, or the digest of incbin and embed).
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND Brontel::brontel-cli bundle ${folder} ${options} -o ${out}/${name}.c
            --depfile ${out}/${name}.d
    DEPFILE ${out}/${name}.d
    DEPENDS Brontel::brontel-cli $<TARGET_FILE:Brontel::brontel-cli>
    COMMENT "Bundling ${dir} into C (${form})"
    VERBATIM)
  add_custom_target(brontel_${target}_bundle_${name} DEPENDS ${outputs})
  add_dependencies(${target} brontel_${target}_bundle_${name})
  target_sources(${target} PRIVATE ${c_files})
  get_target_property(target_folder ${target} SOURCE_DIR)
  set_source_files_properties(${outputs} DIRECTORY ${target_folder} PROPERTIES GENERATED TRUE)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST languages)
    set_source_files_properties(${c_files} DIRECTORY ${target_folder} PROPERTIES LANGUAGE CXX)
  endif()
  target_include_directories(${target} PRIVATE ${out})
  if(arg_CHECK)
    set(stamp ${out}/${name}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND Brontel::brontel-cli check $<TARGET_FILE:${target}> --bundle ${folder} --name ${name}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${target} ${c_files} Brontel::brontel-cli
      COMMENT "Checking that ${target} holds every asset of ${dir} intact"
      VERBATIM)
    add_custom_target(brontel_${target}_bundle_${name}_check ALL DEPENDS ${stamp})
  endif()
endfunction()
