# Stamp text: both layouts on a raster device, and the text rectangles.
varnel_add_bench(varnel_stamp_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stamp_bench.cpp
  LIBS varnel_stamp varnel_base varnel_font varnel_device varnel_ofd)
