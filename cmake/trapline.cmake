# trapline_test(NAME SOURCES a.cpp b.cpp LIBS lib...)
# One executable per test group; CTest runs them in parallel.
function(trapline_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TRAPLINE_CONTENT=${CMAKE_SOURCE_DIR}/content"
    TIMEOUT 600)
endfunction()

# trapline_benchmark(NAME SOURCES ... LIBS ...): built with the normal build, run by ./bench.
function(trapline_benchmark name)
  if(NOT TRAPLINE_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY TRAPLINE_BENCHMARK_TARGETS ${name})
endfunction()
