# SPDX-License-Identifier: MIT
# Cross build for IBM Z Linux, big-endian, with Debian's cross compilers
# (g++-s390x-linux-gnu); the programs it builds run on the build machine under qemu-s390x
# (qemu-user).
#
#   cmake --preset s390x              (or: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake)
set(LINDQAR_CROSS_TRIPLE s390x-linux-gnu)
set(LINDQAR_QEMU_ARCH s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
