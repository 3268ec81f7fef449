# Install rules, the CMake package config (find_package(varnel)) and the
# pkg-config file. Everything a host includes lives under one prefix,
# <include>/varnel/: the public headers, the contract under platform/ and the
# seal model under ses/; headers include their siblings by plain name, so
# -I<prefix>/include is the only include folder a host needs.
include(CMakePackageConfigHelpers)

set(VARNEL_INSTALL_TARGETS varnel varnel_headers varnel_base varnel_imaging varnel_font
                           varnel_device varnel_ofd varnel_render varnel_ses varnel_sign
                           varnel_oes varnel_invoice varnel_host)
# What a host links: one target for everything (the library, the host
# layer, the reference seal plug-in, verification), exported as
# varnel::varnel; the library alone is varnel::library.
add_library(varnel_all INTERFACE)
target_link_libraries(varnel_all INTERFACE varnel varnel_host varnel_sign varnel_oes varnel_ses
                                           varnel_invoice)
set_target_properties(varnel_all PROPERTIES EXPORT_NAME varnel)
set_target_properties(varnel PROPERTIES EXPORT_NAME library)
list(APPEND VARNEL_INSTALL_TARGETS varnel_all)

# What a static link of the platform needs below it (varnel.pc's Libs.private).
set(VARNEL_PRIVATE_LIBS -lfreetype -lfontconfig -lcairo -lzip -lpugixml -lpng -ljpeg -lgif
                        -ltiff -lz -lcrypto -lpthread)

# Every shared library carries a versioned SONAME, and hosts link all of them
# (they call the platform directly: context, devices, packages).
set(VARNEL_PC_LIBS "")
foreach(target IN LISTS VARNEL_INSTALL_TARGETS)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
    string(APPEND VARNEL_PC_LIBS " -l${name}")
  endif()
endforeach()
list(JOIN VARNEL_PRIVATE_LIBS " " VARNEL_PC_LIBS_PRIVATE)

install(TARGETS ${VARNEL_INSTALL_TARGETS} EXPORT varnelTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/varnel/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnel
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY src/platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnel/platform
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY platform/ses/include/ses DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnel)
install(EXPORT varnelTargets NAMESPACE varnel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/varnel)

configure_package_config_file(cmake/varnelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/varnelConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/varnel)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/varnelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/varnelConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/varnelConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/varnel)

# The .pc file finds its prefix from where it lies, so that an install with
# `cmake --install --prefix P` is found wherever P is.
file(RELATIVE_PATH VARNEL_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VARNEL_PC_TO_PREFIX "${VARNEL_PC_TO_PREFIX}")
configure_file(cmake/varnel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/varnel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/varnel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
