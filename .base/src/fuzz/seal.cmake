varnel_add_fuzzer(varnel_fuzz_seal SOURCES ${CMAKE_CURRENT_LIST_DIR}/seal_fuzzer.cpp LIBS varnel)
