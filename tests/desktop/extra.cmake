# Desktop front end tests.
# - *.test.cpp here are in zestora_tests and need no display (the off-screen renderer,
#   the dummy audio device, the binary run headless). They need the front end
#   library, so they leave that binary when the front end is not built.
# - *.wintest.cpp need a real window: their own binary, run under a private Xvfb by
#   run-with-xvfb.sh, which reports the test skipped when Xvfb is not installed. So is
#   one plain session of the binary that opens and closes its window (in the
#   sanitizer build, that is the sanitizer's check of the window path).
#
# The desktop host's tests (host/) need no front end: without one, the host's sources
# are built on their own so that they still run.
if(NOT TARGET zestora_desktop_host)
  file(GLOB ZESTORA_DESKTOP_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/host/*.cpp)
  add_library(zestora_desktop_host STATIC ${ZESTORA_DESKTOP_HOST_SOURCES})
  target_compile_options(zestora_desktop_host PRIVATE ${ZESTORA_WARNINGS})
  target_include_directories(zestora_desktop_host PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(zestora_desktop_host PUBLIC zestora_game)
endif()
target_link_libraries(zestora_tests PRIVATE zestora_desktop_host)

file(GLOB ZESTORA_DESKTOP_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.cpp)
if(NOT TARGET zestora_desktop)
  get_target_property(zestora_test_sources zestora_tests SOURCES)
  list(REMOVE_ITEM zestora_test_sources ${ZESTORA_DESKTOP_UNIT_TESTS})
  set_property(TARGET zestora_tests PROPERTY SOURCES ${zestora_test_sources})
  # The desktop benchmarks have nothing to link against either.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zestora_drop_desktop_benches)
  function(zestora_drop_desktop_benches)
    file(GLOB desktop_benches ${PROJECT_SOURCE_DIR}/bench/desktop_*.bench.cpp)
    foreach(src ${desktop_benches})
      get_filename_component(name ${src} NAME_WE)
      if(TARGET bench_${name})
        set_target_properties(bench_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endfunction()
  return()
endif()

target_link_libraries(zestora_tests PRIVATE zestora_desktop)
target_compile_definitions(zestora_tests PRIVATE ZESTORA_BINARY="$<TARGET_FILE:zestora>")
add_dependencies(zestora_tests zestora)

set(ZESTORA_XVFB_RUN ${CMAKE_CURRENT_LIST_DIR}/run-with-xvfb.sh)

file(GLOB ZESTORA_DESKTOP_WINDOW_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.wintest.cpp)
add_executable(zestora_desktop_window_tests ${ZESTORA_DESKTOP_WINDOW_TESTS})
target_compile_options(zestora_desktop_window_tests PRIVATE ${ZESTORA_WARNINGS})
target_include_directories(zestora_desktop_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zestora_desktop_window_tests PRIVATE zestora_desktop GTest::gtest GTest::gtest_main)
add_test(NAME zestora_desktop_window_tests
         COMMAND bash ${ZESTORA_XVFB_RUN} $<TARGET_FILE:zestora_desktop_window_tests>)
set_tests_properties(zestora_desktop_window_tests PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

add_test(NAME zestora_window_session
         COMMAND bash ${ZESTORA_XVFB_RUN} $<TARGET_FILE:zestora> --seconds 1.5 --data-dir
                 ${CMAKE_CURRENT_BINARY_DIR}/window-session-data)
set_tests_properties(zestora_window_session PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

add_test(NAME zestora_quiet_without_sound
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quiet-without-sound.sh ${ZESTORA_XVFB_RUN} $<TARGET_FILE:zestora>
                 ${CMAKE_CURRENT_BINARY_DIR}/quiet-session-data)
set_tests_properties(zestora_quiet_without_sound PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# The window module loads into the binary with every symbol it needs (a picture taken
# headless goes through it), and a headless run starts without any of its libraries.
add_test(NAME zestora_window_module_loads
         COMMAND $<TARGET_FILE:zestora> --headless --seconds 0.2 --at 0.1
                 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/module-shot.png --data-dir ${CMAKE_CURRENT_BINARY_DIR}/module-data)
add_test(NAME zestora_headless_without_window_libraries
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/headless-without-window-libraries.sh $<TARGET_FILE:zestora>)
set_tests_properties(zestora_headless_without_window_libraries PROPERTIES TIMEOUT 120)
