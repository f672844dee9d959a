// SPDX-License-Identifier: MIT
/// @file
/// CFile, the platform's file over the operating system's, and CFileStatus, what
/// CFile::GetStatus tells of a name.
///
/// @code
///   CFile file;
///   CFileException error;
///   if (!file.Open("layers.tbl", CFile::modeRead | CFile::shareDenyWrite, &error)) {
///     // error.m_cause says why: CFileException::fileNotFound, accessDenied, ...
///   }
///   char buffer[4096];
///   UINT got = file.Read(buffer, sizeof buffer);   // 0 at the end of the file
/// @endcode
///
/// Names are the library's path text (either separator); CFile is only what the library's
/// file queries and its copy need, not the platform's whole file class.
#ifndef LINDQAR_PLATFORM_FILE_H
#define LINDQAR_PLATFORM_FILE_H

#include <lindqar/export.h>
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>
#include <lindqar/platform/runtime_class.h>
#include <lindqar/platform/types.h>

/// @addtogroup platform_file
/// @{

/// What CFile::GetStatus tells of a name.
struct CFileStatus {
  /// The size in bytes.
  ULONGLONG m_size = 0;
  /// The Windows attribute bits: 0x01 read-only, 0x10 directory, ...
  BYTE m_attribute = 0;
};

/// A file of the operating system.
///
/// Open reports failure by its result (and, when given, in an error record); Read, Write,
/// GetLength, Close and Remove throw CFileException* instead.
class LINDQAR_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  /// The flags of Open: one access mode, combined with `|` with any of the others.
  ///
  /// The access and creation flags are honoured. The sharing, inheritance and text flags
  /// are accepted and change nothing: the file is opened without locks, its handle is never
  /// inherited by child processes, and its bytes are never translated.
  enum OpenFlags : UINT {
    modeRead = 0x0000,        ///< Reading only (the default).
    modeWrite = 0x0001,       ///< Writing only.
    modeReadWrite = 0x0002,   ///< Reading and writing.
    shareCompat = 0x0000,     ///< Sharing as the platform's default (no effect here).
    shareExclusive = 0x0010,  ///< Others may neither read nor write (no effect here).
    shareDenyWrite = 0x0020,  ///< Others may not write (no effect here).
    shareDenyRead = 0x0030,   ///< Others may not read (no effect here).
    shareDenyNone = 0x0040,   ///< Others may read and write.
    modeNoInherit = 0x0080,   ///< Child processes do not inherit the handle (none ever does).
    modeCreate = 0x1000,      ///< Creates the file, emptying an existing one.
    modeNoTruncate = 0x2000,  ///< With modeCreate: an existing file is opened as it is.
    typeText = 0x4000,        ///< Text mode (no effect: bytes are never translated).
    typeBinary = 0x8000,      ///< Binary mode, which every file has here.
    /// A stand-in addition: with modeCreate, create only when no entry of that name exists.
    modeCreateNew = 0x100000
  };
  /// The value of m_hFile while no file is open.
  static constexpr INT_PTR hFileNull = -1;

  /// A CFile with no file open.
  CFile();
  /// Opens the file as Open does.
  /// @throws CFileException* when the file cannot be opened.
  CFile(const char* fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  /// Closes a file still open; failures at that point are swallowed.
  ~CFile() override;

  /// Opens `fileName` with `openFlags` (OpenFlags), first closing, silently, any file this
  /// object had open. TRUE on success. FALSE on failure, with the cause, the system's error
  /// code and the name in `error` when it is given; no exception.
  BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  /// Reads up to `count` bytes into `buffer`; the result is the number read, 0 at the end of
  /// the file.
  /// @throws CFileException* when no file is open (invalidFile) or the read fails.
  UINT Read(void* buffer, UINT count);
  /// Writes `count` bytes from `buffer`.
  /// @throws CFileException* when no file is open (invalidFile) or the write fails.
  void Write(const void* buffer, UINT count);
  /// The file's current size in bytes.
  /// @throws CFileException* when no file is open (invalidFile) or the size cannot be read.
  ULONGLONG GetLength() const;
  /// Closes the file; does nothing when none is open.
  /// @throws CFileException* when the system reports a failed close (the file is closed all
  /// the same).
  void Close();
  /// Closes without throwing; does nothing when no file is open.
  void Abort();
  /// The name the file was last opened with, as given; empty before the first open.
  const CString& GetFilePath() const { return path_; }

  /// Non-zero when an entry of that name exists, with its attributes and size; never throws.
  /// FALSE for a null or empty name.
  static BOOL GetStatus(const char* fileName, CFileStatus& status);
  /// Removes a file.
  /// @throws CFileException* on failure (a read-only file is refused).
  static void Remove(const char* fileName);

  /// The system's handle of the open file; hFileNull when none is open.
  INT_PTR m_hFile;

 private:
  CString path_;
};

/// @}

#endif  // LINDQAR_PLATFORM_FILE_H
