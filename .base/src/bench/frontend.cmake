# The finished seal picture, end to end.
varnel_add_bench(varnel_bench_frontend
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/frontend_bench.cpp
  LIBS varnel)
