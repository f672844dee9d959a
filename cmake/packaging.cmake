# SPDX-License-Identifier: MIT
# Packages of what `cmake --install` puts in place (cmake/install.cmake), made with cpack
# in a build folder (the workflow presets do it: `cmake --workflow --preset deb`):
#   Linux    three Debian packages, split as Debian splits a library (the deb preset, a
#            Release build for /usr with Debian's hardening flags):
#              liblindqar70-7    the shared library in the multiarch folder, with its shlibs
#                                file and the ldconfig trigger
#              liblindqar70-dev  headers, the link name, the CMake package, lindqar70.pc
#              lindqar           the tool, its manual page and bash completion
#            each with the DEP-5 copyright file and changelog.Debian.gz in
#            /usr/share/doc/<package>
#   Windows  one zip of the whole installation (the windows-release presets): DLL, import
#            library, headers, CMake package, pkg-config file, the tool and the compiler's
#            run-time DLLs
set(CPACK_PACKAGE_NAME lindqar70)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The Debian packages have summaries of their own (below).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/cpack_options.cmake)
set(CPACK_PACKAGE_VENDOR "lindqar70")
set(CPACK_PACKAGE_CONTACT "lindqar70 maintainers <maintainers@lindqar70.invalid>")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
# Debug information stays in the build tree; the packages carry stripped binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "lindqar70 shared library")
set(CPACK_COMPONENT_DEV_DISPLAY_NAME "lindqar70 development files")
set(CPACK_COMPONENT_TOOL_DISPLAY_NAME "lindqar command-line tool")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)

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
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SOURCE lindqar70)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The tool's own library is in the package being made, not yet on the system: the
  # dependency on it comes from CPACK_COMPONENT_TOOL_DEPENDS.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liblindqar70-${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "shared utility library of a desktop suite
lindqar70 finds a suite's data and settings files along a working-directory
search path and under its installation root, tells the product flow, works
on path text, splits and joins delimited strings, orders strings naturally,
compares versions, checksums files with CRC-32 and describes the running
instance.

This package holds the shared library.")
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME liblindqar70-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_MULTIARCH same)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "shared utility library of a desktop suite - development files
lindqar70 finds a suite's data and settings files along a working-directory
search path and under its installation root, tells the product flow, works
on path text, splits and joins delimited strings, orders strings naturally,
compares versions, checksums files with CRC-32 and describes the running
instance.

This package holds the C++17 headers, the CMake package lindqar70 and the
pkg-config file lindqar70.pc.")
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME lindqar)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_TOOL_PACKAGE_MULTIARCH foreign)
  set(CPACK_DEBIAN_TOOL_DESCRIPTION "command-line tool of the lindqar70 library
lindqar shows what the lindqar70 library sees: the working directories,
settings files and product flow of an installation, and finds, fetches,
checksums, sorts, matches and compares as the library does.")

endif()
if(LINDQAR_DEBIAN_PACKAGES)
  # What Debian's policy asks of each package's /usr/share/doc/<package>: the licence as a
  # DEP-5 copyright file, and the Debian changelog compressed with gzip -9n (no name, no
  # time stamp, so that the package builds the same each time).
  find_program(LINDQAR_GZIP gzip REQUIRED)
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE licence)
  string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REGEX REPLACE "\n" "\n " licence "${licence}")
  set(debian ${CMAKE_CURRENT_BINARY_DIR}/debian)
  file(WRITE ${debian}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: lindqar70\n"
    "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
    "\n"
    "Files: *\n"
    "Copyright: 2026 The lindqar70 authors\n"
    "License: Expat\n"
    "\n"
    "License: Expat\n"
    " ${licence}\n")
  foreach(pair IN ITEMS "changelog;changelog.Debian.gz" "../../CHANGELOG.md;changelog.gz")
    list(GET pair 0 source)
    list(GET pair 1 target)
    execute_process(COMMAND ${LINDQAR_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/${source}
                    OUTPUT_FILE ${debian}/${target} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  foreach(component IN ITEMS runtime dev tool)
    string(TOUPPER ${component} upper)
    install(FILES ${debian}/copyright ${debian}/changelog.Debian.gz ${debian}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endforeach()
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/ldconfig_trigger.cmake)
endif()
include(CPack)
