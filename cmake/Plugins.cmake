# Helpers of the C library's install rules and the plugins' over it (capi/, plugins/, python/).
include(GNUInstallDirs)

# The files installed (relative to the prefix), for the install test.
function(photocd_installed)
  set_property(GLOBAL APPEND PROPERTY PHOTOCD_INSTALLED_FILES ${ARGN})
endfunction()

# The installed target finds libphotocd from its own folder, destination (under the prefix),
# so that the install holds for any --prefix.
function(photocd_plugin_rpath target destination)
  file(RELATIVE_PATH to_libdir /${destination} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")
endfunction()

# The installed file (relative to the prefix) loses its debug information and local symbols;
# its dynamic symbol table stays (PCD_STRIP_INSTALLED, cmake/Install.cmake).
function(photocd_strip_installed file)
  if(NOT PCD_STRIP_INSTALLED)
    return()
  endif()
  install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# The environment a test needs to load an instrumented library into a program built without
# the sanitizers (Debian's python3, gdk-pixbuf-thumbnailer): their run-time first, and no
# leak report for the host program's own.
set(PHOTOCD_HOST_ENVIRONMENT "")
if(PCD_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan_runtime
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(PHOTOCD_HOST_ENVIRONMENT "LD_PRELOAD=${asan_runtime}" "ASAN_OPTIONS=detect_leaks=0")
endif()
