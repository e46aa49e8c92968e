# System libraries (Debian packages installed by scripts/setup.sh) and luabind,
# which is built here from Debian's source package against Lua 5.1.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec theoraenc ogg)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip zlib)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
find_package(Boost REQUIRED)

# libsquish's pkg-config file has an empty prefix on Debian 12: find it directly.
find_library(SQUISH_LIB squish REQUIRED)
find_path(SQUISH_INCLUDE squish.h REQUIRED)
add_library(squish INTERFACE)
target_link_libraries(squish INTERFACE ${SQUISH_LIB})
target_include_directories(squish SYSTEM INTERFACE ${SQUISH_INCLUDE})

# TinyXML 2.6 (not tinyxml2), always with its STL interface.
find_library(TINYXML_LIB tinyxml REQUIRED)
add_library(tinyxml INTERFACE)
target_link_libraries(tinyxml INTERFACE ${TINYXML_LIB})
target_compile_definitions(tinyxml INTERFACE TIXML_USE_STL)

# luabind: fetched once into the build folder, compiled as a static library.
set(LUABIND_SRC ${CMAKE_BINARY_DIR}/_deps/luabind)
if(NOT EXISTS ${LUABIND_SRC}/.unpacked)
  message(STATUS "Fetching luabind source package")
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fetch-luabind.sh ${LUABIND_SRC}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not fetch the luabind source package")
  endif()
endif()
set(LUABIND_GEN ${CMAKE_BINARY_DIR}/_deps/luabind-gen)
file(MAKE_DIRECTORY ${LUABIND_GEN}/luabind)
if(NOT EXISTS ${LUABIND_GEN}/luabind/build_information.hpp)
  file(WRITE ${LUABIND_GEN}/luabind/build_information.hpp "// no build options\n")
endif()
file(GLOB LUABIND_SOURCES ${LUABIND_SRC}/src/*.cpp)
add_library(luabind STATIC ${LUABIND_SOURCES})
target_include_directories(luabind SYSTEM PUBLIC ${LUABIND_SRC} ${LUABIND_GEN})
target_compile_definitions(luabind PUBLIC LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
target_compile_options(luabind PRIVATE -w)
target_link_libraries(luabind PUBLIC PkgConfig::LUA51 Boost::headers)

find_package(GTest REQUIRED)
find_package(benchmark QUIET)
