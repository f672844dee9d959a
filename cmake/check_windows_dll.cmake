# SPDX-License-Identifier: MIT
# Checks the export and import tables of the Windows DLL (run by ctest in the cross build):
#   cmake -DOBJDUMP=<objdump> -DDLL=<lindqar70.dll> [-DSHIPPED=<a.dll;b.dll>]
#         -P cmake/check_windows_dll.cmake
# - GetCFileExceptionMsg is exported under its plain, undecorated name (on 32 bits too,
#   where a cdecl function's object-file symbol carries a leading underscore and a stdcall
#   one an @n suffix: neither may show in the export name);
# - the DLL imports system DLLs and the SHIPPED ones only: the compiler's run-time DLLs that
#   are installed beside it on 32 bits (cmake/windows_runtime.cmake); on 64 bits the
#   run-time is linked in, and a host (or Wine) needs nothing beside lindqar70.dll.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

if(NOT table MATCHES "\\[ *[0-9]+\\] GetCFileExceptionMsg\n")
  message(FATAL_ERROR "${DLL} does not export GetCFileExceptionMsg under its plain name")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${table}")
set(allowed "kernel32.dll;advapi32.dll;msvcrt.dll")
foreach(name IN LISTS SHIPPED)
  string(TOLOWER "${name}" lower)
  list(APPEND allowed "${lower}")
endforeach()
set(names "")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" name "${line}")
  list(APPEND names ${name})
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST allowed)
    message(FATAL_ERROR "${DLL} needs ${name} at run time, which is not shipped beside it")
  endif()
endforeach()
list(JOIN names ", " names)
message(STATUS "${DLL}: exports GetCFileExceptionMsg; imports ${names}")
