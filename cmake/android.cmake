# The phone's toolchain (the NDK's android.toolchain.cmake): no pkg-config and none of
# the build machine's libraries. TinyXML, libpng and zlib are the static ones
#   scripts/third-party.sh android --toolchain <the same toolchain file> -DANDROID_ABI=… -DANDROID_PLATFORM=…
# builds into build/third-party/android; stb and nlohmann-json are header-only and come
# from this machine's Debian packages (their own folders only, never /usr/include
# itself, whose C headers are glibc's). The targets get the names the pkg-config
# branch gives, so the rest of the build is the same for both.
set(ZESTORA_THIRD_PARTY ${PROJECT_SOURCE_DIR}/build/third-party/android
    CACHE PATH "TinyXML, libpng and zlib built for the phone by scripts/third-party.sh")
set(ZESTORA_STB_INCLUDE /usr/include/stb CACHE PATH "The stb headers (Debian's libstb-dev)")
set(ZESTORA_JSON_INCLUDE /usr/include CACHE PATH "The folder holding nlohmann/json.hpp (Debian's nlohmann-json3-dev)")

function(zestora_third_party_library target)
  set(files ${ARGN})
  foreach(file ${files})
    if(NOT EXISTS ${ZESTORA_THIRD_PARTY}/lib/${file})
      message(FATAL_ERROR "${ZESTORA_THIRD_PARTY}/lib/${file} is missing: build it first with\n"
                          "  scripts/third-party.sh android --toolchain ${CMAKE_TOOLCHAIN_FILE} "
                          "-DANDROID_ABI=${ANDROID_ABI} -DANDROID_PLATFORM=${ANDROID_PLATFORM}")
    endif()
  endforeach()
  list(POP_FRONT files first)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ZESTORA_THIRD_PARTY}/lib/${first}
                                             INTERFACE_INCLUDE_DIRECTORIES ${ZESTORA_THIRD_PARTY}/include)
  foreach(file ${files})
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${ZESTORA_THIRD_PARTY}/lib/${file})
  endforeach()
endfunction()

zestora_third_party_library(PkgConfig::TINYXML libtinyxml.a)
zestora_third_party_library(PkgConfig::LIBPNG libpng16.a libz.a)
set_property(TARGET PkgConfig::LIBPNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)

# Debian builds stb's implementations into a library of the machine's; for the phone
# they are compiled here, from the same headers.
if(NOT EXISTS ${ZESTORA_STB_INCLUDE}/stb_image_write.h)
  message(FATAL_ERROR "no stb headers in ${ZESTORA_STB_INCLUDE} (sudo apt-get install -y libstb-dev)")
endif()
set(zestora_stb_source ${CMAKE_BINARY_DIR}/third-party-sources/stb.c)
file(CONFIGURE OUTPUT ${zestora_stb_source} CONTENT [[
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
]])
add_library(zestora_stb STATIC ${zestora_stb_source})
target_include_directories(zestora_stb SYSTEM PUBLIC ${ZESTORA_STB_INCLUDE})
add_library(PkgConfig::STB ALIAS zestora_stb)

# nlohmann/json.hpp alone, through a folder of ours that links to it.
if(NOT EXISTS ${ZESTORA_JSON_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "no nlohmann/json.hpp in ${ZESTORA_JSON_INCLUDE} (sudo apt-get install -y nlohmann-json3-dev)")
endif()
set(zestora_json_root ${CMAKE_BINARY_DIR}/third-party-headers)
file(MAKE_DIRECTORY ${zestora_json_root})
if(NOT EXISTS ${zestora_json_root}/nlohmann)
  file(CREATE_LINK ${ZESTORA_JSON_INCLUDE}/nlohmann ${zestora_json_root}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${zestora_json_root})

# The NDK's own GLES2, EGL and log libraries, by name (the sysroot has them for the
# chosen API level). The library links no EGL: the app's view makes the context.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::GLESV2 PROPERTIES INTERFACE_LINK_LIBRARIES GLESv2)
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES EGL)

# The settings store makes its temporary file with mkostemp, which the phone's C library
# has from API level 23 (renameat2, from 30, has a fallback below it).
if(DEFINED ANDROID_PLATFORM_LEVEL AND ANDROID_PLATFORM_LEVEL LESS 23)
  message(FATAL_ERROR "the phone library needs API level 23 at least (-DANDROID_PLATFORM=android-23), "
                      "not ${ANDROID_PLATFORM_LEVEL}")
endif()
