# Highway, the portable SIMD library the decoder's and the disc reader's vector code is
# written over, with its runtime dispatch (core/simd). Natively the system's (libhwy-dev, by
# pkg-config); for a cross build compiled from the unpacked source package, which
# scripts/setup puts into /usr/src/highway, as LittleCMS's. Only its dispatch (targets.cc, and
# per_target.cc, whose vector size the dispatch asks for on arm64)
# is compiled: the rest is headers.
#
# HWY_COMPILE_ALL_ATTAINABLE keeps the scalar target in every build, also where the
# baseline has vectors (arm64), so that PCD_SIMD=scalar can always choose it.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  set(HWY_SOURCE_DIR /usr/src/highway CACHE PATH "Highway source tree")
  if(NOT EXISTS ${HWY_SOURCE_DIR}/hwy/highway.h)
    message(FATAL_ERROR "Highway's sources are not in ${HWY_SOURCE_DIR}: scripts/setup unpacks Debian's source package highway there")
  endif()
  add_library(hwy STATIC ${HWY_SOURCE_DIR}/hwy/targets.cc ${HWY_SOURCE_DIR}/hwy/per_target.cc)
  target_include_directories(hwy SYSTEM PUBLIC ${HWY_SOURCE_DIR})
  target_compile_options(hwy PRIVATE -w)
  set(hwy_scope PUBLIC)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HWY REQUIRED IMPORTED_TARGET libhwy)
  add_library(hwy INTERFACE)
  target_link_libraries(hwy INTERFACE PkgConfig::HWY)
  set(hwy_scope INTERFACE)
endif()
#
# The routines keep vectors in arrays and structs, which the scalable vectors of SVE and RISC-V
# cannot be: those targets are left out, and arm64 runs NEON.
target_compile_definitions(hwy ${hwy_scope} HWY_COMPILE_ALL_ATTAINABLE
  "HWY_DISABLED_TARGETS=(HWY_SVE|HWY_SVE2|HWY_SVE_256|HWY_SVE2_128|HWY_RVV)")
# On 32-bit x86 this Highway counts AVX2 and AVX-512 as broken; what the 32-bit compiler
# lacks is a 64-bit instruction of AVX-512's masks alone, so the 32-bit module keeps AVX2.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86|i[3-6]86)$")
  target_compile_definitions(hwy ${hwy_scope} "HWY_BROKEN_TARGETS=(HWY_AVX3|HWY_AVX3_DL)")
endif()
