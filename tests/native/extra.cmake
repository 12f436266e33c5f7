# The phone library's life-cycle runs in the main test binary (and so under the
# sanitizers' leak checker); its Java side has a test of its own on a real VM (jvm/).
target_link_libraries(zestora_tests PRIVATE zestora_native_game)
# Its drawing on an EGL pbuffer, also where no desktop is built (the arm64 build): the
# EGL helper is the desktop's, which needs nothing of SDL.
if(ZESTORA_GLES2)
  if(NOT TARGET zestora_egl)
    add_library(zestora_egl STATIC ${PROJECT_SOURCE_DIR}/desktop/egl/EglContext.cpp)
    target_include_directories(zestora_egl PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(zestora_egl PRIVATE ${ZESTORA_WARNINGS})
    target_link_libraries(zestora_egl PUBLIC PkgConfig::EGL PkgConfig::GLESV2)
  endif()
  target_link_libraries(zestora_tests PRIVATE zestora_gles2 zestora_egl)
  target_compile_definitions(zestora_tests PRIVATE ZESTORA_HAVE_GLES2=1)
endif()

# Nothing that exists for the tests reaches the library an app ships.
if(TARGET zestora_phone AND CMAKE_NM)
  add_test(NAME zestora_phone_no_test_support
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no-test-support.sh ${CMAKE_NM} $<TARGET_FILE:zestora_phone>)
endif()

# The library on a real Java VM (jvm/run-jvm-test.sh), beside the desktop binary's
# replay of the same session. Needs the library, the desktop binary, EGL and a JDK; not
# in a sanitizer build, whose runtime a VM cannot load after its start.
find_program(ZESTORA_JQ jq)
# A cross build (arm64) has no VM of its machine to run it in.
if(TARGET zestora_phone AND TARGET zestora AND TARGET zestora_egl AND Java_JAVAC_EXECUTABLE AND ZESTORA_JQ
   AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize" AND NOT CMAKE_CROSSCOMPILING)
  cmake_path(GET Java_JAVAC_EXECUTABLE PARENT_PATH zestora_jdk_bin)
  find_program(ZESTORA_JAVA java HINTS ${zestora_jdk_bin} NO_DEFAULT_PATH)
  find_program(ZESTORA_JAVA java)
  set(ZESTORA_PHONE_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/phone-jvm-classes)
  file(GLOB_RECURSE ZESTORA_PHONE_JAVA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/native/java/*.java
       ${CMAKE_CURRENT_LIST_DIR}/jvm/java/*.java)
  list(APPEND ZESTORA_PHONE_JAVA ${PROJECT_SOURCE_DIR}/tests/core/host/jni/java/com/DidoRorede.java)
  add_custom_command(
    OUTPUT ${ZESTORA_PHONE_CLASSES}/.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZESTORA_PHONE_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -Xlint:all -Werror -d ${ZESTORA_PHONE_CLASSES} ${ZESTORA_PHONE_JAVA}
    COMMAND ${CMAKE_COMMAND} -E touch ${ZESTORA_PHONE_CLASSES}/.stamp
    DEPENDS ${ZESTORA_PHONE_JAVA}
    COMMENT "Compiling the Java side of the phone library and its tests"
    VERBATIM)
  add_custom_target(zestora_phone_jvm_classes ALL DEPENDS ${ZESTORA_PHONE_CLASSES}/.stamp)

  add_library(zestora_egl_jni SHARED ${CMAKE_CURRENT_LIST_DIR}/jvm/EglPbuffer.cpp)
  target_compile_options(zestora_egl_jni PRIVATE ${ZESTORA_WARNINGS})
  target_include_directories(zestora_egl_jni PRIVATE $<TARGET_PROPERTY:zestora_jni_host,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(zestora_egl_jni PRIVATE zestora_egl)
  add_dependencies(zestora_egl_jni zestora_phone zestora_phone_jvm_classes)

  add_test(NAME zestora_phone_jvm
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/jvm/run-jvm-test.sh ${ZESTORA_JAVA} ${ZESTORA_PHONE_CLASSES}
                   $<TARGET_FILE:zestora_phone> $<TARGET_FILE:zestora_egl_jni> $<TARGET_FILE:zestora>
                   ${ZESTORA_CONTENT_DIR})
  set_tests_properties(zestora_phone_jvm PROPERTIES TIMEOUT 300)
endif()
