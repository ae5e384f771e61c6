# Cross build for 64-bit ARM Linux (arm64), run under qemu-aarch64 (cmake/CrossLinux.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PCD_CROSS_TRIPLET aarch64-linux-gnu)
set(PCD_QEMU_NAME aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
# qemu-aarch64 7.2, Debian 12's, never returns from an arm64 program's first pthread_create on
# this project's machines (a two-line std::thread program spins for ever), while qemu-s390x
# runs threads: the suites that start threads (the converter's, the golden comparison) are
# left out here. The core's decoding starts threads too, so scripts/test only builds this one.
set(PCD_EMULATOR_RUNS_THREADS OFF)
