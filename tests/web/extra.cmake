# The page's life-cycle runs in the main test binary (and so under the sanitizers); the
# page itself is tested in Chromium (page.test.js, scripts/web-test.sh).
target_link_libraries(zestora_tests PRIVATE zestora_web_game)
