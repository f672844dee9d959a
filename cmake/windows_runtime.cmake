# SPDX-License-Identifier: MIT
# The compiler's run-time (libstdc++, libgcc, winpthread) of the Windows build's modules.
#
# 64-bit Windows unwinds with the system's table-based SEH: each module may carry its own
# static copy of the run-time, and an exception the DLL throws still reaches a catch in the
# program. There the DLL and the programs are linked -static, and a host ships nothing but
# lindqar70.dll.
#
# 32-bit mingw-w64 unwinds with DWARF-2 tables that each copy of libgcc registers for its
# own module only: with one static copy in the DLL and another in the program, an exception
# the DLL throws (CFileException*, CInvalidArgException*) finds no handler and ends in
# terminate. There the DLL and every program link the shared run-time, one copy for the
# whole process: libgcc_s_dw2-1.dll, libstdc++-6.dll and libwinpthread-1.dll, which are
# copied beside lindqar70.dll. A static library is part of its program's own module and
# needs neither arrangement.
#
# A host built with the compiler's defaults links the shared run-time on both word sizes.
# So the installation (and its zip) carries the run-time DLLs beside lindqar70.dll on 64
# bits too (libgcc_s_seh-1.dll there), and the CMake package's
# lindqar70_copy_runtime_dlls puts them beside a host's program.
#   LINDQAR_WINDOWS_RUNTIME_DLLS  the run-time DLLs lindqar70.dll itself needs (32 bits)
#   LINDQAR_WINDOWS_HOST_DLLS     the run-time DLLs installed for hosts (both)
set(LINDQAR_WINDOWS_RUNTIME_DLLS "")
set(LINDQAR_WINDOWS_HOST_DLLS "")
if(MINGW AND BUILD_SHARED_LIBS)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(libgcc libgcc_s_dw2-1.dll)
  else()
    set(libgcc libgcc_s_seh-1.dll)
  endif()
  foreach(dll IN ITEMS ${libgcc} libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The compiler echoes a name it cannot find as it was given.
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}: the DLL's hosts need the "
                          "compiler's shared run-time beside it")
    endif()
    # A copy without debug information (libstdc++-6.dll is some 20 MiB with it); the unwind
    # tables are no debug information and stay.
    set(copy ${CMAKE_BINARY_DIR}/windows-runtime/${dll})
    if(NOT EXISTS "${copy}" OR "${path}" IS_NEWER_THAN "${copy}")
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/windows-runtime)
      execute_process(COMMAND ${CMAKE_STRIP} --strip-debug -o ${copy} ${path} RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CMAKE_STRIP} could not copy ${path}")
      endif()
    endif()
    list(APPEND LINDQAR_WINDOWS_HOST_DLLS "${copy}")
  endforeach()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LINDQAR_WINDOWS_RUNTIME_DLLS ${LINDQAR_WINDOWS_HOST_DLLS})
  endif()
endif()
# Their names, for the CMake package's lindqar70_copy_runtime_dlls.
set(LINDQAR_WINDOWS_RUNTIME_DLL_NAMES "")
foreach(dll IN LISTS LINDQAR_WINDOWS_HOST_DLLS)
  get_filename_component(name "${dll}" NAME)
  list(APPEND LINDQAR_WINDOWS_RUNTIME_DLL_NAMES "${name}")
endforeach()

# Links `target` (the library or a program of this project) with the run-time as said
# above; a program also gets lindqar70.dll (and the run-time DLLs, where they are shared)
# copied beside it, so that it starts from the build tree, under Wine too.
function(lindqar_windows_runtime target)
  if(NOT WIN32)
    return()
  endif()
  if(NOT LINDQAR_WINDOWS_RUNTIME_DLLS)
    target_link_options(${target} PRIVATE -static)
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(library_type lindqar70 TYPE)
  if(type STREQUAL "EXECUTABLE" AND library_type STREQUAL "SHARED_LIBRARY")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:lindqar70>
              ${LINDQAR_WINDOWS_RUNTIME_DLLS} $<TARGET_FILE_DIR:${target}>)
  endif()
endfunction()
