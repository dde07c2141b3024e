# Shared build settings: third-party packages, warning flags, sanitizers and the
# helper that turns a source folder into one library of the engine or the game.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(Bullet REQUIRED)
find_package(embree 3 QUIET)
if(NOT embree_FOUND)
  find_package(embree 4 REQUIRED)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
# Files from outside are decoded by the reference libraries made for untrusted input.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_path(TINYOBJ_INCLUDE_DIR tiny_obj_loader.h REQUIRED)
find_library(TINYOBJ_LIBRARY tinyobjloader REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)

# Third-party headers are system headers, so their warnings never reach us.
add_library(cvn_thirdparty INTERFACE)
target_include_directories(cvn_thirdparty SYSTEM INTERFACE
  ${STB_INCLUDE_DIR} ${TINYOBJ_INCLUDE_DIR} ${BULLET_INCLUDE_DIRS})

set(CVN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(CVN_WERROR)
  list(APPEND CVN_WARNINGS -Werror)
endif()

if(CVN_SANITIZE)
  set(CVN_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${CVN_SAN_FLAGS})
  add_link_options(${CVN_SAN_FLAGS})
endif()

# cvn_library(NAME DIR DEPS...): every .cpp under DIR becomes library NAME.
function(cvn_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/Engine ${CMAKE_SOURCE_DIR}/Source)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Engine ${CMAKE_SOURCE_DIR}/Source)
  target_compile_options(${name} PRIVATE ${CVN_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# cvn_test(NAME DIR DEPS...): every .cpp under DIR becomes one GoogleTest program.
function(cvn_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/Tests)
  target_compile_options(${name} PRIVATE ${CVN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CVN_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             CVN_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests find the tree through these definitions; those that open a window
  # or a sound device choose SDL's offscreen and dummy drivers themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
include(GoogleTest)
