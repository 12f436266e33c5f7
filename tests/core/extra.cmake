# Core test binaries beyond the main one:
# - the host callback storm alone, small enough for the thread sanitizer (scripts/tsan.sh);
# - the JNI host against a real Java VM, with a Java host class of the tests' own.

add_executable(zestora_host_storm_tests ${CMAKE_CURRENT_LIST_DIR}/host/HostCallbackStorm.test.cpp ${SUPPORT_SOURCES})
target_compile_options(zestora_host_storm_tests PRIVATE ${ZESTORA_WARNINGS})
target_include_directories(zestora_host_storm_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(zestora_host_storm_tests PRIVATE zestora_game zestora_bot zestora_stage zestora_recording_host GTest::gtest GTest::gtest_main)
target_compile_definitions(zestora_host_storm_tests PRIVATE
  ZESTORA_CONTENT_DIR="${ZESTORA_CONTENT_DIR}"
  ZESTORA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZESTORA_TEST_DIR="${PROJECT_SOURCE_DIR}/tests")
if(TARGET zestora_content)
  add_dependencies(zestora_host_storm_tests zestora_content)
endif()
add_test(NAME zestora_host_storm_tests COMMAND zestora_host_storm_tests)
set_tests_properties(zestora_host_storm_tests PROPERTIES TIMEOUT 120)

# The JNI host against a real VM (built when the game found a JDK).
if(TARGET zestora_jni_host AND Java_JAVAC_EXECUTABLE AND NOT CMAKE_CROSSCOMPILING)
  set(ZESTORA_JNI_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/host/jni)
  set(ZESTORA_JNI_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/core-jni-classes)
  file(GLOB_RECURSE ZESTORA_JNI_JAVA CONFIGURE_DEPENDS ${ZESTORA_JNI_TEST_DIR}/java/*.java)
  # --release keeps the classes loadable whichever of the installed VMs is linked.
  add_custom_command(
    OUTPUT ${ZESTORA_JNI_CLASSES}/.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZESTORA_JNI_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -d ${ZESTORA_JNI_CLASSES} ${ZESTORA_JNI_JAVA}
    COMMAND ${CMAKE_COMMAND} -E touch ${ZESTORA_JNI_CLASSES}/.stamp
    DEPENDS ${ZESTORA_JNI_JAVA}
    COMMENT "Compiling the Java host classes of the JNI tests"
    VERBATIM)
  add_custom_target(zestora_jni_test_classes DEPENDS ${ZESTORA_JNI_CLASSES}/.stamp)

  add_executable(zestora_jni_tests ${ZESTORA_JNI_TEST_DIR}/JniHost.jvmtest.cpp)
  add_dependencies(zestora_jni_tests zestora_jni_test_classes)
  # The exported callback must be in the dynamic symbol table, where a VM finds it.
  set_target_properties(zestora_jni_tests PROPERTIES ENABLE_EXPORTS ON)
  target_compile_options(zestora_jni_tests PRIVATE ${ZESTORA_WARNINGS})
  target_compile_definitions(zestora_jni_tests PRIVATE ZESTORA_JNI_TEST_CLASSES="${ZESTORA_JNI_CLASSES}")
  target_link_libraries(zestora_jni_tests PRIVATE zestora_jni_host GTest::gtest Threads::Threads ${CMAKE_DL_LIBS})
  add_test(NAME zestora_jni_tests COMMAND zestora_jni_tests)
  # A host thread left attached makes the VM's shutdown wait for ever: a timeout.
  set_tests_properties(zestora_jni_tests PROPERTIES TIMEOUT 120)
endif()

# The readers hand their text to TinyXML, which is not built with the sanitizers, so
# a read past the text inside it shows only under valgrind. The catalogue's tests, in
# a binary of their own, run there in the plain build (a few seconds).
find_program(ZESTORA_VALGRIND valgrind)
# (The host's valgrind cannot run a cross-built binary.)
if(ZESTORA_VALGRIND AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_CROSSCOMPILING)
  add_executable(zestora_catalogue_tests ${CMAKE_CURRENT_LIST_DIR}/FruitCatalogue.test.cpp)
  target_compile_options(zestora_catalogue_tests PRIVATE ${ZESTORA_WARNINGS})
  target_include_directories(zestora_catalogue_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(zestora_catalogue_tests PRIVATE ZESTORA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  target_link_libraries(zestora_catalogue_tests PRIVATE zestora_game zestora_recording_host GTest::gtest GTest::gtest_main)
  add_test(NAME zestora_catalogue_valgrind
           COMMAND ${ZESTORA_VALGRIND} -q --error-exitcode=1 $<TARGET_FILE:zestora_catalogue_tests> --gtest_brief=1)
  set_tests_properties(zestora_catalogue_valgrind PROPERTIES TIMEOUT 300)
endif()
