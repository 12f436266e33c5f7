# The scripts people run by hand, against a stand-in binary that records its arguments
# (so no build happens inside the test).
add_test(NAME scripts_play_sh
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play.test.sh ${PROJECT_SOURCE_DIR}/scripts/play.sh)
set_tests_properties(scripts_play_sh PROPERTIES TIMEOUT 60)
add_test(NAME scripts_ensure_packages_sh
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ensure-packages.test.sh ${PROJECT_SOURCE_DIR}/scripts/ensure-packages.sh)
set_tests_properties(scripts_ensure_packages_sh PROPERTIES TIMEOUT 60)
