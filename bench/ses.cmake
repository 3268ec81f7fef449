# Seal structures: parsing, the reference plug-in's picture request and its
# digests, stepwise through the library's CalcDigest beside one-shot.
varnel_add_bench(varnel_bench_ses
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ses_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/fixtures.cpp
  LIBS varnel_oes varnel_ses varnel)
