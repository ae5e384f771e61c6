# Windows test programs run under Wine (CMAKE_CROSSCOMPILING_EMULATOR). A wineserver that
# lives for the whole ctest run keeps each program's start cheap and stops Wine's helper
# processes from holding ctest's output pipes open after a test has ended.
add_test(NAME wine.start COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-server start)
add_test(NAME wine.stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-server stop)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

# add_wine_test(NAME target [ARGS ...]): a ctest that runs a Windows program under Wine.
function(add_wine_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endfunction()
