# Signature verification of whole packages and of one replaced part of a
# signed fixture.
if(TARGET varnel_sign)
  varnel_add_fuzzer(varnel_fuzz_verify
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/verify_fuzzer.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/sign/loaded_document.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/sign/zip_entries.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/fixtures.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/zip_writer.cpp
    LIBS varnel_sign varnel_ofd varnel_base PkgConfig::LIBZIP)
  target_include_directories(varnel_fuzz_verify PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(varnel_fuzz_verify PRIVATE
    VARNEL_DEFAULT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
