# SPDX-License-Identifier: MIT
# Finds Intel ISA-L, the storage acceleration library (isa-l/crc.h and libisal):
#
#   find_package(ISAL)     gives ISAL_FOUND, ISAL_VERSION and the imported target ISAL::ISAL
#
# pkg-config's libisal module, where there is one, hints where it is (its .pc files are
# looked up along CMAKE_PREFIX_PATH too); the usual search paths are tried after it.
# A library is only taken when a program that calls it links for the target: a cross
# build whose search paths reach the build machine's own libisal (Debian's multiarch
# layout puts / among the find roots) finds none, rather than one that fails to link.
# lindqar70's CMake package ships this file: a static lindqar70 finds its dependency with it.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  # A cross build asks pkg-config about the target's .pc files only: PKG_CONFIG_LIBDIR as
  # the toolchain file sets it, else the multiarch folders of the target's triple.
  set(isal_saved_libdir "$ENV{PKG_CONFIG_LIBDIR}")
  if(CMAKE_CROSSCOMPILING AND NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
    set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig")
  endif()
  pkg_check_modules(PC_ISAL QUIET libisal)
  if(isal_saved_libdir STREQUAL "")
    unset(ENV{PKG_CONFIG_LIBDIR})
  else()
    set(ENV{PKG_CONFIG_LIBDIR} "${isal_saved_libdir}")
  endif()
endif()
find_path(ISAL_INCLUDE_DIR isa-l/crc.h HINTS ${PC_ISAL_INCLUDE_DIRS})
find_library(ISAL_LIBRARY NAMES isal HINTS ${PC_ISAL_LIBRARY_DIRS})
set(ISAL_VERSION ${PC_ISAL_VERSION})
mark_as_advanced(ISAL_INCLUDE_DIR ISAL_LIBRARY)

# The link check, made again whenever the library found is another one.
if(ISAL_LIBRARY AND ISAL_INCLUDE_DIR AND NOT ISAL_CHECKED_LIBRARY STREQUAL ISAL_LIBRARY)
  get_property(isal_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(isal_check ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/FindISAL/check.c)
  if(NOT "C" IN_LIST isal_languages)
    set(isal_check ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/FindISAL/check.cpp)
  endif()
  file(WRITE ${isal_check} "#include <isa-l/crc.h>\n"
       "int main(void) { return (int)crc32_gzip_refl(0, (const unsigned char*)\"\", 0); }\n")
  try_compile(isal_links ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/FindISAL/build
              SOURCES ${isal_check}
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${ISAL_INCLUDE_DIR}"
              LINK_LIBRARIES ${ISAL_LIBRARY}
              OUTPUT_VARIABLE isal_link_output)
  set(ISAL_LINKS ${isal_links} CACHE INTERNAL "Whether ISAL_CHECKED_LIBRARY links for the target")
  set(ISAL_CHECKED_LIBRARY ${ISAL_LIBRARY} CACHE INTERNAL "The library that the link check of ISA-L tried")
endif()

set(isal_reason "")
if(ISAL_LIBRARY AND ISAL_INCLUDE_DIR AND NOT ISAL_LINKS)
  set(isal_reason REASON_FAILURE_MESSAGE "a program that calls ${ISAL_LIBRARY} does not link for this target")
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ISAL REQUIRED_VARS ISAL_LIBRARY ISAL_INCLUDE_DIR ISAL_LINKS
                                  VERSION_VAR ISAL_VERSION ${isal_reason})
if(ISAL_FOUND AND NOT TARGET ISAL::ISAL)
  add_library(ISAL::ISAL UNKNOWN IMPORTED)
  set_target_properties(ISAL::ISAL PROPERTIES
    IMPORTED_LOCATION "${ISAL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ISAL_INCLUDE_DIR}")
endif()
