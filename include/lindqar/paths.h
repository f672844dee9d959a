// SPDX-License-Identifier: MIT
/// @file
/// lindqar70: paths and files — path text, path resolution, file-system queries and
/// directories, file lists, file-error texts and file copy.
///
/// @code
///   CString dir = "C:/data/";
///   lindqar::qevConvertPath(dir);          // "C:\data"
///   lindqar::qevDnpath(dir, "run.cns");    // "C:\data\run.cns"
///   lindqar::qevFileExists(dir);           // 1 when the file is there
/// @endcode
///
/// Path text is Windows path text on every system: the backslash is the library's own
/// separator, a drive designator is a character and a colon, and every byte is one
/// character. The text functions never touch the file system and give the same results,
/// byte for byte, on every operating system. Which of them also take the slash as a
/// separator is part of each one's contract (see each function).
#ifndef LINDQAR_PATHS_H
#define LINDQAR_PATHS_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

#include <string>

namespace lindqar {

/// @addtogroup paths
/// @{

// =======================================================================================
/// @name Path text
/// Pure text: no file system, no environment, no state.
/// @{

/// Normal form of a directory path, in place.
/// Every slash becomes a backslash, then one trailing backslash goes unless the text is a
/// root: `a/b/` gives `a\b`, `C:/` gives `C:\`, and `a\\` (two trailing) gives `a\` (only
/// one is removed).
LINDQAR_API void qevConvertPath(CString& path);
/// Normal form of a directory path, in place, on a writable zero-terminated buffer.
/// The result is never longer than the input, so nothing is written past the text the
/// buffer held. A null pointer is ignored.
LINDQAR_API void qevConvertPath(char* path);

/// 1 when the last character other than trailing backslashes is a colon, or when there is
/// none.
/// "", `\`, `C:` and `C:\\` are roots; `\\server` and `/` are not (the slash is an ordinary
/// character here).
LINDQAR_API int qevIsRoot(const std::string& path);

/// Cuts the path at its last backslash into `parent` and `last`, trailing backslashes
/// ignored.
/// `C:\dir\x` gives `C:\dir` and `x`; `C:\x` gives `C:` and `x`, but `\x` gives `\` and `x`
/// (a parent of backslashes only keeps them). `C:\` gives "" and `C:`; `\\` gives `\\` and
/// "". Slashes do not cut.
LINDQAR_API void qevSplitPath(const std::string& path, std::string& parent, std::string& last);

/// Splits the path into drive, directory, name and extension.
/// The drive is `C:` from any character and a colon; the directory runs through the last
/// backslash or slash; the extension runs from the name's last dot, dot included (`.profile`
/// is all extension). Null pointers skip a part. A part longer than its place (drive 2,
/// directory 259, name 259, extension 255 characters) empties all four.
LINDQAR_API void qevBreakPath(const CString& path, CString* drive, CString* directory, CString* name,
                              CString* extension);

/// Joins drive, directory, name and extension, skipping null or empty parts.
/// A backslash follows the drive and the directory unless they end in one, and one leading
/// backslash of a later part is dropped. No dot is added: `C:`, `\dir\`, `f`, `.txt` give
/// `C:\dir\f.txt`; `f`, `txt` give `ftxt`.
LINDQAR_API CString qevMakePath(const char* drive, const char* directory, const char* name, const char* extension);

/// Drive and directory of the path: `C:\x\y\f.txt` gives `C:\x\y\`.
/// `C:f.txt` gives `C:\`, `f.txt` gives "". The argument is not changed.
LINDQAR_API CString qevGetDir(CString& path);

/// The path with its extension replaced by `extension` as given (the caller writes the dot).
/// `C:\x\y.txt` with `.log` gives `C:\x\y.log`, with `log` gives `C:\x\ylog`, with null or
/// "" gives `C:\x\y`. The argument is not changed.
LINDQAR_API CString qevReplaceExt(CString& path, const char* extension);

/// One level down, in place: a backslash unless the path already ends in one, then `name`.
/// `name` is appended unchanged (null appends nothing more). "" with `x` gives `\x`;
/// `C:\dir\` with `f` gives `C:\dir\f`; a path ending in a slash still gets a backslash.
LINDQAR_API void qevDnpath(CString& path, const char* name);

/// One level up: the path without its last component.
/// Trailing slashes and backslashes go, then the text up to the last slash, or, only when
/// there is no slash at all, the last backslash. `C:\dir\sub\` gives `C:\dir`, `C:\` gives
/// `C:`, `abc` gives `abc`, and `C:\a/b\c` gives `C:\a` (the slash wins).
LINDQAR_API CString qevUppath(CString& path);

/// 1 when both name the same path after trailing separators are trimmed, backslashes made
/// slashes and both upper-cased.
/// `c:\Data\` and `C:/DATA` match, "" and `\` match, but `C:\x\\y` and `C:\x\y` do not
/// (nothing else is normalised).
LINDQAR_API int qevComparePaths(CString first, CString second);

/// Makes text usable as a file name, in place: each reserved character becomes `_`.
/// The reserved ones are blank, `*`, `.`, `/`, `:`, `<`, `>`, `?` and backslash; everything
/// else stays, the double quote, `|` and bytes above 127 included. `"a b.c:d"` gives
/// `"a_b_c_d"`. The length never changes.
LINDQAR_API void qevReplaceReservedCharacters(CString& text);

/// The path as the operating system wants it, for hosts that open what the library returns.
/// On POSIX every backslash becomes a slash (`C:\data\x` gives `C:/data/x`; a drive
/// designator stays an ordinary name); on Windows the text is returned unchanged. This
/// library's addition for hosts on systems other than Windows.
LINDQAR_API CString qevGetNativePath(const CString& path);
/// @}

// =======================================================================================
/// @name Path resolution
/// Environment references inside a path, read from the environment on every call as
/// qevGetEnv (environment.h) reads them; an unset or empty variable leaves its reference
/// exactly as written. Both functions first drop trailing white space and turn every slash
/// into a backslash (slashes inside values stay); a null or empty text gives "". Nothing
/// else is normalised and the file system is not touched.
/// @{

/// Expands one leading `$NAME` ended by the first backslash.
/// `$ROOT/bin` gives `D:\tools\bin` with ROOT = `D:\tools`. Anything else (`x\$ROOT\bin`,
/// `" $ROOT\bin"`, `$ROOT` with no backslash) comes back as prepared.
LINDQAR_API CString qevResolvePath(const char* path);
/// Expands references anywhere, in three passes: `"{$NAME}"`, then `"$NAME"` up to (not
/// including) the next backslash, then `"%NAME%"`.
/// A pass rescans an inserted value from its second character, so values may nest
/// references; with UNSET unset, `"%UNSET%P%"` gives `"%UNSET"` and P's value. A
/// self-referring value stops: each pass makes at most 256 replacements and none that
/// would grow the text beyond 32767 characters. Each pass takes time linear in the text,
/// however many openings share one distant closing character.
LINDQAR_API CString qevResolvePath2(const char* path);
/// @}

// =======================================================================================
/// @name File-system queries and directories
/// Paths go to the system as written (relative ones from the current directory); on POSIX
/// backslashes are read as slashes. The questions answer 0 when the system cannot answer.
/// Safe from several threads at once, except that the current directory is the process's
/// own: while qevFindCopyOmraFile (environment.h) changes it, relative paths and qevGetCWD
/// read whichever directory is current at that moment.
/// @{

/// 1 when the entry exists and is a directory; 0 when missing, unreadable or a file.
LINDQAR_API int qevDirectoryExists(const CString& path);
/// 1 when an entry of that name exists, file or directory; else 0.
LINDQAR_API int qevFileExists(const CString& path);
/// The entry's attribute byte, into `attribute`.
/// 1 with `attribute` set (1 read-only, 2 hidden, 4 system, 16 directory, 32 archive); 0
/// with `attribute` untouched when the entry cannot be queried.
LINDQAR_API int qevGetFileAttribute(const CString& path, unsigned char& attribute);

/// 0 when a probe file "qoxxtest.999" could be created and deleted in `directory`, else 1.
/// "" probes the root of the current drive. The probe is created exclusively: an existing
/// file of that name is never truncated or deleted; the probe then takes a unique name of
/// the same stem. A probe that came out read-only (a umask of 0222) is deleted all the
/// same. Safe to run from several threads on one directory at once.
LINDQAR_API int qevIsReadOnlyFileSystem(const CString& directory);

/// Creates one directory (one trailing backslash ignored).
/// 1 when made or already there as a directory, 0 when a file has the name or the parent
/// is missing.
LINDQAR_API int qevCreateDir(const std::string& path);
/// Creates the directory and every missing ancestor.
/// 1 for a root or an existing directory without touching the disk, 0 as soon as one level
/// fails. Only backslashes split the path: in `a/b/c` the whole text is one name. Time
/// and memory are linear in the path's length, besides one query of each missing level
/// and one creation.
LINDQAR_API int qevCreatePath(const std::string& path);

/// 1 when the file was removed; 0 when it is missing, read-only or a directory.
LINDQAR_API int qevDeleteFile(const CString& path);

/// The process's current directory, in full ("" when it cannot be read).
LINDQAR_API void qevGetCWD(CString& directory);
/// The process's current directory, into a buffer of at least 512 bytes.
/// Never writes more than 512, terminator included; a directory that does not fit (or
/// cannot be read) leaves "".
LINDQAR_API void qevGetCWD(char* buffer);
/// @}

// =======================================================================================
/// @name File lists
/// Names come bare (without the pattern's directory), in the order the system yields them.
/// The pattern's last component may hold `*` and `?`; `*.*` matches every name.
/// @{

/// A new list of the entries matching `pattern`, which the caller deletes; never null.
/// Mask 0 or 128: the normal files (no hidden, system, volume, directory or device bit);
/// 0xFFFFFFFF: everything, "." and ".." included; any other mask: entries sharing a bit
/// with it (16 gives the directories with "." "..").
LINDQAR_API CStringList* qevGetFileList(const char* pattern, unsigned long mask);
/// Appends every entry found, whatever its attributes, after what `list` already holds.
LINDQAR_API void qevGetFileList(const char* pattern, CStringList& list);
/// @}

// =======================================================================================
/// @name File copy
/// @{

/// Copies the content of `source` into a new file `destination`: 1 when created and filled,
/// 0 when nothing was copied.
/// An existing destination is never written over: it gives 0, unless `overwrite` is
/// non-zero, which replaces a writable destination (never a directory or a read-only file).
/// The copy is written to a new file in the destination's directory and takes the
/// destination's name only once complete: a failed or killed copy never leaves a partial
/// file under that name, and an old destination stays whole until it is replaced. On Linux
/// the new file has no name until then (a killed copy leaves nothing); elsewhere it has a
/// name of the form `.lindqar-<16 random hexadecimal digits>.tmp`, and a kill may leave
/// that one file, which no later copy minds. Source and destination that are one file (the
/// same text, a hard or a symbolic link) give 0 with either flag and stay untouched. Only
/// regular files are read: a FIFO, socket or device gives 0. Only a file or a symbolic link
/// is replaced (the link itself, never its target): a FIFO, socket or device at the
/// destination gives 0 with either flag and stays. The copy gets the attributes of a newly
/// created file, not the replaced file's mode: its creator, not the old file's owner,
/// decides who may use it.
/// @throws CFileException* on a read or write failure mid-copy (a failed close of the copy
/// included), after the temporary file is removed; it is named for the destination when the
/// copy's side failed (the catcher calls Delete()).
LINDQAR_API int qevCopyFile(CString source, CString destination, int overwrite);
/// @}

/// @}

}  // namespace lindqar

/// @addtogroup paths
/// @{

// =======================================================================================
/// @name File-error texts
/// A plain name, outside the namespace.
/// @{

/// Sets `message` to the English sentence of a CFileException cause and returns it.
/// 13 gives "The disk is full.". An unknown cause (0 and negative ones included) gives
/// "The file could not be opened.".
LINDQAR_API std::string& GetCFileExceptionMsg(int cause, std::string& message);
/// @}

/// @}

#endif  // LINDQAR_PATHS_H
