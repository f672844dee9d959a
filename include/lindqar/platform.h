// SPDX-License-Identifier: MIT
/// @file
/// The stand-in platform types: the string, collection, run-time class, exception and file
/// types that hosts of this library were written against, with the platform's own names and
/// member names, so that host code compiles against them unchanged.
///
/// @code
///   CStringList list;
///   list.AddTail("a");
///   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
///     const CString& item = list.GetNext(pos);   // reading past the end throws
///   }
/// @endcode
///
/// Text is 8-bit throughout. Comparisons take bytes unsigned; case folding touches only the
/// ASCII letters, whatever the locale. Guards throw heap-allocated exceptions the way the
/// platform does (`throw new CInvalidArgException`): a catcher calls `e->Delete()`.
/// Exhausted memory surfaces as std::bad_alloc.
///
/// This header includes every family; each also has a header of its own that stands alone:
/// | Header                              | Declares                                            |
/// | ----------------------------------- | --------------------------------------------------- |
/// | `<lindqar/platform/types.h>`        | BOOL, UINT, INT_PTR, ..., POSITION                  |
/// | `<lindqar/platform/cstring.h>`      | CString                                             |
/// | `<lindqar/platform/runtime_class.h>`| CObject, CRuntimeClass, CCmdTarget, message maps    |
/// | `<lindqar/platform/exceptions.h>`   | CException, CInvalidArgException, CFileException    |
/// | `<lindqar/platform/lists.h>`        | CStringList, CPtrList, CObList                      |
/// | `<lindqar/platform/string_array.h>` | CStringArray                                        |
/// | `<lindqar/platform/maps.h>`         | CMapStringToString, CMapStringToOb, CMapStringToPtr |
/// | `<lindqar/platform/file.h>`         | CFile, CFileStatus                                  |
#ifndef LINDQAR_PLATFORM_H
#define LINDQAR_PLATFORM_H

#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>
#include <lindqar/platform/file.h>
#include <lindqar/platform/lists.h>
#include <lindqar/platform/maps.h>
#include <lindqar/platform/runtime_class.h>
#include <lindqar/platform/string_array.h>
#include <lindqar/platform/types.h>

#include <new>  // std::bad_alloc, which exhausted memory throws

#endif  // LINDQAR_PLATFORM_H
