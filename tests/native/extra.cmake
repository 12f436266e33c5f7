# The phone library's life-cycle runs in the main test binary (and so under the
# sanitizers' leak checker); its Java side has a test of its own on a real VM (jvm/).
target_link_libraries(zestora_tests PRIVATE zestora_native_game)
