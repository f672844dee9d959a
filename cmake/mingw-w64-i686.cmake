# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's mingw-w64 compilers (g++-mingw-w64-i686);
# the programs it builds run on Linux under 32-bit Wine (wine32:i386, in a WoW64 prefix
# that wine64 made).
#
#   cmake --preset windows32          (or: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake)
set(LINDQAR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LINDQAR_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
