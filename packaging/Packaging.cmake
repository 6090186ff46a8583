# Desktop integration and the .deb package.
if(BRONTEL_BUILD_UI)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/brontel.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/ui/artwork/brontel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME brontel.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME brontel)
set(CPACK_PACKAGE_VENDOR "Brontel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${BRONTEL_WEB_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "${BRONTEL_AUTHOR_EMAIL}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
