# The same-game table: the sessions of this folder replayed by this build's zestora give
# the x86-64 release build's final lines and scene dumps (scripts/same-game.sh). The
# arm64 and libc++ builds run the same script in scripts/arm64.sh and scripts/libcxx.sh.
if(TARGET zestora)
  add_test(NAME same_game_table
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/same-game.sh $<TARGET_FILE:zestora>)
  set_tests_properties(same_game_table PROPERTIES TIMEOUT 600 ENVIRONMENT ZESTORA_JOBS=2 PROCESSORS 2)
endif()
# The script itself, against stand-in runners: a game that drifts is caught and named.
add_test(NAME scripts_same_game_sh
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same-game.test.sh ${PROJECT_SOURCE_DIR}/scripts/same-game.sh)
set_tests_properties(scripts_same_game_sh PROPERTIES TIMEOUT 60)
