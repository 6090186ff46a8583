# Desktop integration, manual pages, documentation and the .deb package.
set(BRONTEL_MAINTAINER "The Brontel developers <${BRONTEL_AUTHOR_EMAIL}>"
    CACHE STRING "Package maintainer as \"Name <mail>\"")
if(NOT BRONTEL_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "BRONTEL_MAINTAINER must read \"Name <mail>\", not \"${BRONTEL_MAINTAINER}\"")
endif()

set(brontel_app_id example.brontel.Brontel)
set(brontel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/brontel)
set(brontel_gen ${CMAKE_BINARY_DIR}/packaging)

if(BRONTEL_BUILD_UI AND UNIX)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${brontel_app_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${brontel_app_id}.metainfo.xml.in
                 ${brontel_gen}/${brontel_app_id}.metainfo.xml @ONLY)
  install(FILES ${brontel_gen}/${brontel_app_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/artwork/brontel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME brontel.png)
  endforeach()
endif()

if(UNIX AND NOT CMAKE_CROSSCOMPILING)
  # brontel-cli's page is made from its --help and --version, so the two cannot drift apart.
  # Without help2man that page is left out; the .deb needs it, and its lintian check says so.
  find_program(HELP2MAN help2man)
  find_program(GZIP gzip REQUIRED)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/brontel.1.in ${brontel_gen}/brontel.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${brontel_gen}/changelog @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${brontel_gen}/copyright @ONLY)
  set(brontel_gz ${brontel_gen}/gz)
  set(brontel_pages ${brontel_gz}/brontel.1.gz ${brontel_gz}/changelog.gz)
  set(brontel_cli_page "")
  if(HELP2MAN)
    list(APPEND brontel_pages ${brontel_gz}/brontel-cli.1.gz)
    set(brontel_cli_page
        COMMAND ${HELP2MAN} --no-info --section 1 --source "Brontel ${PROJECT_VERSION}"
                --name "turn any file into a C byte array for STM32 flash, and back"
                --include ${PROJECT_SOURCE_DIR}/packaging/brontel-cli.h2m
                --output ${brontel_gz}/brontel-cli.1 $<TARGET_FILE:brontel-cli>
        COMMAND ${GZIP} -9nf ${brontel_gz}/brontel-cli.1)
  else()
    message(STATUS "help2man not found: brontel-cli's manual page is left out")
  endif()
  add_custom_command(
    OUTPUT ${brontel_pages}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${brontel_gz}
    ${brontel_cli_page}
    COMMAND ${CMAKE_COMMAND} -E copy ${brontel_gen}/brontel.1 ${brontel_gen}/changelog
            ${brontel_gz}
    COMMAND ${GZIP} -9nf ${brontel_gz}/brontel.1 ${brontel_gz}/changelog
    DEPENDS brontel-cli ${brontel_gen}/brontel.1 ${brontel_gen}/changelog
            ${PROJECT_SOURCE_DIR}/packaging/brontel-cli.h2m
    COMMENT "Writing the manual pages and the changelog"
    VERBATIM)
  add_custom_target(brontel_docs ALL DEPENDS ${brontel_pages})
  if(HELP2MAN)
    install(FILES ${brontel_gz}/brontel-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(BRONTEL_BUILD_UI)
    install(FILES ${brontel_gz}/brontel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  install(FILES ${brontel_gz}/changelog.gz ${brontel_gen}/copyright DESTINATION ${brontel_doc_dir})
  # Debian's lintian override is the .deb's alone: an install into a home folder leaves it out.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/brontel.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME brontel COMPONENT deb
          EXCLUDE_FROM_ALL)
  install(FILES ${BRONTEL_COMPLETION}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brontel-cli)
endif()

set(CPACK_PACKAGE_NAME brontel)
set(CPACK_PACKAGE_VENDOR "The Brontel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Brontel turns any file, such as a BMP or JPG picture or a WAV or MP3 sound,
into a C source file that holds its bytes as a const uint8_t array, with a
comment header, an include line chosen by the kind of file and a descriptor
structure, so that the asset can be compiled into the flash of an STM32
microcontroller. It also goes back: it collects the byte literals of a C text
and saves those bytes as a binary file.
.
The package holds the window, brontel, and the command-line tool brontel-cli
with a CMake package for firmware builds.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${BRONTEL_WEB_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "${BRONTEL_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(WIN32)
  # A README of its own: the repository's shows pictures and Linux commands the ZIP lacks.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.md DESTINATION . RENAME README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME brontel-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  # The whole install, and the parts that only the .deb carries.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Brontel;ALL;/"
                                   "${CMAKE_BINARY_DIR};Brontel;deb;/")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRONTEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window cannot start without a platform plugin, which no library links to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackChecks.cmake)
include(CPack)
