# The page's life-cycle runs in the main test binary (and so under the sanitizers); the
# page itself is tested in Chromium (page.test.js, scripts/web-test.sh). Its tests
# replay against the desktop front end: a build without it leaves them out.
target_link_libraries(zestora_tests PRIVATE zestora_web_game)
if(NOT TARGET zestora_desktop)
  get_target_property(zestora_test_sources zestora_tests SOURCES)
  list(REMOVE_ITEM zestora_test_sources ${CMAKE_CURRENT_LIST_DIR}/WebGame.test.cpp)
  set_property(TARGET zestora_tests PROPERTY SOURCES ${zestora_test_sources})
endif()
