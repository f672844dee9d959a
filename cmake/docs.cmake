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
add_custom_target(docs
  COMMAND Doxygen::doxygen ${CMAKE_CURRENT_BINARY_DIR}/docs/Doxyfile
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/docs
  COMMENT "API reference: ${CMAKE_CURRENT_BINARY_DIR}/docs/html/index.html"
  VERBATIM)
