#----------------------------------------------------------------
# Generated CMake target import file for configuration "RelWithDebInfo".
#----------------------------------------------------------------

# Commands may need to know the format version.
set(CMAKE_IMPORT_FILE_VERSION 1)

# Import target "varnel::varnel" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel )
list(APPEND _cmake_import_check_files_for_varnel::varnel "${_IMPORT_PREFIX}/lib/libvarnel.so.0.1.0" )

# Import target "varnel::varnel_base" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_base APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_base PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_base.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_base.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_base )
list(APPEND _cmake_import_check_files_for_varnel::varnel_base "${_IMPORT_PREFIX}/lib/libvarnel_base.so.0.1.0" )

# Import target "varnel::varnel_imaging" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_imaging APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_imaging PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_imaging.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_imaging.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_imaging )
list(APPEND _cmake_import_check_files_for_varnel::varnel_imaging "${_IMPORT_PREFIX}/lib/libvarnel_imaging.so.0.1.0" )

# Import target "varnel::varnel_font" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_font APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_font PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_font.so"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_font.so"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_font )
list(APPEND _cmake_import_check_files_for_varnel::varnel_font "${_IMPORT_PREFIX}/lib/libvarnel_font.so" )

# Import target "varnel::varnel_device" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_device APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_device PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_device.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_device.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_device )
list(APPEND _cmake_import_check_files_for_varnel::varnel_device "${_IMPORT_PREFIX}/lib/libvarnel_device.so.0.1.0" )

# Import target "varnel::varnel_ofd" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_ofd APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_ofd PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_ofd.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_ofd.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_ofd )
list(APPEND _cmake_import_check_files_for_varnel::varnel_ofd "${_IMPORT_PREFIX}/lib/libvarnel_ofd.so.0.1.0" )

# Import target "varnel::varnel_render" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_render APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_render PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_render.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_render.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_render )
list(APPEND _cmake_import_check_files_for_varnel::varnel_render "${_IMPORT_PREFIX}/lib/libvarnel_render.so.0.1.0" )

# Import target "varnel::varnel_ses" for configuration "RelWithDebInfo"
set_property(TARGET varnel::varnel_ses APPEND PROPERTY IMPORTED_CONFIGURATIONS RELWITHDEBINFO)
set_target_properties(varnel::varnel_ses PROPERTIES
  IMPORTED_LOCATION_RELWITHDEBINFO "${_IMPORT_PREFIX}/lib/libvarnel_ses.so.0.1.0"
  IMPORTED_SONAME_RELWITHDEBINFO "libvarnel_ses.so.0"
  )

list(APPEND _cmake_import_check_targets varnel::varnel_ses )
list(APPEND _cmake_import_check_files_for_varnel::varnel_ses "${_IMPORT_PREFIX}/lib/libvarnel_ses.so.0.1.0" )

# Commands beyond this point should not need to know the version.
set(CMAKE_IMPORT_FILE_VERSION)
