// SPDX-License-Identifier: MIT
/// @file
/// The platform's basic types: the integer and text-pointer names its interfaces are
/// written in, TRUE and FALSE, and POSITION, the opaque cursor of list and map walks.
///
/// @code
///   BOOL found = FALSE;
///   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) { ... }
/// @endcode
///
/// BOOL is an int, not a bool: any non-zero value is true, and functions of the platform
/// return TRUE (1) or FALSE (0). INT_PTR is as wide as a pointer, so counts and indices of
/// the collections are 64-bit on 64-bit systems.
#ifndef LINDQAR_PLATFORM_TYPES_H
#define LINDQAR_PLATFORM_TYPES_H

#include <cstdint>

/// @addtogroup platform_types
/// @{

/// The platform's truth value: an int, where any non-zero value is true.
using BOOL = int;
/// An unsigned 8-bit byte.
using BYTE = unsigned char;
/// An unsigned int.
using UINT = unsigned int;
/// A signed integer as wide as a pointer: the collections' counts and indices.
using INT_PTR = std::intptr_t;
/// An unsigned 64-bit integer.
using ULONGLONG = unsigned long long;
/// A pointer to constant 8-bit text.
using LPCSTR = const char*;
/// A pointer to constant text; text is 8-bit, so the same as LPCSTR.
using LPCTSTR = const char*;
/// A pointer to writable 8-bit text.
using LPSTR = char*;
/// A pointer to writable text; text is 8-bit, so the same as LPSTR.
using LPTSTR = char*;
#ifndef TRUE
/// The BOOL value the platform's functions return for true.
#define TRUE 1
#endif
#ifndef FALSE
/// The BOOL value for false.
#define FALSE 0
#endif

/// The type a POSITION points to; it has no members.
struct __POSITION {};
/// An opaque position in a list or map walk; null ends the walk.
using POSITION = __POSITION*;

/// @}

#endif  // LINDQAR_PLATFORM_TYPES_H
