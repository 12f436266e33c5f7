# The engine's tests alone, for builds that want them without the whole suite's compile
# time (the arm64 build in a short CI, scripts/arm64.sh --engine). Not built by default:
# the same tests are in the main binary.
file(GLOB_RECURSE ZESTORA_ENGINE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.cpp)
add_executable(zestora_engine_tests EXCLUDE_FROM_ALL ${ZESTORA_ENGINE_TEST_SOURCES} ${SUPPORT_SOURCES})
target_compile_options(zestora_engine_tests PRIVATE ${ZESTORA_WARNINGS})
target_include_directories(zestora_engine_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/.. ${PROJECT_SOURCE_DIR})
set_target_properties(zestora_engine_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
target_link_libraries(zestora_engine_tests PRIVATE zestora_game zestora_bot zestora_stage zestora_recording_host GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(zestora_engine_tests PRIVATE
  ZESTORA_CONTENT_DIR="${ZESTORA_CONTENT_DIR}"
  ZESTORA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZESTORA_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}/..")
if(TARGET zestora_content)
  add_dependencies(zestora_engine_tests zestora_content)
endif()
