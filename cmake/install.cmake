# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place, by component:
#   runtime  the shared library (the DLL on Windows, with the compiler's run-time DLLs a
#            host needs beside it) and the licence
#   tool     the tool, its manual page and bash completion (tools/lindqar installs them)
#   dev      headers, the link name or import library, a static library, the CMake package
#            lindqar70 and the pkg-config file lindqar70.pc
# Both file lists are relocatable: the CMake package and lindqar70.pc find the prefix from
# their own place, so a copied or moved prefix keeps working.
include(CMakePackageConfigHelpers)

install(TARGETS lindqar70 EXPORT lindqar70Targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
if(LINDQAR_WINDOWS_HOST_DLLS)
  install(FILES ${LINDQAR_WINDOWS_HOST_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()
# The licence goes with the library; the Debian packages carry it as their copyright files
# instead (cmake/packaging.cmake).
if(NOT LINDQAR_DEBIAN_PACKAGES)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
endif()
install(DIRECTORY include/lindqar DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/include/lindqar/export.h
              ${CMAKE_CURRENT_BINARY_DIR}/include/lindqar/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lindqar COMPONENT dev)

# ---- CMake package ------------------------------------------------------------------------
# The library links nothing but the C++ run-time, so a static lindqar70 passes nothing on.
set(LINDQAR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lindqar70)
install(EXPORT lindqar70Targets NAMESPACE lindqar:: DESTINATION ${LINDQAR_PACKAGE_DIR}
        COMPONENT dev)
configure_package_config_file(cmake/lindqar70Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/lindqar70Config.cmake
  INSTALL_DESTINATION ${LINDQAR_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/lindqar70ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lindqar70Config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/lindqar70ConfigVersion.cmake
        DESTINATION ${LINDQAR_PACKAGE_DIR} COMPONENT dev)

# ---- pkg-config -----------------------------------------------------------------------------
# The prefix is ${pcfiledir} (the folder lindqar70.pc is found in) climbed up to the
# installation's root. An absolute CMAKE_INSTALL_LIBDIR or CMAKE_INSTALL_INCLUDEDIR
# (-DCMAKE_INSTALL_LIBDIR=/opt/lib64) is written as it stands. Under /usr (a system
# package, which is never moved) the folders are written as they are, so that pkg-config
# recognises the system's include and library folders and prints no -I or -L for them. A
# static library also names what its hosts must define.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(LINDQAR_PC_PREFIX "/usr")
  set(LINDQAR_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
elseif(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(LINDQAR_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(LINDQAR_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH up /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(LINDQAR_PC_PREFIX "\${pcfiledir}/${up}")
  set(LINDQAR_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(LINDQAR_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  set(LINDQAR_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(LINDQAR_PC_CFLAGS "")
if(NOT BUILD_SHARED_LIBS)
  set(LINDQAR_PC_CFLAGS " -DLINDQAR_STATIC_DEFINE")
endif()
configure_file(cmake/lindqar70.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lindqar70.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lindqar70.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT dev)
