# Shared build settings and the helper every source folder uses.

if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|aarch64|arm64|i.86")
  message(WARNING "Untested target processor ${CMAKE_SYSTEM_PROCESSOR}")
endif()
include(TestBigEndian)
test_big_endian(DV3_BIG_ENDIAN)
if(DV3_BIG_ENDIAN)
  message(FATAL_ERROR "The game's files are little-endian records: a little-endian target is required")
endif()

add_library(dv3_options INTERFACE)
target_include_directories(dv3_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(dv3_options INTERFACE -Wall -Wextra)
if(DV3_WERROR)
  target_compile_options(dv3_options INTERFACE -Werror)
endif()
if(DV3_SANITIZE)
  target_compile_options(dv3_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(dv3_options INTERFACE -fsanitize=address,undefined)
endif()
if(DV3_TSAN)
  target_compile_options(dv3_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(dv3_options INTERFACE -fsanitize=thread)
endif()
if(DV3_FUZZ)
  # Coverage for the libraries too, so the fuzzers are guided through the readers they call.
  target_compile_options(dv3_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
find_package(Threads REQUIRED)
target_link_libraries(dv3_options INTERFACE Threads::Threads)

# dv3_library(<name> [DEPENDS <dv3 libraries or targets>...])
# One static library per source folder below the game (platform, engine, shell, world) and for
# tools, from every .cpp in it and its subfolders, except files ending in _main.cpp (program entry
# points, added as executables).
function(dv3_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(sources)
    add_library(dv3_${name} STATIC ${sources})
    target_link_libraries(dv3_${name} PUBLIC dv3_options ${ARG_DEPENDS})
  else()
    add_library(dv3_${name} INTERFACE)
    target_link_libraries(dv3_${name} INTERFACE dv3_options ${ARG_DEPENDS})
  endif()
endfunction()

# The game folders above the world (rules, mapscreen, ai, dialogs, setup, net) call each other
# freely, so they make one library, dv3_game; each folder's CMakeLists.txt adds its own sources.
add_library(dv3_game STATIC)
target_link_libraries(dv3_game PUBLIC dv3_options dv3_world)

# dv3_game_sources(): every .cpp of this folder and its subfolders but entry points, into dv3_game.
function(dv3_game_sources)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  target_sources(dv3_game PRIVATE ${sources})
endfunction()

# Every dv3 library defined so far, in dependency order (highest first).
function(dv3_all_libraries out)
  set(libs)
  foreach(dir tools game world shell engine platform)
    if(TARGET dv3_${dir})
      list(APPEND libs dv3_${dir})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
