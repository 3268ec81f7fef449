# The box blur against the plain tap-by-tap rule it must match, in one run.
varnel_add_bench(varnel_bench_blur
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/blur_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/effects/blur_reference.cpp
  LIBS varnel_effects varnel_imaging varnel_base)
