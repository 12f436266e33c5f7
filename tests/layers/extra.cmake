# The build's check of relative includes (cmake/NoRelativeIncludes.cmake) refuses one
# planted in a fixture of two files, and passes the same fixture without it.
set(zestora_relative_fixture ${CMAKE_CURRENT_BINARY_DIR}/relative-includes)
file(WRITE ${zestora_relative_fixture}/play/Climbs.cpp "#include \"play/Fine.h\"\n  #  include \"../boards/EndLevelLayer.h\"\n")
file(WRITE ${zestora_relative_fixture}/play/Fine.h "#include \"core/NumberText.h\"\n#include <vector>\n")
file(WRITE ${zestora_relative_fixture}/planted.list "play/Climbs.cpp\nplay/Fine.h\n")
file(WRITE ${zestora_relative_fixture}/clean.list "play/Fine.h\n")
add_test(NAME layers_refuse_relative_includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${zestora_relative_fixture} -DLIST=${zestora_relative_fixture}/planted.list
          -DSTAMP=${zestora_relative_fixture}/planted.stamp -P ${PROJECT_SOURCE_DIR}/cmake/NoRelativeIncludes.cmake)
set_tests_properties(layers_refuse_relative_includes PROPERTIES
  PASS_REGULAR_EXPRESSION "play/Climbs.cpp: #  include \"\\.\\./boards/EndLevelLayer.h\"")
add_test(NAME layers_pass_named_includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${zestora_relative_fixture} -DLIST=${zestora_relative_fixture}/clean.list
          -DSTAMP=${zestora_relative_fixture}/clean.stamp -P ${PROJECT_SOURCE_DIR}/cmake/NoRelativeIncludes.cmake)
