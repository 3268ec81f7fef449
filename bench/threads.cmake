# One signed document's pages on several threads, beside a pure-compute control.
varnel_add_bench(varnel_bench_threads
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/threads_bench.cpp
    ${PROJECT_SOURCE_DIR}/tools/ofd_file.cpp ${PROJECT_SOURCE_DIR}/tools/file_io.cpp
  LIBS varnel varnel_oes Threads::Threads)
target_include_directories(varnel_bench_threads PRIVATE ${PROJECT_SOURCE_DIR}/tools)
