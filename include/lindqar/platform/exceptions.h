// The platform's exceptions. They are thrown as heap pointers, the way the platform throws
// them (`throw new CFileException(...)`), so a catcher takes a pointer and deletes the
// exception with Delete():
//
//   try {
//     CFile file("settings.ini", CFile::modeRead);
//   } catch (CFileException* e) {
//     if (e->m_cause == CFileException::fileNotFound) { ... }
//     e->Delete();
//   }
//
// CInvalidArgException* comes from the guards of the strings and collections (an index out
// of range, a walk past its end); CFileException* from CFile, with the cause, the system's
// error code and the file name. Exhausted memory is std::bad_alloc, not a platform exception.
#ifndef LINDQAR_PLATFORM_EXCEPTIONS_H
#define LINDQAR_PLATFORM_EXCEPTIONS_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/runtime_class.h>

// The base of the platform's exceptions.
class LINDQAR_API CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  // Destroys an exception that was thrown with `new`.
  virtual void Delete();
};

class LINDQAR_API CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
};

// Thrown by the guards of the collection and string accessors.
class LINDQAR_API CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
};

class LINDQAR_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14
  };

  explicit CFileException(int cause = none, long lOsError = -1, const char* lpszArchiveName = nullptr);

  // The cause for an error code of the operating system (genericException for a code the
  // table does not know).
  static int OsErrorToException(long lOsError);
  // Throws CFileException* with that cause; a code of 0 (no error recorded) throws
  // genericException.
  [[noreturn]] static void ThrowOsError(long lOsError, const char* lpszFileName = nullptr);

  int m_cause;
  long m_lOsError;        // the system's error code, -1 when none
  CString m_strFileName;  // the file the failure concerns
};

// Throws `new CFileException(cause, lOsError, lpszFileName)`.
[[noreturn]] LINDQAR_API void AfxThrowFileException(int cause, long lOsError = -1, const char* lpszFileName = nullptr);

// Throws the platform's invalid-argument exception (the guards of the accessors).
[[noreturn]] LINDQAR_API void AfxThrowInvalidArgException();

#endif  // LINDQAR_PLATFORM_EXCEPTIONS_H
