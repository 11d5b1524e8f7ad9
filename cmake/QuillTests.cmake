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
#   UNSHARDED   one entry whatever QUILL_TEST_SHARDS says, for a program that is no GoogleTest program
#               or whose tests share a costly fixture that each part would make again;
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

# A test program's own code is compiled for a quick build, not for speed (-Og): what it tests, the
# game and its libraries, keeps the release optimisation. It is most of what the build compiles.
function(_quill_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og>)
endfunction()

# GoogleTest's header is the heaviest part of nearly every test source: it is parsed once for all the
# test programs with the same flags, by a target of its own. Each header target defines only what
# GoogleTest and the libraries below bring, so a program's own definitions come on top and are free
# to differ. It is an empty program, so that its code generation flags (position-independent
# executable) are the test programs' own.
# clang stamps its precompiled headers with the time, which would keep the compiler cache from
# reusing the objects built on them.
function(_quill_gtest_header_target name)
  if(TARGET ${name})
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "int main() { return 0; }\n")
  add_executable(${name} ${CMAKE_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARGN})
  _quill_test_optimisation(${name})
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# The compile options of a GoogleTest program: its optimisation and the shared precompiled header.
# Call after the program's libraries are linked: the header is shared by the programs linked with the
# same of the libraries that change it (Qt's definitions and position-independent code, SDL's
# _REENTRANT).
function(quill_test_build_options target)
  _quill_test_optimisation(${target})
  get_target_property(_libraries ${target} LINK_LIBRARIES)
  set(_header quill_gtest_header)
  set(_header_libraries)
  if(_libraries MATCHES "Qt6::")
    string(APPEND _header _qt)
    list(APPEND _header_libraries Qt6::Widgets)
  endif()
  if(_libraries MATCHES "PkgConfig::SDL2")
    string(APPEND _header _sdl)
    list(APPEND _header_libraries PkgConfig::SDL2)
  endif()
  _quill_gtest_header_target(${_header} ${_header_libraries})
  target_precompile_headers(${target} REUSE_FROM ${_header})
  # gcc would parse the header again, slowly and silently, where the flags differ after all.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
  endif()
endfunction()

# One GoogleTest program per test folder: every *.cpp in the folder is part of it, linked with the
# libraries that follow the folder. RUN_SERIAL and UNSHARDED as for quill_add_test.
function(quill_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _dir "RUN_SERIAL;UNSHARDED" "" "")
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${_dir_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  quill_test_build_options(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILL_GAME_DIR="${GAME_DIR}" QUILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(_options)
  foreach(_option RUN_SERIAL UNSHARDED)
    if(_dir_${_option})
      list(APPEND _options ${_option})
    endif()
  endforeach()
  quill_add_test(${name} ${_options})
endfunction()
