# pcdlib_exports(OUTPUT EXTRA): writes to OUTPUT the shared ordinal list of PCDLIB32.dll
# (windows/pcdlib/PCDLIB32.def) followed by an implementation's own exports from the .def file
# EXTRA, so that no implementation can change the shared ordinals. Our library and the
# tests' scripted one use it.
set(PCDLIB_DEF ${CMAKE_SOURCE_DIR}/windows/pcdlib/PCDLIB32.def)
function(pcdlib_exports output extra)
  file(READ ${PCDLIB_DEF} shared_exports)
  file(READ ${extra} own_exports)
  file(CONFIGURE OUTPUT ${output} CONTENT "${shared_exports}${own_exports}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PCDLIB_DEF} ${extra})
endfunction()
