# Rendering OFD pages through the progressive renderer.
varnel_add_bench(varnel_bench_ofd
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ofd_bench.cpp
  LIBS varnel_headers varnel_ofd varnel_render varnel_device varnel_imaging varnel_font
       varnel_base)
