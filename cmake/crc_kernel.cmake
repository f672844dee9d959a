# The bulk CRC-32 kernel: Intel ISA-L (runtime CPU dispatch, carry-less multiply folding)
# when it is there, else the library's own portable kernel.
#
#   LINDQAR_WITH_ISAL=AUTO  use ISA-L on Linux when configure finds it (the default)
#   LINDQAR_WITH_ISAL=ON    require it: configure fails when it is not found
#   LINDQAR_WITH_ISAL=OFF   always the portable kernel
#
# ISA-L is linked PRIVATE: hosts see only lindqar70's own interface. The code tests the
# macro LINDQAR_HAVE_ISAL.
if(NOT LINDQAR_WITH_ISAL MATCHES "^(AUTO|ON|OFF)$")
  message(FATAL_ERROR "LINDQAR_WITH_ISAL must be AUTO, ON or OFF, not '${LINDQAR_WITH_ISAL}'")
endif()
set(LINDQAR_CRC_KERNEL "portable")
if(NOT LINDQAR_WITH_ISAL STREQUAL "OFF")
  unset(LINDQAR_ISAL_LIBRARY)
  unset(LINDQAR_ISAL_INCLUDE_DIR)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
      pkg_check_modules(LINDQAR_PC_ISAL QUIET libisal)
    endif()
    find_path(LINDQAR_ISAL_INCLUDE_DIR isa-l/crc.h HINTS ${LINDQAR_PC_ISAL_INCLUDE_DIRS})
    find_library(LINDQAR_ISAL_LIBRARY NAMES isal HINTS ${LINDQAR_PC_ISAL_LIBRARY_DIRS})
  endif()
  if(LINDQAR_ISAL_INCLUDE_DIR AND LINDQAR_ISAL_LIBRARY)
    target_include_directories(lindqar70 PRIVATE ${LINDQAR_ISAL_INCLUDE_DIR})
    target_link_libraries(lindqar70 PRIVATE ${LINDQAR_ISAL_LIBRARY})
    target_compile_definitions(lindqar70 PRIVATE LINDQAR_HAVE_ISAL=1)
    set(LINDQAR_CRC_KERNEL "ISA-L (${LINDQAR_ISAL_LIBRARY})")
  elseif(LINDQAR_WITH_ISAL STREQUAL "ON")
    message(FATAL_ERROR "LINDQAR_WITH_ISAL=ON, but ISA-L (isa-l/crc.h and libisal, Debian: "
                        "libisal-dev) was not found for this target (it is used on Linux only)")
  endif()
endif()
message(STATUS "lindqar70 CRC-32 bulk kernel: ${LINDQAR_CRC_KERNEL}")
