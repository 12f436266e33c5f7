# The content generator's tests run the generator itself, so the test binary needs
# its path and must be built after it.
if(TARGET zestora_contentgen)
  target_compile_definitions(zestora_tests PRIVATE ZESTORA_CONTENTGEN="$<TARGET_FILE:zestora_contentgen>")
  add_dependencies(zestora_tests zestora_contentgen)
endif()
