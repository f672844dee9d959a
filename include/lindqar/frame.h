// SPDX-License-Identifier: MIT
/// @file
/// The library's process-wide objects and the accessors of the working-directory list.
///
/// @code
///   lindqar::qevGetWdirs().AddTail("C:\\work");   // the same list as lindqar::g_slWdir
/// @endcode
///
/// The objects are constructed when the library is loaded, in this order: the class-wide
/// list of user identity records, g_strEmptyString, g_strEmptySTDString, g_slWdir,
/// g_versionPrefix, then the library's own caches; they are destroyed in the reverse order
/// when it is unloaded.
///
/// Threads. The exported objects are plain objects without a lock: any number of threads
/// may read them while none changes them, but a change (qevInitWdirs, qevSetVersionPrefix,
/// a host's own edit) must not overlap any other use of the same object. The library's own
/// caches (installation root, platform name, flow answers, CTE mode) are safe from several
/// threads at once (environment.h).
#ifndef LINDQAR_FRAME_H
#define LINDQAR_FRAME_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

#include <string>

namespace lindqar {

/// @addtogroup frame
/// @{

/// A shared empty string; the library returns copies of it when there is nothing to return.
LINDQAR_API extern CString g_strEmptyString;
/// A shared empty standard string for hosts; the library never reads or writes it.
LINDQAR_API extern std::string g_strEmptySTDString;
/// The working directories, head first (filled by qevInitWdirs; hosts may edit it).
LINDQAR_API extern CStringList g_slWdir;
/// The folder put between a working directory and the name sought; empty for none.
LINDQAR_API extern CString g_versionPrefix;

/// g_slWdir itself, modifiable; the reference lasts until the library unloads.
LINDQAR_API CStringList& qevGetWdirs();
/// The same as qevGetWdirs: g_slWdir itself.
LINDQAR_API CStringList& qevGetWdir();

/// @}

}  // namespace lindqar

#endif  // LINDQAR_FRAME_H
