# SPDX-License-Identifier: MIT
# The CRC-32 kernels (identity/crc32_kernel.h): the library's own folding kernels for x86
# (PCLMULQDQ; VPCLMULQDQ on 32- and 64-byte registers) and AArch64 (the CRC32 instructions,
# PMULL), each chosen at run time where the processor has its instructions; the portable
# kernel everywhere else. The library links nothing for them (Intel ISA-L is the
# benchmarks' peer only, bench/CMakeLists.txt).
# x86, 64 and 32 bits, with GCC or Clang: the folding kernels (identity/crc32_x86.cpp), whose
# functions name their instructions in target attributes, so that the rest of the build
# stays at the compiler's baseline. On 64-bit x86 the short-text kernel of StringCrc32 too
# (identity/crc32_wide_text.cpp, AVX-512 chosen at run time). On Windows, whose stack is
# aligned to 16 bytes only, GCC spills 32- and 64-byte registers with unaligned moves (GCC
# 12 here; older ones did not, GCC bug 54412), which the Windows tests check in the DLL
# (cmake/check_wide_spills.cmake).
set(LINDQAR_CRC_CLMUL FALSE)
set(LINDQAR_CRC_WIDE_TEXT FALSE)
set(LINDQAR_CRC_ARM FALSE)
set(LINDQAR_CRC_ARM_BY_ATTRIBUTE FALSE)
set(LINDQAR_CRC_ARM_PMULL FALSE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    set(LINDQAR_CRC_CLMUL TRUE)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(LINDQAR_CRC_WIDE_TEXT TRUE)
    endif()
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$" AND CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    # The CRC32 instructions (identity/crc32_arm.cpp), used where the system reports them
    # (os::processorHasArmCrc32). Debian's default target, armv8-a, leaves them out: the
    # kernel's function then names them in a target attribute (GCC's "+crc"), so that the
    # rest of the build stays at the baseline. A compiler that targets them already
    # (-march=armv8.1-a or later, or armv8-a+crc) needs no attribute.
    include(CheckCXXSourceCompiles)
    check_cxx_source_compiles("#if !defined(__ARM_FEATURE_CRC32)\n#error no CRC32\n#endif\nint main() {}"
                              LINDQAR_COMPILER_TARGETS_ARM_CRC)
    if(NOT LINDQAR_COMPILER_TARGETS_ARM_CRC)
      check_cxx_source_compiles(
        "#include <arm_acle.h>\n#include <cstdint>\n__attribute__((target(\"+crc\"))) std::uint32_t Step(std::uint32_t crc, std::uint64_t word) { return __crc32d(crc, word); }\nint main() { return static_cast<int>(Step(0, 1)); }"
        LINDQAR_COMPILER_HAS_ARM_CRC_ATTRIBUTE)
      set(LINDQAR_CRC_ARM_BY_ATTRIBUTE ${LINDQAR_COMPILER_HAS_ARM_CRC_ATTRIBUTE})
    endif()
    if(LINDQAR_COMPILER_TARGETS_ARM_CRC OR LINDQAR_CRC_ARM_BY_ATTRIBUTE)
      set(LINDQAR_CRC_ARM TRUE)
      # The PMULL kernel beside it, named in a target attribute as well.
      check_cxx_source_compiles(
        "#include <arm_neon.h>\n__attribute__((target(\"+crc+crypto\"))) poly128_t Product(poly64_t a, poly64_t b) { return vmull_p64(a, b); }\nint main() { return static_cast<int>(static_cast<unsigned long long>(Product(1, 1))); }"
        LINDQAR_COMPILER_HAS_ARM_PMULL_ATTRIBUTE)
      set(LINDQAR_CRC_ARM_PMULL ${LINDQAR_COMPILER_HAS_ARM_PMULL_ATTRIBUTE})
    endif()
  endif()
endif()

# The kernels' sources, which are part of the library and are compiled again into the
# programs that run the internal kernels directly (the CRC tests, benchmark and fuzz
# target) when the library is shared and keeps them hidden; with them the system's word
# on the processor (os/processor.cpp), which the kernels' choice asks.
set(LINDQAR_CRC_PROCESSOR_SOURCE ${PROJECT_SOURCE_DIR}/os/processor.cpp)
set(LINDQAR_CRC_KERNEL_SOURCES
    ${PROJECT_SOURCE_DIR}/identity/crc32_kernel.cpp ${PROJECT_SOURCE_DIR}/identity/crc32_x86.cpp
    ${PROJECT_SOURCE_DIR}/identity/crc32_arm.cpp ${PROJECT_SOURCE_DIR}/identity/crc32_wide_text.cpp
    ${LINDQAR_CRC_PROCESSOR_SOURCE})

# Gives `target` what code that includes the kernels' headers needs: the library itself
# and its fault-injection copy (KERNELS_INSIDE), and the programs above, which get the
# kernels' sources too when the library is shared.
function(lindqar_crc_kernel_settings target)
  cmake_parse_arguments(ARG "KERNELS_INSIDE" "" "" ${ARGN})
  if(LINDQAR_CRC_CLMUL)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_CLMUL=1)
  endif()
  if(LINDQAR_CRC_WIDE_TEXT)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_WIDE_TEXT=1)
  endif()
  if(LINDQAR_CRC_ARM)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_ARM_CRC=1)
  endif()
  if(LINDQAR_CRC_ARM_BY_ATTRIBUTE)
    target_compile_definitions(${target} PRIVATE LINDQAR_ARM_CRC_BY_ATTRIBUTE=1)
  endif()
  if(LINDQAR_CRC_ARM_PMULL)
    target_compile_definitions(${target} PRIVATE LINDQAR_HAVE_ARM_PMULL=1)
  endif()
  get_target_property(library_type lindqar70 TYPE)
  if(ARG_KERNELS_INSIDE)
    target_sources(${target} PRIVATE ${LINDQAR_CRC_PROCESSOR_SOURCE})
  elseif(library_type STREQUAL "SHARED_LIBRARY")
    target_sources(${target} PRIVATE ${LINDQAR_CRC_KERNEL_SOURCES})
  endif()
endfunction()

lindqar_crc_kernel_settings(lindqar70 KERNELS_INSIDE)
set(kernels "portable")
if(LINDQAR_CRC_CLMUL)
  string(PREPEND kernels "AVX-512, VPCLMULQDQ, PCLMULQDQ, ")
endif()
if(LINDQAR_CRC_ARM_BY_ATTRIBUTE)
  string(PREPEND kernels "CRC32 instructions where the processor has them, ")
elseif(LINDQAR_CRC_ARM)
  string(PREPEND kernels "CRC32 instructions, ")
endif()
if(LINDQAR_CRC_ARM_PMULL)
  string(PREPEND kernels "PMULL with CRC32 where the processor has them, ")
endif()
message(STATUS "lindqar70 CRC-32 kernels: ${kernels}")
if(LINDQAR_CRC_WIDE_TEXT)
  message(STATUS "lindqar70 CRC-32 short texts: AVX-512 kernel where the processor has it")
endif()
