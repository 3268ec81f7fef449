# Embedded fonts (hostile bytes from OFD packages): metrics and drawing.
# Seeds in corpus/fontmem/: the test fonts, and what make_fontmem_seeds.py
# writes.
varnel_add_fuzzer(varnel_fuzz_fontmem
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fontmem_fuzzer.cpp
  LIBS varnel_headers varnel_font varnel_device varnel_base)
target_include_directories(varnel_fuzz_fontmem PRIVATE ${PROJECT_SOURCE_DIR}/platform)
