# The WebAssembly build of the page, with Debian's emscripten (scripts/web.sh runs it).
# TinyXML, libpng and zlib come from scripts/third-party.sh (CMAKE_PREFIX_PATH); the
# header-only libraries are the build machine's own Debian packages, seen through links
# in the build tree so that no other header of the machine's C library comes along.
set(ZESTORA_TESTS OFF CACHE BOOL "" FORCE)
set(ZESTORA_BENCH OFF CACHE BOOL "" FORCE)
set(ZESTORA_DESKTOP OFF CACHE BOOL "" FORCE)
set(ZESTORA_FUZZ OFF CACHE BOOL "" FORCE)
set(ZESTORA_GLES2 ON CACHE BOOL "" FORCE)
# The phone's JNI has no place in a page.
set(CMAKE_DISABLE_FIND_PACKAGE_Java ON)

# pkg-config finds only the libraries built for the page.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_PREFIX_PATH}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(zestora_web_headers ${CMAKE_BINARY_DIR}/machine-headers)
file(MAKE_DIRECTORY ${zestora_web_headers})
foreach(link nlohmann stb)
  if(NOT EXISTS ${zestora_web_headers}/${link})
    file(CREATE_LINK /usr/include/${link} ${zestora_web_headers}/${link} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS /usr/include/nlohmann/json.hpp OR NOT EXISTS /usr/include/stb/stb_image.h)
  message(FATAL_ERROR "the web build needs nlohmann-json3-dev and libstb-dev (scripts/web-packages.txt)")
endif()

# Debian's stb_image is a library built for this machine; the page compiles the same
# header's implementation, PNG alone (the content's only kind of image).
set(zestora_stb_source ${CMAKE_BINARY_DIR}/stb_image.c)
file(CONFIGURE OUTPUT ${zestora_stb_source} CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#define STBI_ONLY_PNG\n#define STBI_NO_STDIO\n#include <stb_image.h>\n")
add_library(zestora_stb STATIC ${zestora_stb_source})
target_include_directories(zestora_stb PUBLIC ${zestora_web_headers}/stb)
add_library(PkgConfig::STB ALIAS zestora_stb)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${zestora_web_headers})
# No threads in the page (they would need cross-origin isolation): the engine's
# decoding ahead on workers is the desktop's alone.
add_library(Threads::Threads INTERFACE IMPORTED)
# WebGL 1 is OpenGL ES 2; emscripten links it.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
