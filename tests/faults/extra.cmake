# The machine's faults (scripts/machine-faults.sh): the writer and checker of the kill
# trials, over the game's own write paths and the desktop's host and sessions. CI runs
# a short round of every kind of trial and the folder faults.
# The plain build only: the folder faults play hours of the game, slow under the
# sanitizers, and the writes checked are the same code.
if(TARGET zestora_desktop AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_executable(zestora_write_trial ${CMAKE_CURRENT_LIST_DIR}/WriteTrial.cpp)
  target_compile_options(zestora_write_trial PRIVATE ${ZESTORA_WARNINGS})
  target_link_libraries(zestora_write_trial PRIVATE zestora_desktop)
  add_test(NAME scripts_machine_faults_short COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/machine-faults.sh 20)
  set_tests_properties(scripts_machine_faults_short PROPERTIES TIMEOUT 600
    ENVIRONMENT "ZESTORA_TRIAL_BIN=$<TARGET_FILE:zestora_write_trial>;ZESTORA_GAME_BIN=$<TARGET_FILE:zestora>")
endif()
