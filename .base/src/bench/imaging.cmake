# Decoding, converting and encoding seal-sized pictures.
varnel_add_bench(varnel_bench_imaging
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/imaging_bench.cpp
  LIBS varnel_imaging varnel_base)
