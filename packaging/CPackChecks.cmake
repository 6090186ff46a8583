# Read by cpack: a .deb without its dependencies would install and then fail to start.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool IN ITEMS dpkg-shlibdeps file)
    find_program(brontel_found_${tool} ${tool})
    if(NOT brontel_found_${tool})
      message(FATAL_ERROR "${tool} is missing, so the package would lack its dependencies; "
                          "install it with: sudo apt-get install dpkg-dev file")
    endif()
  endforeach()
endif()
