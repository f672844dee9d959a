// The platform's exceptions, thrown as heap pointers.
#include <lindqar/platform.h>

#include "os/os.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete() { delete this; }

void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }

CFileException::CFileException(int cause, long lOsError, const char* lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

int CFileException::OsErrorToException(long lOsError) {
  return lindqar::os::fileExceptionCause(lOsError);
}

void CFileException::ThrowOsError(long lOsError, const char* lpszFileName) {
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
  AfxThrowFileException(genericException, lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, long lOsError, const char* lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
