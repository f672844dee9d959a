# Checks the export and import tables of the Windows DLL (run by ctest in the cross build):
#   cmake -DOBJDUMP=<objdump> -DDLL=<lindqar70.dll> -P cmake/check_windows_dll.cmake
# - GetCFileExceptionMsg is exported under its plain, undecorated name;
# - the DLL imports system DLLs only: the compiler's run-time is linked in, so a host (or
#   Wine) needs nothing beside it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

if(NOT table MATCHES "\\[ *[0-9]+\\] GetCFileExceptionMsg\n")
  message(FATAL_ERROR "${DLL} does not export GetCFileExceptionMsg under its plain name")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${table}")
set(system_dlls "kernel32.dll;advapi32.dll;msvcrt.dll")
set(names "")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" name "${line}")
  list(APPEND names ${name})
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST system_dlls)
    message(FATAL_ERROR "${DLL} needs ${name} at run time")
  endif()
endforeach()
list(JOIN names ", " names)
message(STATUS "${DLL}: exports GetCFileExceptionMsg; imports ${names}")
