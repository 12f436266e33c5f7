# The same-game table: the sessions of this folder replayed by this build's zestora give
# the x86-64 release build's final lines and scene dumps (scripts/same-game.sh). The
# arm64 and libc++ builds run the same script in scripts/arm64.sh and scripts/libcxx.sh.
# Sanitizer builds leave it out by default: it asks whether a platform plays the same
# game, and unoptimised replays would take minutes of CI. The libc++ preset, whose game
# code is optimised under its sanitizers, turns it on.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(same_game_default OFF)
else()
  set(same_game_default ON)
endif()
option(ZESTORA_SAME_GAME "Replay the same-game table among the tests" ${same_game_default})
if(TARGET zestora AND ZESTORA_SAME_GAME)
  # A cross build's zestora runs under its emulator (qemu-aarch64 for arm64).
  add_test(NAME same_game_table
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/same-game.sh ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zestora>)
  set_tests_properties(same_game_table PROPERTIES TIMEOUT 600 ENVIRONMENT ZESTORA_JOBS=2 PROCESSORS 2)
endif()
# The script itself, against stand-in runners: a game that drifts is caught and named.
add_test(NAME scripts_same_game_sh
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/same-game.test.sh ${PROJECT_SOURCE_DIR}/scripts/same-game.sh)
set_tests_properties(scripts_same_game_sh PROPERTIES TIMEOUT 60)
