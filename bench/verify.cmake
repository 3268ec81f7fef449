# Signature verification of a signed invoice.
varnel_add_bench(varnel_bench_verify
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/verify_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/sign/loaded_document.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/fixtures.cpp
  LIBS varnel_sign varnel_ofd varnel_base)
