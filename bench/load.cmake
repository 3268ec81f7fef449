# Loading a page's content against inflating its XML and parsing it with
# pugixml alone.
varnel_add_bench(varnel_bench_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_bench.cpp
  LIBS varnel_headers varnel_ofd varnel_font varnel_imaging varnel_base pugixml::pugixml
       PkgConfig::LIBZIP)
