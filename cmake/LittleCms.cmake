# LittleCMS, which builds the ICC profiles the outputs carry: natively the system's
# (liblcms2-dev); for the cross build and the WebAssembly one compiled from Debian's source
# package, which scripts/setup unpacks into /usr/src/lcms2, as GoogleTest is built from
# Debian's sources.
if(WIN32 OR EMSCRIPTEN)
  set(LCMS2_SOURCE_DIR /usr/src/lcms2 CACHE PATH "LittleCMS source tree")
  if(NOT EXISTS ${LCMS2_SOURCE_DIR}/include/lcms2.h)
    message(FATAL_ERROR "LittleCMS's sources are not in ${LCMS2_SOURCE_DIR}: scripts/setup unpacks Debian's source package lcms2 there")
  endif()
  file(GLOB lcms2_sources ${LCMS2_SOURCE_DIR}/src/*.c)
  add_library(lcms2 STATIC ${lcms2_sources})
  target_include_directories(lcms2 SYSTEM PUBLIC ${LCMS2_SOURCE_DIR}/include)
  # Its own code, with its own warnings.
  target_compile_options(lcms2 PRIVATE -w)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
  add_library(lcms2 INTERFACE)
  target_link_libraries(lcms2 INTERFACE PkgConfig::LCMS2)
endif()
