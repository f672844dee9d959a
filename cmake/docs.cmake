# SPDX-License-Identifier: MIT
# The API reference of the public headers: `cmake --build --preset release --target docs`
# writes it to <build>/docs/html. The target exists where Doxygen is found (Debian:
# doxygen). Every public entity is documented, so a Doxygen warning fails the target
# (LINDQAR_DOCS_WARNINGS_AS_ERRORS, on by default; OFF only counts them).
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "lindqar70 API reference: Doxygen not found, no docs target")
  return()
endif()

if(LINDQAR_DOCS_WARNINGS_AS_ERRORS)
  set(LINDQAR_DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
else()
  set(LINDQAR_DOXYGEN_WARN_AS_ERROR NO)
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/docs/Doxyfile @ONLY)
# Doxygen reads the headers from one tree, as a host sees them installed: the source
# tree's include/lindqar with the generated version.h beside them (written afresh, so that
# a header removed from the source does not stay).
set(LINDQAR_DOCS_HEADERS ${CMAKE_CURRENT_BINARY_DIR}/docs/include/lindqar)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LINDQAR_DOCS_HEADERS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/include/lindqar ${LINDQAR_DOCS_HEADERS}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/include/lindqar/version.h ${LINDQAR_DOCS_HEADERS}
  COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/docs/Doxyfile
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/docs
  COMMENT "API reference: ${CMAKE_CURRENT_BINARY_DIR}/docs/html/index.html"
  VERBATIM)
