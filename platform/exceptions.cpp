// SPDX-License-Identifier: MIT
// The platform's exceptions, thrown as heap pointers.
#include <lindqar/platform/exceptions.h>

#include "os/os.h"

namespace {

using lindqar::os::FileCause;

// The OS layer names the causes of a failed file operation; CFileException numbers them.
// This file knows both, so it holds them together.
constexpr bool Same(FileCause os, int platform) { return static_cast<int>(os) == platform; }
// OsErrorToException casts a FileCause straight to the platform's number, without a table, so the
// two numberings must agree pair by pair. A number changed on one side only stops the build here;
// a cause added to both needs its own line, or its number goes unchecked.
static_assert(Same(FileCause::None, CFileException::none));
static_assert(Same(FileCause::Generic, CFileException::genericException));
static_assert(Same(FileCause::FileNotFound, CFileException::fileNotFound));
static_assert(Same(FileCause::BadPath, CFileException::badPath));
static_assert(Same(FileCause::TooManyOpenFiles, CFileException::tooManyOpenFiles));
static_assert(Same(FileCause::AccessDenied, CFileException::accessDenied));
static_assert(Same(FileCause::InvalidFile, CFileException::invalidFile));
static_assert(Same(FileCause::RemoveCurrentDir, CFileException::removeCurrentDir));
static_assert(Same(FileCause::DirectoryFull, CFileException::directoryFull));
static_assert(Same(FileCause::BadSeek, CFileException::badSeek));
static_assert(Same(FileCause::HardIO, CFileException::hardIO));
static_assert(Same(FileCause::SharingViolation, CFileException::sharingViolation));
static_assert(Same(FileCause::LockViolation, CFileException::lockViolation));
static_assert(Same(FileCause::DiskFull, CFileException::diskFull));
static_assert(Same(FileCause::EndOfFile, CFileException::endOfFile));

}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete() { delete this; }

// The exception travels as a pointer, so a handler catches a pointer and ends the object's life
// with Delete(), which runs `delete` on it; the object must therefore come from `new`.
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }

CFileException::CFileException(int cause, long lOsError, const char* lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

int CFileException::OsErrorToException(long lOsError) { return static_cast<int>(lindqar::os::fileCauseOf(lOsError)); }

// Control does not come back from here: AfxThrowFileException throws on each call, so the second
// call is reached only for a zero code. Zero is not translated; the exception gets
// genericException and keeps 0 as its system code. A nonzero code is translated and stored beside
// its cause.
void CFileException::ThrowOsError(long lOsError, const char* lpszFileName) {
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
  AfxThrowFileException(genericException, lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, long lOsError, const char* lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
