# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compilers (g++-aarch64-linux-gnu);
# the programs it builds run on the build machine under qemu-aarch64 (qemu-user).
#
#   cmake --preset aarch64            (or: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
set(LINDQAR_CROSS_TRIPLE aarch64-linux-gnu)
set(LINDQAR_QEMU_ARCH aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
