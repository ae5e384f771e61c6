# cmake --install: the shippable module, the three files a user needs and nothing else,
# flat in the prefix: PX31PCD.dil and PCDLIB32.dll for a host toolkit, pcd2bmp.exe beside
# them. Installed from an optimised build and always stripped of debug information and
# symbols (the build's own files keep them for debugging); the export and import tables
# are not touched by stripping.
set(shipped_targets PX31PCD PCDLIB32 pcd2bmp)
install(CODE "
  if(CMAKE_INSTALL_CONFIG_NAME STREQUAL \"Debug\")
    message(FATAL_ERROR \"install: configure a release build (RelWithDebInfo, the default, or Release), not '\${CMAKE_INSTALL_CONFIG_NAME}'\")
  endif()")
# RUNTIME only: the import libraries (.dll.a) stay in the build.
install(TARGETS ${shipped_targets} RUNTIME DESTINATION .)
# strip would stamp each PE header with the current time; the DLLs are linked without one.
foreach(target ${shipped_targets})
  install(CODE "execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all
    \"\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
