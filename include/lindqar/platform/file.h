// CFile, the platform's file over the operating system's, and CFileStatus, what
// CFile::GetStatus tells of a name.
//
//   CFile file;
//   CFileException error;
//   if (!file.Open("layers.tbl", CFile::modeRead | CFile::shareDenyWrite, &error)) {
//     // error.m_cause says why: CFileException::fileNotFound, accessDenied, ...
//   }
//   char buffer[4096];
//   UINT got = file.Read(buffer, sizeof buffer);   // 0 at the end of the file
//
// Names are the library's path text (either separator); CFile is only what the library's
// file queries and its copy need, not the platform's whole file class.
#ifndef LINDQAR_PLATFORM_FILE_H
#define LINDQAR_PLATFORM_FILE_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>
#include <lindqar/platform/runtime_class.h>
#include <lindqar/platform/types.h>

struct CFileStatus {
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // the Windows attribute bits: 0x01 read-only, 0x10 directory, ...
};

// A file of the operating system. Open reports failure by its result (and, when given, in
// an error record); Read, Write, GetLength, Close and Remove throw CFileException* instead.
class LINDQAR_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    // A stand-in addition: with modeCreate, create only when no entry of that name exists.
    modeCreateNew = 0x100000
  };
  static constexpr INT_PTR hFileNull = -1;

  CFile();
  // Opens the file, throwing CFileException* on failure.
  CFile(const char* fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  // Closes a file still open; failures at that point are swallowed.
  ~CFile() override;

  BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  ULONGLONG GetLength() const;
  void Close();
  // Closes without throwing.
  void Abort();
  const CString& GetFilePath() const { return path_; }

  // Non-zero when an entry of that name exists, with its attributes and size; never throws.
  static BOOL GetStatus(const char* fileName, CFileStatus& status);
  // Removes a file; throws CFileException* on failure (a read-only file is refused).
  static void Remove(const char* fileName);

  INT_PTR m_hFile;

 private:
  CString path_;
};

#endif  // LINDQAR_PLATFORM_FILE_H
