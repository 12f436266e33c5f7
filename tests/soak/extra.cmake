# The whole-game soak (scripts/soak.sh): a program of its own, not a test binary, so
# that one run can last hours. CI runs a few simulated minutes per mode through the
# script's test.
add_executable(zestora_soak ${CMAKE_CURRENT_LIST_DIR}/GameSoak.cpp ${SUPPORT_SOURCES})
target_compile_options(zestora_soak PRIVATE ${ZESTORA_WARNINGS})
target_include_directories(zestora_soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zestora_soak PRIVATE zestora_game zestora_stage zestora_recording_host zestora_bot GTest::gtest Threads::Threads)
target_compile_definitions(zestora_soak PRIVATE
  ZESTORA_CONTENT_DIR="${ZESTORA_CONTENT_DIR}"
  ZESTORA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  ZESTORA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
if(TARGET zestora_content)
  add_dependencies(zestora_soak zestora_content)
endif()

# A short soak in the sanitizer build: six simulated minutes per mode.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
  add_test(NAME scripts_soak_short COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/soak.sh 0.2)
  set_tests_properties(scripts_soak_short PROPERTIES TIMEOUT 600
    ENVIRONMENT "ZESTORA_SOAK_BIN=$<TARGET_FILE:zestora_soak>;ZESTORA_SOAK_JOBS=1")
endif()
