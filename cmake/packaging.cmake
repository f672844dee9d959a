# SPDX-License-Identifier: MIT
# Packages of what `cmake --install` puts in place (cmake/install.cmake), made with cpack
# in a build folder (the package presets do it: `cpack --preset deb`):
#   Linux    two Debian packages: lindqar70 (the shared library and the tool, with the
#            libraries they need at run time found by dpkg-shlibdeps) and lindqar70-dev
#            (headers, CMake package, pkg-config file, the library's link name)
#   Windows  one zip of the whole installation: DLL, import library, headers, CMake package,
#            pkg-config file and the tool, and on 32 bits the compiler's run-time DLLs
set(CPACK_PACKAGE_NAME lindqar70)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "lindqar70")
set(CPACK_PACKAGE_CONTACT "lindqar70 maintainers <maintainers@lindqar70.invalid>")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
# Debug information stays in the build tree; the packages carry stripped binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "lindqar70 library and tool")
set(CPACK_COMPONENT_DEV_DISPLAY_NAME "lindqar70 development files")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME lindqar70)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "The lindqar70 shared library and the lindqar command-line tool.")
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME lindqar70-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "Headers, CMake package and pkg-config file of lindqar70.")
endif()
include(CPack)
