# Cross builds for another Linux processor with Debian's cross compilers, included by the
# toolchain files that name it (aarch64-linux-gnu.cmake, s390x-linux-gnu.cmake) after they set
# PCD_CROSS_TRIPLET and CMAKE_SYSTEM_PROCESSOR. The libraries come from Debian's packages for
# that processor, unpacked (not installed) by scripts/setup into a folder of their own,
# /opt/photocd-cross/TRIPLET, since multiarch installs need the very versions amd64 has; the C
# library is the cross compiler's own. Programs run under qemu-user, which scripts/setup
# registers with the kernel so that scripts can start them as they start native ones.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PCD_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PCD_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${PCD_CROSS_TRIPLET})

set(PCD_CROSS_SYSROOT /opt/photocd-cross/${PCD_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${PCD_CROSS_SYSROOT} /usr/${PCD_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PCD_CROSS_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${PCD_CROSS_SYSROOT}/usr/lib/${PCD_CROSS_TRIPLET}/pkgconfig:${PCD_CROSS_SYSROOT}/usr/share/pkgconfig)

# Headers that Debian keeps by processor (jconfig.h) lie in the unpacked folder's own
# multiarch folder, which the compiler does not search by itself.
set(CMAKE_C_FLAGS_INIT "-isystem ${PCD_CROSS_SYSROOT}/usr/include/${PCD_CROSS_TRIPLET}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${PCD_CROSS_SYSROOT}/usr/include/${PCD_CROSS_TRIPLET}")
# The libraries' own dependencies are found beside them at link time and at run time.
set(pcd_cross_libraries ${PCD_CROSS_SYSROOT}/usr/lib/${PCD_CROSS_TRIPLET}:${PCD_CROSS_SYSROOT}/lib/${PCD_CROSS_TRIPLET})
# An RPATH rather than a RUNPATH, which the libraries' own dependencies (libpng's zlib) obey too.
set(pcd_cross_link "-Wl,--disable-new-dtags -Wl,-rpath-link,${pcd_cross_libraries} -Wl,-rpath,${pcd_cross_libraries}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${pcd_cross_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${pcd_cross_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${pcd_cross_link}")
set(PCD_QEMU_LD_PREFIX /usr/${PCD_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${PCD_QEMU_NAME} -L ${PCD_QEMU_LD_PREFIX})
