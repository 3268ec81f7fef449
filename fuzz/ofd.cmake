# OFD packages through loading, page parsing and rendering: whole packages,
# and single parts of a fixed signed package.
if(TARGET varnel_ofd AND TARGET varnel_render)
  set(ofd_fuzz_libs varnel_headers varnel_ofd varnel_render varnel_device varnel_imaging
      varnel_font varnel_base)
  varnel_add_fuzzer(varnel_fuzz_ofd
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ofd_fuzzer.cpp
    LIBS ${ofd_fuzz_libs})
  varnel_add_fuzzer(varnel_fuzz_ofd_parts
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ofd_parts_fuzzer.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/zip_writer.cpp
    LIBS ${ofd_fuzz_libs} PkgConfig::LIBZIP)
  target_include_directories(varnel_fuzz_ofd_parts PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  foreach(target varnel_fuzz_ofd varnel_fuzz_ofd_parts)
    target_compile_definitions(${target}
      PRIVATE VARNEL_FONT_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/fonts")
  endforeach()
endif()
