# Attachments, custom tags and invoice fields of whole packages and of one
# replaced part of the signed invoice fixture.
if(TARGET varnel_invoice)
  varnel_add_fuzzer(varnel_fuzz_invoice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/invoice_fuzzer.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/sign/loaded_document.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/sign/zip_entries.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/fixtures.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/zip_writer.cpp
    LIBS varnel_invoice varnel_sign varnel_ofd varnel_base PkgConfig::LIBZIP)
  target_include_directories(varnel_fuzz_invoice PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(varnel_fuzz_invoice PRIVATE
    VARNEL_DEFAULT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
