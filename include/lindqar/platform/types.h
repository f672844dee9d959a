// The platform's basic types: the integer and text-pointer names its interfaces are
// written in, TRUE and FALSE, and POSITION, the opaque cursor of list and map walks.
//
//   BOOL found = FALSE;
//   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) { ... }
//
// BOOL is an int, not a bool: any non-zero value is true, and functions of the platform
// return TRUE (1) or FALSE (0). INT_PTR is as wide as a pointer, so counts and indices of
// the collections are 64-bit on 64-bit systems.
#ifndef LINDQAR_PLATFORM_TYPES_H
#define LINDQAR_PLATFORM_TYPES_H

#include <cstdint>

using BOOL = int;
using BYTE = unsigned char;
using UINT = unsigned int;
using INT_PTR = std::intptr_t;
using ULONGLONG = unsigned long long;
using LPCSTR = const char*;
using LPCTSTR = const char*;
using LPSTR = char*;
using LPTSTR = char*;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// An opaque position in a list or map walk; null ends the walk.
struct __POSITION {};
using POSITION = __POSITION*;

#endif  // LINDQAR_PLATFORM_TYPES_H
