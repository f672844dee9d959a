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

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned int UINT;
typedef std::intptr_t INT_PTR;
typedef unsigned long long ULONGLONG;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef char* LPSTR;
typedef char* LPTSTR;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// An opaque position in a list or map walk; null ends the walk.
struct __POSITION {};
typedef __POSITION* POSITION;

#endif  // LINDQAR_PLATFORM_TYPES_H
