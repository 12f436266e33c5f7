# The content generator's tests run the generator itself, so the test binary needs
# its path and must be built after it.
if(ZESTORA_HOST_CONTENTGEN)
  # A cross build's tests run under an emulator, which cannot start a program of the
  # target from inside; the build machine's generator is the one that drew the content.
  target_compile_definitions(zestora_tests PRIVATE ZESTORA_CONTENTGEN="${ZESTORA_HOST_CONTENTGEN}")
elseif(TARGET zestora_contentgen)
  target_compile_definitions(zestora_tests PRIVATE ZESTORA_CONTENTGEN="$<TARGET_FILE:zestora_contentgen>")
  add_dependencies(zestora_tests zestora_contentgen)
endif()

# The level table's own binary, run as a designer runs it (not in a cross build, whose
# tests cannot start a program of the target).
if(TARGET zestora_levels AND NOT ZESTORA_HOST_CONTENTGEN)
  target_compile_definitions(zestora_tests PRIVATE ZESTORA_LEVELS_BINARY="$<TARGET_FILE:zestora_levels>")
  add_dependencies(zestora_tests zestora_levels)
endif()
