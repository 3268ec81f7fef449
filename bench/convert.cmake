# A sealed invoice to PDF beside the same page to PNG; PDF size beside OFD size.
varnel_add_bench(varnel_bench_convert
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/convert_bench.cpp
  LIBS varnel_host)
