# The box blur against the plain tap-by-tap rule it must match, in one run;
# against libvips' integer box filter too when libvips is installed.
varnel_add_bench(varnel_bench_blur
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/blur_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/effects/blur_reference.cpp
  LIBS varnel_effects varnel_imaging varnel_base)
pkg_check_modules(VIPS QUIET IMPORTED_TARGET vips)
if(VIPS_FOUND)
  target_link_libraries(varnel_bench_blur PRIVATE PkgConfig::VIPS)
  target_compile_definitions(varnel_bench_blur PRIVATE VARNEL_HAVE_VIPS)
endif()
