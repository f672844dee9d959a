// SPDX-License-Identifier: MIT
/// @file
/// The whole public interface of lindqar70.
///
/// @code
///   #include <lindqar/lindqar.h>
///
///   CString cns = lindqar::qevSearchWdirs("user.cns", 0, 0);
/// @endcode
///
/// The headers it includes, each of which also stands alone:
/// | Header                     | Declares                                                    |
/// | -------------------------- | ----------------------------------------------------------- |
/// | `<lindqar/platform.h>`     | the stand-in platform types: CString, the collections, ...  |
/// | `<lindqar/frame.h>`        | the process-wide objects and the working-directory list     |
/// | `<lindqar/strings.h>`      | string utilities: delimited lists, names, checks, ordering  |
/// | `<lindqar/paths.h>`        | path text, path resolution, file-system queries, file copy  |
/// | `<lindqar/environment.h>`  | the installation environment, settings files, product flows |
/// | `<lindqar/identity.h>`     | the CRC-32 engine, the user identity record, time stamps    |
/// | `<lindqar/version.h>`      | the headers' and the loaded library's version (generated)   |
#ifndef LINDQAR_LINDQAR_H
#define LINDQAR_LINDQAR_H

#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/identity.h>
#include <lindqar/paths.h>
#include <lindqar/platform.h>
#include <lindqar/strings.h>
#include <lindqar/version.h>

/// @namespace lindqar
/// The library's own functions, classes and process-wide objects.
///
/// The stand-in platform types (CString, CStringList, CFile, ...) keep the platform's global
/// names, so that host code written against the platform compiles unchanged.

#endif  // LINDQAR_LINDQAR_H
