# The raster device: text, pictures, paths and taking the bitmap.
varnel_add_bench(varnel_bench_device
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_bench.cpp
  LIBS varnel_headers varnel_device varnel_font varnel_imaging varnel_base)
