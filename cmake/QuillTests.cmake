# One ctest entry running the program with its arguments; each entry keeps its per-user store (the
# registry stand-in) and its single-instance locks (the runtime folder) to itself, since entries run
# at once and the game, the editor or the settings program may be open on the same machine.
function(_quill_add_test_entry test program environment run_serial)
  set(_runtime ${CMAKE_CURRENT_BINARY_DIR}/${test}-runtime)
  file(MAKE_DIRECTORY ${_runtime})
  file(CHMOD ${_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${test} COMMAND ${program} ${ARGN})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "${environment};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${test}-config;XDG_RUNTIME_DIR=${_runtime}"
    TIMEOUT ${QUILL_TEST_TIMEOUT}
    RUN_SERIAL ${run_serial})
endfunction()

# Every test program goes to ctest through here, headless. With QUILL_TEST_SHARDS above 1 a GoogleTest
# program runs as that many entries, each a part of its tests (GoogleTest's sharding).
#   RUN_SERIAL  its entries run alone, beside no other test;
#   UNSHARDED   one entry whatever QUILL_TEST_SHARDS says, for a program that is no GoogleTest program;
#   ARGS ...    the program's arguments.
function(quill_add_test program)
  cmake_parse_arguments(PARSE_ARGV 1 _test "RUN_SERIAL;UNSHARDED" "" "ARGS")
  set(_environment "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;QT_QPA_PLATFORM=offscreen")
  if(QUILL_TEST_SHARDS GREATER 1 AND NOT _test_UNSHARDED)
    math(EXPR _last "${QUILL_TEST_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      _quill_add_test_entry(${program}_${_shard} ${program}
        "${_environment};GTEST_TOTAL_SHARDS=${QUILL_TEST_SHARDS};GTEST_SHARD_INDEX=${_shard}" ${_test_RUN_SERIAL}
        ${_test_ARGS})
    endforeach()
  else()
    _quill_add_test_entry(${program} ${program} "${_environment}" ${_test_RUN_SERIAL} ${_test_ARGS})
  endif()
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

# One GoogleTest program per test folder: every *.cpp in the folder is part of it, linked with the
# libraries that follow the folder. RUN_SERIAL as for quill_add_test.
function(quill_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _dir "RUN_SERIAL" "" "")
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${_dir_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  quill_test_precompiled_headers(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILL_GAME_DIR="${GAME_DIR}" QUILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(_serial)
  if(_dir_RUN_SERIAL)
    set(_serial RUN_SERIAL)
  endif()
  quill_add_test(${name} ${_serial})
endfunction()
