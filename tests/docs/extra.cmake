# The docs' examples against a real run of the game (scripts/docs-examples.py), and the
# checker itself against a small document of its own.
find_package(Python3 COMPONENTS Interpreter)
# A cross build's binary is the native build's to check here.
if(TARGET zestora AND Python3_FOUND AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME docs_examples
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/docs-examples.py --binary $<TARGET_FILE:zestora>)
  set_tests_properties(docs_examples PROPERTIES TIMEOUT 300)
  add_test(NAME docs_examples_checker
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/docs-examples.test.sh ${Python3_EXECUTABLE}
                   ${PROJECT_SOURCE_DIR}/scripts/docs-examples.py $<TARGET_FILE:zestora>)
  set_tests_properties(docs_examples_checker PROPERTIES TIMEOUT 60)
endif()
