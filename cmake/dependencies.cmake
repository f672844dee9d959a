# SPDX-License-Identifier: MIT
# The optional libraries that lindqar70 links, each declared once, so that the installed
# package names them to its hosts as far as they need them:
# - a shared lindqar70 carries them itself (its NEEDED entries): hosts link nothing more;
# - a static one passes them on: the exported target names the imported target,
#   lindqar70Config.cmake finds its package with find_dependency, and lindqar70.pc lists it
#   in Requires.private (a pkg-config module the build machine knows) or Libs.private.
#
#   lindqar_declare_dependency(PACKAGE ISAL FIND_MODULE cmake/FindISAL.cmake
#                              PKG_CONFIG libisal LIBS -lisal)
#
# PACKAGE is the name find_package takes; FIND_MODULE a Find<PACKAGE>.cmake of this project
# to ship with the package (none for CMake's own modules, such as FindZLIB); PKG_CONFIG the
# module to require when pkg-config has it, else LIBS goes into Libs.private. The caller
# links the imported target to lindqar70 itself.
function(lindqar_declare_dependency)
  cmake_parse_arguments(ARG "" "PACKAGE;FIND_MODULE;PKG_CONFIG" "LIBS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LINDQAR_DEPENDENCY_PACKAGES ${ARG_PACKAGE})
  if(ARG_FIND_MODULE)
    set_property(GLOBAL APPEND PROPERTY LINDQAR_DEPENDENCY_FIND_MODULES
                 ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FIND_MODULE})
  endif()
  set(known FALSE)
  if(ARG_PKG_CONFIG)
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
      pkg_check_modules(LINDQAR_DEPENDENCY_${ARG_PACKAGE} QUIET ${ARG_PKG_CONFIG})
      set(known ${LINDQAR_DEPENDENCY_${ARG_PACKAGE}_FOUND})
    endif()
  endif()
  if(known)
    set_property(GLOBAL APPEND PROPERTY LINDQAR_PC_REQUIRES_PRIVATE ${ARG_PKG_CONFIG})
  else()
    set_property(GLOBAL APPEND PROPERTY LINDQAR_PC_LIBS_PRIVATE ${ARG_LIBS})
  endif()
endfunction()
