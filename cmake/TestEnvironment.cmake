# The library's settings (PCDLIB_RESOLUTION, PCDLIB_HIGHLIGHTS, ...) change what every reader
# presents, so a value the caller exported would change what the tests see. Each ctest run
# clears every PCDLIB_ variable before its first test; a test that needs one sets it itself
# (the ENVIRONMENT property, or in its own process).
configure_file(${CMAKE_CURRENT_LIST_DIR}/clear_settings.cmake.in ${CMAKE_BINARY_DIR}/clear_settings.cmake @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/clear_settings.cmake)
