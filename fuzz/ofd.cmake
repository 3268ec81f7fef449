# OFD packages through loading, page parsing and rendering.
if(TARGET varnel_ofd AND TARGET varnel_render)
  varnel_add_fuzzer(varnel_fuzz_ofd
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ofd_fuzzer.cpp
    LIBS varnel_headers varnel_ofd varnel_render varnel_device varnel_imaging varnel_font
         varnel_base)
endif()
