# SPDX-License-Identifier: MIT
# The bulk CRC-32 kernel: Intel ISA-L (runtime CPU dispatch, carry-less multiply folding)
# when it is there, else the library's own portable kernel.
#
#   LINDQAR_WITH_ISAL=AUTO  use ISA-L on Linux when configure finds it (the default)
#   LINDQAR_WITH_ISAL=ON    require it: configure fails when it is not found
#   LINDQAR_WITH_ISAL=OFF   always the portable kernel
#
# ISA-L (cmake/FindISAL.cmake, the imported target ISAL::ISAL) is linked PRIVATE: hosts see
# only lindqar70's own interface; a shared lindqar70 needs libisal at run time, a static one
# passes it on to its hosts (cmake/dependencies.cmake). The kernel's code
# (identity/crc32_kernel.h) tests the macro LINDQAR_HAVE_ISAL.
if(NOT LINDQAR_WITH_ISAL MATCHES "^(AUTO|ON|OFF)$")
  message(FATAL_ERROR "LINDQAR_WITH_ISAL must be AUTO, ON or OFF, not '${LINDQAR_WITH_ISAL}'")
endif()

set(LINDQAR_CRC_USE_ISAL FALSE)
if(NOT LINDQAR_WITH_ISAL STREQUAL "OFF")
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(ISAL MODULE QUIET)
    set(LINDQAR_CRC_USE_ISAL ${ISAL_FOUND})
  endif()
  if(NOT LINDQAR_CRC_USE_ISAL AND LINDQAR_WITH_ISAL STREQUAL "ON")
    message(FATAL_ERROR "LINDQAR_WITH_ISAL=ON, but ISA-L (isa-l/crc.h and libisal, Debian: "
                        "libisal-dev) was not found for this target (it is used on Linux only)")
  endif()
endif()

# The short-text kernel of StringCrc32 (identity/crc32_wide_text.cpp, AVX-512 chosen at run
# time) is built for 64-bit x86 with GCC or Clang, except on Windows: GCC there does not
# align the stack for spilled 64-byte registers (GCC bug 54412), so a spill would fault.
set(LINDQAR_CRC_WIDE_TEXT FALSE)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  set(LINDQAR_CRC_WIDE_TEXT TRUE)
endif()

# Gives `target` what code that includes identity/crc32_kernel.h or
# identity/crc32_wide_text.h needs: the library itself, its fault-injection copy, and the
# CRC benchmark and fuzz target, which run the internal kernel directly.
function(lindqar_crc_kernel_settings target)
  if(LINDQAR_CRC_USE_ISAL)
    target_link_libraries(${target} PRIVATE ISAL::ISAL)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_ISAL=1)
  endif()
  if(LINDQAR_CRC_WIDE_TEXT)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_WIDE_TEXT=1)
  endif()
endfunction()

lindqar_crc_kernel_settings(lindqar70)
if(LINDQAR_CRC_USE_ISAL)
  lindqar_declare_dependency(PACKAGE ISAL FIND_MODULE cmake/FindISAL.cmake
                             PKG_CONFIG libisal LIBS -lisal)
  message(STATUS "lindqar70 CRC-32 bulk kernel: ISA-L (${ISAL_LIBRARY})")
else()
  message(STATUS "lindqar70 CRC-32 bulk kernel: portable")
endif()
if(LINDQAR_CRC_WIDE_TEXT)
  message(STATUS "lindqar70 CRC-32 short texts: AVX-512 kernel where the processor has it")
endif()
