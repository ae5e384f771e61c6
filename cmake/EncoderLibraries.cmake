# The libraries under the native encoders (host/posix): libdeflate for PNG, libjpeg-turbo for
# JPEG. Natively the system's packages; for the WebAssembly build (web/) compiled from Debian's
# source packages, which scripts/setup unpacks into /usr/src, as LittleCMS is for the Windows
# build: the same versions as the native program's, so that both write the same bytes.
if(EMSCRIPTEN)
  set(LIBDEFLATE_SOURCE_DIR /usr/src/libdeflate CACHE PATH "libdeflate source tree")
  set(LIBJPEG_SOURCE_DIR /usr/src/libjpeg-turbo CACHE PATH "libjpeg-turbo source tree")
  foreach(tree ${LIBDEFLATE_SOURCE_DIR}/libdeflate.h ${LIBJPEG_SOURCE_DIR}/jpeglib.h)
    if(NOT EXISTS ${tree})
      message(FATAL_ERROR "${tree} is missing: scripts/setup unpacks Debian's source packages libdeflate and libjpeg-turbo into /usr/src")
    endif()
  endforeach()
  # libdeflate's architecture folders compile to nothing here.
  file(GLOB libdeflate_sources ${LIBDEFLATE_SOURCE_DIR}/lib/*.c ${LIBDEFLATE_SOURCE_DIR}/lib/*/*.c)
  add_library(libdeflate STATIC ${libdeflate_sources})
  target_include_directories(libdeflate SYSTEM PUBLIC ${LIBDEFLATE_SOURCE_DIR})
  target_compile_options(libdeflate PRIVATE -w -O2)
  # libjpeg-turbo's own build makes its configured headers; its SIMD code is x86 and Arm
  # assembly, so the C paths, which write the same bytes, vectorised by the compiler where it
  # can (SIMD128). Its type-size checks read the sizes
  # out of a test program, which a WebAssembly one does not give: wasm32's are set.
  include(ExternalProject)
  set(libjpeg_prefix ${CMAKE_BINARY_DIR}/libjpeg-turbo)
  ExternalProject_Add(libjpeg_build
    SOURCE_DIR ${LIBJPEG_SOURCE_DIR}
    BINARY_DIR ${libjpeg_prefix}/build
    INSTALL_DIR ${libjpeg_prefix}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_INSTALL_LIBDIR=lib -DWITH_SIMD=0 -DENABLE_SHARED=0
      -DWITH_TURBOJPEG=0 -DWITH_JAVA=0 "-DCMAKE_C_FLAGS=-w -msimd128" -DHAVE_SIZE_T=TRUE -DSIZE_T=4
      -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a <BINARY_DIR>/jconfig.h
      ${LIBJPEG_SOURCE_DIR}/jpeglib.h ${LIBJPEG_SOURCE_DIR}/jmorecfg.h ${LIBJPEG_SOURCE_DIR}/jerror.h <INSTALL_DIR>
    BUILD_BYPRODUCTS ${libjpeg_prefix}/libjpeg.a)
  add_library(libjpeg STATIC IMPORTED GLOBAL)
  set_target_properties(libjpeg PROPERTIES IMPORTED_LOCATION ${libjpeg_prefix}/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${libjpeg_prefix})
  add_dependencies(libjpeg libjpeg_build)
  file(MAKE_DIRECTORY ${libjpeg_prefix})
else()
  find_package(JPEG REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  add_library(libdeflate INTERFACE)
  target_link_libraries(libdeflate INTERFACE PkgConfig::LIBDEFLATE)
  add_library(libjpeg INTERFACE)
  target_link_libraries(libjpeg INTERFACE JPEG::JPEG)
endif()
