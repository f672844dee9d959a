// SPDX-License-Identifier: MIT
/// @file
/// The platform's exceptions, thrown as heap pointers and deleted by the catcher.
///
/// They are thrown the way the platform throws them (`throw new CFileException(...)`), so a
/// catcher takes a pointer and deletes the exception with Delete():
///
/// @code
///   try {
///     CFile file("settings.ini", CFile::modeRead);
///   } catch (CFileException* e) {
///     if (e->m_cause == CFileException::fileNotFound) { ... }
///     e->Delete();
///   }
/// @endcode
///
/// CInvalidArgException* comes from the guards of the strings and collections (an index out
/// of range, a walk past its end); CFileException* from CFile, with the cause, the system's
/// error code and the file name. Exhausted memory is std::bad_alloc, not a platform exception.
#ifndef LINDQAR_PLATFORM_EXCEPTIONS_H
#define LINDQAR_PLATFORM_EXCEPTIONS_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/runtime_class.h>

/// @addtogroup platform_exceptions
/// @{

/// The base of the platform's exceptions.
class LINDQAR_API CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  /// An exception without details.
  CException() = default;
  /// Destroys an exception that was thrown with `new`.
  virtual void Delete();
};

/// The base of the exceptions that carry no details.
class LINDQAR_API CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
};

/// Thrown by the guards of the collection and string accessors.
class LINDQAR_API CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
};

/// A failed file operation: its cause, the system's error code and the file's name.
class LINDQAR_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  /// The causes, the values of m_cause.
  enum {
    none = 0,               ///< No error.
    genericException = 1,   ///< An error without a more precise cause.
    fileNotFound = 2,       ///< The file does not exist.
    badPath = 3,            ///< All or part of the path is invalid.
    tooManyOpenFiles = 4,   ///< The process has too many files open.
    accessDenied = 5,       ///< The file could not be accessed (rights, a read-only file).
    invalidFile = 6,        ///< The file handle is not valid (a file not open, say).
    removeCurrentDir = 7,   ///< The current directory cannot be removed.
    directoryFull = 8,      ///< The directory can take no more entries.
    badSeek = 9,            ///< The file position could not be set.
    hardIO = 10,            ///< A hardware error.
    sharingViolation = 11,  ///< Another process holds the file (or a shared region) locked.
    lockViolation = 12,     ///< The region to lock is locked already.
    diskFull = 13,          ///< The disk is full.
    endOfFile = 14          ///< The end of the file was reached.
  };

  /// A record of a failure: `cause` (one of the enumerated causes), the system's error code
  /// `lOsError` (-1 for none) and the file's name (null: none).
  explicit CFileException(int cause = none, long lOsError = -1, const char* lpszArchiveName = nullptr);

  /// The cause for an error code of the operating system (genericException for a code the
  /// table does not know).
  static int OsErrorToException(long lOsError);
  /// Throws CFileException* with the cause of `lOsError` and that file name.
  /// A code of 0 (no error recorded) throws genericException.
  [[noreturn]] static void ThrowOsError(long lOsError, const char* lpszFileName = nullptr);

  /// The cause: one of the enumerated values.
  int m_cause;
  /// The system's error code, -1 when none.
  long m_lOsError;
  /// The file the failure concerns.
  CString m_strFileName;
};

/// Throws `new CFileException(cause, lOsError, lpszFileName)`.
[[noreturn]] LINDQAR_API void AfxThrowFileException(int cause, long lOsError = -1, const char* lpszFileName = nullptr);

/// Throws the platform's invalid-argument exception (the guards of the accessors).
[[noreturn]] LINDQAR_API void AfxThrowInvalidArgException();

/// @}

#endif  // LINDQAR_PLATFORM_EXCEPTIONS_H
