# Build helpers shared by every folder.
#
# trapline_library(NAME DEPS dep...): a static library from every .cpp in the
# calling folder (not below it). It joins trapline_all, which the game, the
# tests and the benchmarks link. Our own libraries are linked whole, because
# component types register themselves from static initialisers that nothing
# else references (the loader creates them by name).
function(trapline_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(ours GLOBAL PROPERTY TRAPLINE_LIBRARIES)
  get_property(headers_only GLOBAL PROPERTY TRAPLINE_HEADER_LIBRARIES)
  set(deps "")
  foreach(dep ${L_DEPS})
    if(dep IN_LIST ours AND NOT dep IN_LIST headers_only)
      list(APPEND deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  if(NOT srcs)
    # A folder that so far holds only headers.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${deps})
    target_link_libraries(trapline_all INTERFACE ${name})
    set_property(GLOBAL APPEND PROPERTY TRAPLINE_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY TRAPLINE_HEADER_LIBRARIES ${name})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  trapline_use_pch(${name})
  target_link_libraries(${name} PUBLIC ${deps})
  target_link_libraries(trapline_all INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  set_property(GLOBAL APPEND PROPERTY TRAPLINE_LIBRARIES ${name})
endfunction()
# One precompiled header shared by every target (same flags everywhere).
function(trapline_use_pch target)
  if(TARGET trapline_pch)
    target_precompile_headers(${target} REUSE_FROM trapline_pch)
  endif()
endfunction()

# trapline_test_folder(DIR): one test executable for every .cpp in DIR, named
# after the folder (tests/engine/core -> test_engine_core). CTest runs the
# executables in parallel.
function(trapline_test_folder dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${srcs})
  trapline_use_pch(${name})
  # A folder's tests link the library they mirror (and what it depends on), so a
  # half-built neighbour cannot stop them; other folders link everything.
  string(REPLACE "/" "_" mirrored "${rel}")
  get_property(ours GLOBAL PROPERTY TRAPLINE_LIBRARIES)
  get_property(headers_only GLOBAL PROPERTY TRAPLINE_HEADER_LIBRARIES)
  if(rel MATCHES "^game/")
    # Game tests load the whole game scene, which names every game component.
    target_link_libraries(${name} PRIVATE trapline_all)
  elseif(mirrored IN_LIST ours AND NOT mirrored IN_LIST headers_only)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${mirrored}>")
  elseif(mirrored STREQUAL "app" AND TARGET app_runner)
    target_link_libraries(${name} PRIVATE app_runner)
  elseif(TARGET ${mirrored})
    # A tool's own library (tools/solver -> tools_solver).
    target_link_libraries(${name} PRIVATE ${mirrored})
  else()
    target_link_libraries(${name} PRIVATE trapline_all)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TRAPLINE_CONTENT=${CMAKE_SOURCE_DIR}/content"
    TIMEOUT 900)
endfunction()
