# The content half of the data builder: the item tables, the four built-in dungeons, the sound
# effects and the music, made from the readable tables in tables/. Included by the builder's
# CMakeLists.txt, which links the library into the builder and names the outputs below.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

file(GLOB CONTENT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/content/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/items/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dungeons/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sound/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/music/*.cpp)
add_library(quillcontent STATIC ${CONTENT_SOURCES})
target_include_directories(quillcontent PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillcontent PUBLIC quillcommon PkgConfig::VORBISENC Threads::Threads)
target_compile_definitions(quillcontent PUBLIC
  QUILL_CONTENT_TABLES="${CMAKE_CURRENT_SOURCE_DIR}/tables")

# What the data build reads and writes besides the pack: the tables, and the music folder.
file(GLOB CONTENT_TABLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*.txt)
set(CONTENT_BGM_DIR ${GAME_DIR}/BGM)
set(CONTENT_BGM_FILES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/music.txt)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/tables/music.txt _music_rows REGEX "^[0-9]+ *\\|")
foreach(_row ${_music_rows})
  string(REGEX MATCH "[A-Za-z0-9_]+\\.ogg" _file "${_row}")
  list(APPEND CONTENT_BGM_FILES ${CONTENT_BGM_DIR}/${_file})
endforeach()
