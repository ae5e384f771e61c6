# Cross build for 64-bit ARM Linux (arm64), run under qemu-aarch64 (cmake/CrossLinux.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PCD_CROSS_TRIPLET aarch64-linux-gnu)
set(PCD_QEMU_NAME aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
