# Cross build for IBM Z Linux (s390x), a big-endian processor, run under qemu-s390x
# (cmake/CrossLinux.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PCD_CROSS_TRIPLET s390x-linux-gnu)
set(PCD_QEMU_NAME s390x)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
