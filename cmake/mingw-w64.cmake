# SPDX-License-Identifier: MIT
# What both mingw-w64 toolchain files share; each sets LINDQAR_MINGW_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and LINDQAR_WINE_NAMES (the Wine loaders for its word size) first.
#
# The -posix compilers are the ones whose libstdc++ has std::thread and friends.
# cmake/windows_runtime.cmake decides how the DLL and the programs get their run-time
# (libstdc++, libgcc, winpthread).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${LINDQAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LINDQAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LINDQAR_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the mingw-w64 tree only, and from the prefixes
# a project names in CMAKE_PREFIX_PATH (an installed cross build of this library, say);
# programs (the build tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LINDQAR_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and test discovery start the Windows programs through Wine. Debian installs the
# loaders under /usr/lib/wine (wine64 for 64-bit programs, wine for 32-bit ones) and puts
# neither on PATH.
find_program(LINDQAR_WINE NAMES ${LINDQAR_WINE_NAMES}
             PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(LINDQAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LINDQAR_WINE})
endif()
