# One ctest entry running the program; each entry keeps its per-user store (the registry stand-in)
# and its single-instance locks (the runtime folder) to itself, since entries run at once and the
# game, the editor or the settings program may be open on the same machine.
function(quill_add_test_run test program environment)
  set(_runtime ${CMAKE_CURRENT_BINARY_DIR}/${test}-runtime)
  file(MAKE_DIRECTORY ${_runtime})
  file(CHMOD ${_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${test} COMMAND ${program})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${environment};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-config;XDG_RUNTIME_DIR=${_runtime}"
    TIMEOUT ${QUILL_TEST_TIMEOUT})
endfunction()

# GoogleTest's header is the heaviest part of nearly every test source: parse it once a program.
# clang stamps its precompiled headers with the time, which would keep the compiler cache from
# reusing the objects built on them.
function(quill_test_precompiled_headers target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# One GoogleTest program per test folder: every *.cpp in the folder is part of it. With
# QUILL_TEST_SHARDS above 1 the program runs as that many ctest entries, each a part of its tests.
function(quill_test_dir name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  quill_test_precompiled_headers(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILL_GAME_DIR="${GAME_DIR}" QUILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(_environment "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen")
  if(QUILL_TEST_SHARDS GREATER 1)
    math(EXPR _last "${QUILL_TEST_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      quill_add_test_run(${name}_${_shard} ${name}
        "${_environment};GTEST_TOTAL_SHARDS=${QUILL_TEST_SHARDS};GTEST_SHARD_INDEX=${_shard}")
    endforeach()
  else()
    quill_add_test_run(${name} ${name} "${_environment}")
  endif()
endfunction()
