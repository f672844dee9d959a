# SPDX-License-Identifier: MIT
# What the Linux cross toolchain files share; each sets LINDQAR_CROSS_TRIPLE (the GNU triple
# of Debian's cross compilers), LINDQAR_QEMU_ARCH (the name of qemu's emulator for it) and
# CMAKE_SYSTEM_PROCESSOR first.
#
# Libraries, headers and packages of the target come from, in this order:
# - the cross compiler's own tree, /usr/<triple> (its libc and libstdc++);
# - LINDQAR_TARGET_ROOT, a folder into which the target's Debian packages were unpacked
#   (.ci/cross makes one: build/sysroot/<triple>, the presets' default);
# - / itself, where Debian's multiarch packages of the target (zlib1g-dev:arm64, say) put
#   their files under /usr/lib/<triple>: CMAKE_LIBRARY_ARCHITECTURE makes the searches look
#   there and never in the build machine's own /usr/lib/x86_64-linux-gnu;
# - the prefixes a project names in CMAKE_PREFIX_PATH.
# Programs (the build tools) come from the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LINDQAR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LINDQAR_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LINDQAR_CROSS_TRIPLE})

set(LINDQAR_TARGET_ROOT "" CACHE PATH "A folder with the target's packages unpacked in it (usr/lib/<triple>, usr/include)")
# try_compile projects read this file again: they get the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINDQAR_TARGET_ROOT)
set(lindqar_target_roots /usr/${LINDQAR_CROSS_TRIPLE})
if(LINDQAR_TARGET_ROOT AND IS_DIRECTORY "${LINDQAR_TARGET_ROOT}")
  list(APPEND lindqar_target_roots ${LINDQAR_TARGET_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH ${lindqar_target_roots} / ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the target: its .pc files only, never the build machine's (unless
# the caller named others in PKG_CONFIG_LIBDIR). The .pc files of an unpacked root name
# /usr/lib/<triple>, which the searches then find under that root.
if(NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
  set(lindqar_pc_dirs /usr/${LINDQAR_CROSS_TRIPLE}/lib/pkgconfig)
  if(LINDQAR_TARGET_ROOT)
    list(APPEND lindqar_pc_dirs ${LINDQAR_TARGET_ROOT}/usr/lib/${LINDQAR_CROSS_TRIPLE}/pkgconfig
         ${LINDQAR_TARGET_ROOT}/usr/share/pkgconfig)
  endif()
  list(APPEND lindqar_pc_dirs /usr/lib/${LINDQAR_CROSS_TRIPLE}/pkgconfig /usr/share/pkgconfig)
  string(REPLACE ";" ":" lindqar_pc_dirs "${lindqar_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${lindqar_pc_dirs}")
endif()

# ctest, test discovery and the tests' own child programs start the target's programs
# through qemu's user-mode emulator (no binfmt handler is needed): -L gives the cross
# compiler's tree as the root of the guest's loader and libraries. The guest's library
# path names that tree first, so that a newer libc of the target that a multiarch package
# brought into /lib/<triple> (zlib1g-dev:arm64 does) is not mixed with the cross loader
# (threads and fork then hang), and then the unpacked packages.
find_program(LINDQAR_QEMU NAMES qemu-${LINDQAR_QEMU_ARCH} qemu-${LINDQAR_QEMU_ARCH}-static NO_CMAKE_FIND_ROOT_PATH)
if(LINDQAR_QEMU)
  set(lindqar_guest_libs /usr/${LINDQAR_CROSS_TRIPLE}/lib)
  if(LINDQAR_TARGET_ROOT AND IS_DIRECTORY "${LINDQAR_TARGET_ROOT}")
    list(APPEND lindqar_guest_libs ${LINDQAR_TARGET_ROOT}/usr/lib/${LINDQAR_CROSS_TRIPLE})
  endif()
  string(REPLACE ";" ":" lindqar_guest_libs "${lindqar_guest_libs}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LINDQAR_QEMU} -L /usr/${LINDQAR_CROSS_TRIPLE}
      -E LD_LIBRARY_PATH=${lindqar_guest_libs})
endif()
