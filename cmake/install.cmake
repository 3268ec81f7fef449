# Install rules and the package config, so that a host can find_package(varnel).
include(CMakePackageConfigHelpers)

set(VARNEL_INSTALL_TARGETS varnel varnel_headers varnel_base varnel_imaging varnel_font
                           varnel_device varnel_ofd varnel_render varnel_ses varnel_sign)
install(TARGETS ${VARNEL_INSTALL_TARGETS} EXPORT varnelTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/varnel/varnel.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnel)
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
