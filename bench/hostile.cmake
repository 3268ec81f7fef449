# Hostile documents: what the limits cost on a real page, and how fast a
# package past them is refused.
varnel_add_bench(varnel_bench_hostile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostile_bench.cpp
  LIBS varnel_headers varnel_ofd varnel_font varnel_imaging varnel_base pugixml::pugixml)
target_include_directories(varnel_bench_hostile PRIVATE ${PROJECT_SOURCE_DIR}/platform)
