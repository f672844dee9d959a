# SPDX-License-Identifier: MIT
# Checks that the Windows DLL moves no 32- or 64-byte register to or from the stack with an
# aligned move (run by ctest in the cross builds):
#   cmake -DOBJDUMP=<objdump> -DDLL=<lindqar70.dll> -P cmake/check_wide_spills.cmake
# Windows aligns the stack to 16 bytes only, and GCC cannot realign it in functions that
# unwind by the system's tables (GCC bug 54412): an aligned spill of a 32- or 64-byte
# register (VMOVDQA, VMOVAPS, ...) there would fault. The library's wide kernels
# (identity/crc32_x86.cpp, identity/crc32_wide_text.cpp) keep their registers or spill
# them with unaligned moves, which this check holds them to.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${DLL} OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${DLL} failed")
endif()
string(REGEX MATCHALL "[^\n]*vmov(dqa|dqa32|dqa64|aps|apd)[ \t]+[^\n]*%[yz]mm[0-9]+[^\n]*\\(%[re](sp|bp)\\)[^\n]*"
       spills_to "${code}")
string(REGEX MATCHALL "[^\n]*vmov(dqa|dqa32|dqa64|aps|apd)[ \t]+[^\n]*\\(%[re](sp|bp)\\)[^\n]*%[yz]mm[0-9]+[^\n]*"
       spills_from "${code}")
set(spills ${spills_to} ${spills_from})
list(LENGTH spills count)
if(count GREATER 0)
  list(JOIN spills "\n" listed)
  message(FATAL_ERROR "${DLL}: ${count} aligned moves of 32- or 64-byte registers on the stack:\n${listed}")
endif()
if(NOT code MATCHES "vpclmul")
  message(FATAL_ERROR "${DLL} holds no VPCLMULQDQ kernel: the check has nothing to look at")
endif()
message(STATUS "${DLL}: no aligned 32- or 64-byte move on the stack")
