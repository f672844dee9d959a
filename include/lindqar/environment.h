// SPDX-License-Identifier: MIT
/// @file
/// lindqar70: the installation environment — environment variables and the installation
/// root, the working-directory search path, settings-file locations, shared data files and
/// product flows.
///
/// @code
///   lindqar::qevInitWdirs();                                   // "WDIR" = "C:\w1;C:\w2"
///   CString cns = lindqar::qevSearchWdirs("user.cns", 0, 0);   // "C:\w1\user.cns" if there
/// @endcode
///
/// Everything the library knows about its installation comes from environment variables:
/// "WDIR" (working directories), "ZAV_HOME" (installation root), "ZAV_PLATFORM",
/// "ZAV_VERSION" (the running release), the flow switches "VEKT_TRAQ_FLOW" and
/// "VEKT_VY_FLOW", and "LOCALAPPDATA"/"APPDATA" for per-user files. Paths are built with
/// backslashes; the library's own text keeps them on every system.
///
/// Threads. Safe to call from several threads at once, first calls included: qevGetEnv,
/// qevGetZAV_HOME, qevGetZAV_PLATFORM, the four flow tests, qevIsCTEMode, qevSetCTEMode,
/// qevIsFlowNotSupportFeature, qevGetVxCnsFilePath, qevGetStandardINIFilePath,
/// qevGetAppDataPath and qevGetAppDataLocation; the values they keep are filled safely.
/// Not safe beside other calls:
///   - the working-directory list and the version prefix are plain shared objects:
///     qevInitWdirs and qevSetVersionPrefix (and a host's own edits of g_slWdir or
///     g_versionPrefix) must not overlap any call that reads them (qevSearchWdirs,
///     qevGetFirstWritableWdir, qevGetUserCnsFilePath(s), qevFindCopyOmraFile), while those
///     readers may run together;
///   - qevFindCopyOmraFile with a directory changes the process's current directory while
///     it searches: meanwhile no other thread may use the current directory or a relative
///     path (of this library or any other code);
///   - changing the environment (setenv, putenv) while another thread reads it is unsafe
///     in the C library itself, whatever this library does.
#ifndef LINDQAR_ENVIRONMENT_H
#define LINDQAR_ENVIRONMENT_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

#include <string>
#include <vector>

namespace lindqar {

/// @addtogroup environment
/// @{

// =======================================================================================
/// @name Environment variables and the installation root
/// @{

/// The value of an environment variable exactly as stored; empty when unset or unreadable.
/// No trimming, no separator or case change, no expansion. A null or empty name gives an
/// empty string without consulting the environment. A variable set to "" reads as unset.
LINDQAR_API std::string qevGetEnv(const char* name);
/// @copydoc qevGetEnv(const char*)
LINDQAR_API std::string qevGetEnv(const std::string& name);

/// The installation root, "ZAV_HOME", taken as it stands (trailing separators included).
/// The first non-empty value is kept for the life of the process: later changes of the
/// variable are not seen. While the variable is unset, every call reads it again. When
/// first calls race, they all return the one value kept.
LINDQAR_API CString qevGetZAV_HOME();
/// The platform name, "ZAV_PLATFORM", cached by the same rule, independently of the root.
LINDQAR_API CString qevGetZAV_PLATFORM();
/// @}

// =======================================================================================
/// @name Working-directory search path
/// g_slWdir (frame.h) holds the working directories, head first; g_versionPrefix, when not
/// empty, is a folder put between a working directory W and the name N: `W\P\N`. Searches
/// use the list as it stands; entries a host adds directly are used unchanged. Every
/// candidate costs exactly one file-system query; nothing is cached. Searches may run on
/// several threads together, but not while the list or the prefix changes.
/// @{

/// Rebuilds g_slWdir from "WDIR", a list separated by ";".
/// Each item loses its leading white space and is normalised by qevConvertPath; trailing
/// blanks stay. `C:/a/;;D:\b` gives `C:\a`, `D:\b` (a run of ";" is one cut), while `C:\a;`
/// gives `C:\a` and an empty entry.
LINDQAR_API void qevInitWdirs();

/// The first existing candidate for `name`, else empty.
/// Candidates, in order: with `inCurrentDir` non-zero the current directory C as `C\N`
/// (file) or `C\N/` (directory, note the slash), then each working directory W as `W\N` or
/// `W\N\` (`W\P\N`, `W\P\N\` with a prefix). `isDirectory` non-zero seeks a directory. The
/// text comes back exactly as built.
LINDQAR_API CString qevSearchWdirs(const char* name, int isDirectory, int inCurrentDir);
/// Every existing candidate, in the same order, into `found` (cleared first).
/// A directory listed twice gives two hits.
LINDQAR_API void qevSearchWdirs(std::vector<std::string>& found, const std::string& name, bool isDirectory,
                                bool inCurrentDir);

/// The first working directory, as stored, that exists and takes a probe file.
/// It writes and deletes "qoxxtest.999" there, passing over the installation's own
/// "ZAV_HOME" + `\standard` (an exact text comparison) and, with `skipDot` non-zero,
/// entries that are exactly ".". Empty when none qualifies.
LINDQAR_API CString qevGetFirstWritableWdir(int skipDot);

/// Sets g_versionPrefix, unchanged; an empty prefix switches the prefix off.
/// Not thread-safe: a set must not overlap any other use of the prefix.
LINDQAR_API void qevSetVersionPrefix(CString prefix);
/// g_versionPrefix, unchanged.
LINDQAR_API CString qevGetVersionPrefix();
/// @}

// =======================================================================================
/// @name Settings-file locations
/// These only locate; none of them reads or writes a settings file.
/// @{

/// "ZAV_HOME" + `\standard\vx_wq.cns` if that file exists, else empty.
/// The slashes are turned into backslashes. Empty also when "ZAV_HOME" is unset. Doubled
/// backslashes are not merged: a root `C:\inst\` gives `C:\inst\\standard\vx_wq.cns`.
LINDQAR_API CString qevGetVxCnsFilePath();
/// "ZAV_HOME" + `\standard\vekt.ini` if that file exists, else empty, by the same rules.
LINDQAR_API CString qevGetStandardINIFilePath();

/// The first "user.cns" along the working directories, else empty.
/// The version prefix is applied; the current directory is not tried.
LINDQAR_API CString qevGetUserCnsFilePath();
/// Every "user.cns" along the working directories into `found`, cleared first.
LINDQAR_API void qevGetUserCnsFilePaths(std::vector<std::string>& found);

/// The per-user folder of the running release, created with its parents when missing.
/// The folder is D + `\Quorvane\` + "ZAV_VERSION" [+ `\` + subFolder], where D is
/// "LOCALAPPDATA", else "APPDATA"; on POSIX systems, failing both, "XDG_DATA_HOME" when it
/// is an absolute path, else `$HOME/.local/share`, with its slashes made backslashes. The
/// two variables and the sub-folder are used unchanged, and no trailing backslash is
/// added; a base written with slashes (`/tmp/x/new1/new2`) has its missing levels created
/// all the same. Empty when "ZAV_VERSION" or every base is unset, or when the folder cannot
/// be created.
LINDQAR_API CString qevGetAppDataPath(const CString& subFolder);
/// Where qevGetAppDataPath puts that folder, by the same rule, without creating anything.
/// Empty in the same cases, except that nothing can fail to be created. This library's
/// addition for hosts and tools that only want to show the place.
LINDQAR_API CString qevGetAppDataLocation(const CString& subFolder);
/// @}

// =======================================================================================
/// @name Shared data files
/// @{

/// Finds `fileName` and, by `mode`, hands back in `path` the file the caller is to use.
/// Search: `directory` (when given) then the working directories; failing that, `omra\` +
/// fileName in the working directories — a hit there is "from the shared folder". A copy
/// never overwrites: an existing destination makes the result 0 (with the found path in
/// `path`), unless it is the found file itself, same text; so does a copy into `directory`
/// when none is given. A copy is published whole or not at all (qevCopyFile), so several
/// processes fetching one file at once each get the complete file.
///
/// The current directory is changed during the search and always restored, even when it
/// was removed meanwhile (it is kept as a handle where the system has one); when it cannot
/// be kept at all, it is not changed, and `directory` is not searched first. This is not
/// safe beside other threads that use the current directory.
/// @param fileName the name sought.
/// @param mode what is copied where:
///   - 0: no copy;
///   - 1: a copy into `directory` when from the shared folder; 33: always;
///   - 2: a copy into the first writable working directory (else the bare name in the
///     current directory) always; 34: only when from the shared folder;
///   - 17, 18: as 33, 2 when the file is read-only or from the shared folder, else result 0;
///   - any other value: no copy, and result 0 for a file from the shared folder.
/// @param directory searched first, and the destination of modes 1, 17 and 33; null for none.
/// @param path the file to use: the copy made, or the file found; empty when not found.
/// @return 1 on success; 0 when the file is not found (`path` empty) and in the cases above.
/// @throws CFileException* on a read or write failure of the copy, after the restore.
LINDQAR_API int qevFindCopyOmraFile(const char* fileName, unsigned int mode, const char* directory, CString& path);
/// @}

// =======================================================================================
/// @name Product flows
/// The running flow is told by "ZAV_VERSION", a whole release string compared byte for byte:
/// "7.9.3KELV" is KELV, "7.9.4KELV" or "7.9.3kelv" is nothing. Each answer is fixed by the
/// first call of its function for the life of the process, whatever it was; first calls
/// that race all return the one answer fixed.
/// @{

/// True in the KELV flow: "2007KELV", "2007.5KELV", "2007.7KELV", "2007.9KELV", "7.9KELV",
/// "7.9.1KELV", "7.9.2KELV" or "7.9.3KELV".
LINDQAR_API bool qevIsFlowKELV();
/// True in the TRAQ flow: "VEKT_TRAQ_FLOW" set to anything non-empty ("0" too), or
/// "9.3TRAQ" or "9.3.1TRAQ".
LINDQAR_API bool qevIsFlowTRAQ();
/// True in the VY flow: "VEKT_VY_FLOW" set to anything non-empty, or "1.0VY".
LINDQAR_API bool qevIsFlowVY();
/// True in the OXL flow: "2007.9OXL", "2007.10OXL", "7.9OXL", "7.9.1OXL", "7.9.2OXL" or
/// "7.9.3OXL".
LINDQAR_API bool qevIsFlowOXL();

/// The CTE mode flag, false until a host sets it.
LINDQAR_API bool qevIsCTEMode();
/// Sets the CTE mode flag; while it is on, every feature counts as supported.
/// A set while other threads ask is no data race: they see the old or the new mode.
LINDQAR_API void qevSetCTEMode(bool mode);

/// True when the running flow lacks the feature.
/// The TRAQ flow supports only 2 and 3, the VY flow only 1 and 10 to 13 (TRAQ decides when
/// both run); every other flow, and no flow, supports everything. Asks qevIsFlowTRAQ (then
/// qevIsFlowVY) unless CTE mode is on.
LINDQAR_API bool qevIsFlowNotSupportFeature(int feature);
/// @}

/// @}

}  // namespace lindqar

#endif  // LINDQAR_ENVIRONMENT_H
