# cmake --install: what a user needs and nothing else, from an optimised build and always
# stripped of debug information and symbols (the build's own files keep them for
# debugging).
#
# The Windows build: the shippable module, PX31PCD.dil and PCDLIB32.dll for a host toolkit,
# and pcd2bmp.exe beside them, flat in the prefix; the export and import tables are not
# touched by stripping.
#
# The native build: bin/pcd2bmp and its manual page, share/man/man1/pcd2bmp.1. A build
# with sanitizers is for the tests; the program it makes needs their run-time libraries and
# runs at half speed, so it is not installed.
#
# A distribution's packaging strips the native files itself, keeping their debug information
# in packages of its own: it turns PCD_STRIP_INSTALLED off.
option(PCD_STRIP_INSTALLED "Strip the native files cmake --install puts in the prefix" ON)
install(CODE "
  if(CMAKE_INSTALL_CONFIG_NAME STREQUAL \"Debug\")
    message(FATAL_ERROR \"install: configure a release build (RelWithDebInfo, the default, or Release), not '\${CMAKE_INSTALL_CONFIG_NAME}'\")
  endif()")
if(WIN32)
  set(shipped_targets PX31PCD PCDLIB32 pcd2bmp)
  # RUNTIME only: the import libraries (.dll.a) stay in the build.
  install(TARGETS ${shipped_targets} RUNTIME DESTINATION .)
  # strip would stamp each PE header with the current time; the DLLs are linked without one.
  foreach(target ${shipped_targets})
    install(CODE "execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all
      \"\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
else()
  if(PCD_SANITIZE)
    install(CODE "message(FATAL_ERROR \"install: configure a build without -DPCD_SANITIZE=ON\")")
  endif()
  install(TARGETS pcd2bmp RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_SOURCE_DIR}/host/posix/pcd2bmp.1 DESTINATION share/man/man1)
  if(PCD_STRIP_INSTALLED)
    install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-all
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/pcd2bmp\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endif()
