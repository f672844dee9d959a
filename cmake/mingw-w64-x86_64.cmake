# Cross build for 64-bit Windows with Debian's mingw-w64 compilers; the programs it builds
# run on Linux under Wine.
#
#   cmake --preset windows            (or: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
#
# The -posix compilers are the ones whose libstdc++ has std::thread and friends; their
# run-time (libstdc++, libgcc, winpthread) is linked statically into the DLL and the test
# programs, so that nothing but system DLLs has to be found at run time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LINDQAR_MINGW_TRIPLE x86_64-w64-mingw32)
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
# 64-bit loader as /usr/lib/wine/wine64 and puts no wine64 on PATH.
find_program(LINDQAR_WINE NAMES wine64 wine
             PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(LINDQAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LINDQAR_WINE})
endif()
