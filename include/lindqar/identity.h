// SPDX-License-Identifier: MIT
/// @file
/// lindqar70: identity, checksums and time — the CRC-32 engine and the list checksum, the
/// user identity record, time stamps and unique file-name tails.
///
/// @code
///   lindqar::CCrc32Dynamic crc;
///   crc.Init();
///   unsigned long value = 0;
///   crc.StringCrc32("abc", value);             // 0, value == 0xCA6598D0
///   crc.FileCrc32Win32("run.cns", value);      // 0, value continues over the file's body
///
///   CStringList files;
///   files.AddTail("a.cns");
///   files.AddTail("b.cns");
///   unsigned long sum = lindqar::qevCheckSum(files);   // both bodies, joined in list order
///
///   CString tail;
///   lindqar::qevGenerateUniqueFileNameTail(tail);      // "_user7_PC01_2012_03_07_10_04_09"
/// @endcode
///
/// The checksum is the standard CRC-32 table and step with a raw register: it is never
/// inverted, neither at the start nor at the end, so it differs from the CRC-32 of zlib or
/// of `cksum` on the same bytes (for raw register v and bytes d, the raw result equals
/// `~crc32(~v, d)` of zlib). Texts are 8-bit; times are 32-bit seconds since 1970 UTC.
#ifndef LINDQAR_IDENTITY_H
#define LINDQAR_IDENTITY_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lindqar {

/// @addtogroup identity
/// @{

// =======================================================================================
/// @name CRC-32 engine
/// CCrc32Dynamic computes the checksums, with its result code and callback types;
/// qevCheckSum sums a list of files with it.
/// @{

/// Return code of a computation without table or one that failed along the way.
inline constexpr unsigned long kCrcDataError = 23;

/// A progress callback, told after every block read how many bytes have been read so far,
/// header included.
/// This library's addition, for checksums of large files and of streams (see
/// FileCrc32Progress and StreamCrc32). It runs in the computing thread and cannot stop the
/// computation.
using CrcProgress = std::function<void(std::uint64_t bytesRead)>;
/// A source of bytes for StreamCrc32.
/// It reads up to `size` bytes into `buffer` and returns true with `got` set to their
/// number (0 at the end of the stream), or false when the read failed.
using CrcReader = std::function<bool(void* buffer, std::size_t size, std::size_t& got)>;

/// The CRC-32 engine: checksums of texts, files and streams in a raw 32-bit register.
///
/// An engine is without table after construction and after Free, with one after Init.
/// Every computation updates the caller's running value in place and returns a result code:
/// 0 success; 23 (kCrcDataError, the Windows code for a data error) when the engine has no
/// table or the computation failed; otherwise the system's error code of a failed open. The
/// running value is a 32-bit register: only its low 32 bits are read, and what is stored
/// back always fits in 32 bits.
///
/// Shared tables. A copy (copy construction or assignment) uses the source's table itself,
/// not a new one. Each table carries a reference count of the engines using it: Free,
/// Init, an assignment and the destructor each drop the engine's own reference, and the
/// table is released exactly once, when its last engine lets go. An engine's table thus
/// stays alive for as long as the engine holds it, whatever the engines it was copied from
/// or to do. Init on an engine that shares a table gives that engine a new table of its
/// own and leaves the others theirs. The count is atomic, so engines sharing a table may
/// be copied and destroyed in different threads; Init and Free of one engine must not
/// overlap computations on that same engine.
///
/// Threads. The CRC tables are built by the compiler and never written at run time:
/// separate engines, engines sharing a table, and qevCheckSum may all compute on several
/// threads at once, first calls included.
class LINDQAR_API CCrc32Dynamic {
 public:
  /// An engine without table: computations return 23 until Init.
  CCrc32Dynamic();
  /// Shares the source's table (or has none when the source has none).
  CCrc32Dynamic(const CCrc32Dynamic& source);
  /// Drops this engine's table and shares the source's (or none).
  /// Self-assignment is harmless.
  CCrc32Dynamic& operator=(const CCrc32Dynamic& source);
  /// Drops the engine's table (released when no other engine shares it).
  virtual ~CCrc32Dynamic();

  /// Builds a fresh standard CRC-32 table (polynomial 0xEDB88320), dropping any previous one.
  void Init();
  /// Drops the table; harmless when there is none, and when called twice.
  void Free();

  /// The checksum of `text` up to its zero byte, from 0.
  /// The running value is set to 0 first, whatever it held. "abc" gives 0xCA6598D0 (zlib's
  /// CRC-32 is 0x352441C2), "" gives 0. Without table: 23, running value 0. A null text
  /// counts as "".
  unsigned long StringCrc32(const char* text, unsigned long& crc32) const;

  /// Continues the running value over the file's bytes, header left out.
  /// When the first 4096 bytes hold a line feed that is not the last of them and is followed
  /// by a byte other than `#`, counting starts right after the first such line feed (so the
  /// first line and the `#` lines after it are skipped); otherwise the whole file counts.
  /// `"H\n#c\nabc"` counts "abc"; `"abc\n"` and `"H\n#c\n"` count whole. Reads stop at the
  /// end of the file as it is then (a file that grows or shrinks meanwhile is read to its
  /// end at that moment). Without table: 23, nothing opened. Failed open: the system's error
  /// code, running value untouched; a FIFO, socket or device is refused so, without a read
  /// (ENOTSUP on POSIX, ERROR_NOT_SUPPORTED on Windows). A failed read ends the computation
  /// with 23, the running value covering the bytes read before.
  unsigned long FileCrc32Win32(const char* fileName, unsigned long& crc32) const;

  /// FileCrc32Win32 with a progress callback (this library's addition).
  /// The same result codes and running value, and `progress`, when set, is told the bytes
  /// read so far after each block (every 256 KiB), so that a caller can show how far a large
  /// file has got:
  /// @code
  ///   crc.FileCrc32Progress("big.cns", value, [](std::uint64_t done) { Show(done); });
  /// @endcode
  unsigned long FileCrc32Progress(const char* fileName, unsigned long& crc32, const CrcProgress& progress) const;
  /// FileCrc32Win32's header rule and running value over the bytes that `read` supplies.
  /// For data that has no file name, such as standard input (this library's addition): 0 at
  /// the end of the stream, 23 without table or when a read failed (the running value then
  /// covers the bytes read before). `progress` as for FileCrc32Progress.
  unsigned long StreamCrc32(const CrcReader& read, unsigned long& crc32,
                            const CrcProgress& progress = CrcProgress()) const;

 protected:
  /// Applies the table step to one byte: `value = (value >> 8) ^ table[(value ^ byte) & 0xFF]`.
  /// Does nothing without table.
  void CalcCrc32(unsigned char byte, unsigned long& crc32) const;
  /// The size of an open file of the system (the library's handle).
  /// False with size 0 when the query fails.
  static bool GetFileSizeQW(void* hFile, long long& size);

  /// The engine's 256-entry table; null without table. Shared with copies.
  std::uint32_t* m_table = nullptr;

 private:
  // Owns m_table's storage and carries its reference count.
  std::shared_ptr<std::uint32_t[]> m_tableOwner;
};

/// The running value after every listed file, head to tail, from 0.
/// That is the checksum of the files' bodies (each without its header, as
/// CCrc32Dynamic::FileCrc32Win32 counts it) joined in list order. Files that cannot be
/// opened or read are passed over (nothing of a file whose read failed counts); an empty
/// list gives 0.
LINDQAR_API unsigned long qevCheckSum(CStringList& fileNames);
/// @}

// =======================================================================================
/// @name User identity record
/// CDoredudUserId describes one running instance of an application. qevGetUserName,
/// qevGetMachineAdress and the time-stamp functions keep no state of their own and may be
/// called from several threads at once.
/// @{

/// One running instance of an application: application and version, user and e-mail,
/// computer, process and share identifier.
///
/// Every record that exists is listed in m_Users, oldest first, from the end of its
/// construction to the start of its destruction; the list does not own them (records still
/// alive when the library unloads stay allocated). Not thread-safe: creating and destroying
/// records changes m_Users without a lock, so no two of them, and no walk of GetUsers(), may
/// overlap.
///
/// @code
///   CObject* o = CRuntimeClass::FromName("CDoredudUserId")->CreateObject();
///   auto* user = static_cast<lindqar::CDoredudUserId*>(o);   // listed in GetUsers()
///   delete user;                                               // and gone from it
/// @endcode
class LINDQAR_API CDoredudUserId : public CCmdTarget {
  DECLARE_DYNCREATE(CDoredudUserId)

 public:
  /// A record of the running process, listed last of all.
  /// Absent arguments (null or empty texts, -1 numbers) are filled from the running process:
  /// application name from AfxGetAppName() (the host's name, else the program's file
  /// name), "Unknown" when that is empty; version "Unknown"; user id the logon name, host
  /// name the computer name (at most 15 characters), each "Unknown" when the system cannot
  /// give it; process number the current one; share id the current time (32-bit seconds,
  /// widened with its sign). The e-mail starts empty.
  CDoredudUserId(const char* appName = nullptr, const char* appVersion = nullptr, const char* userId = nullptr,
                 const char* hostName = nullptr, long pid = -1, long shareId = -1);
  /// Takes the record out of GetUsers(), then destroys it.
  ~CDoredudUserId() override;
  CDoredudUserId(const CDoredudUserId&) = delete;
  CDoredudUserId& operator=(const CDoredudUserId&) = delete;

  /// @name Texts
  /// The setters store the text as given, an empty one too (no "Unknown" here); null
  /// empties it.
  /// @{

  /// The application's name.
  const CString& GetAppName() const { return m_AppName; }
  /// The application's version.
  const CString& GetAppVersion() const { return m_AppVersion; }
  /// The user's e-mail address; empty until set.
  const CString& GetUserEmail() const { return m_UserEmail; }
  /// The user id.
  const CString& GetUserId() const { return m_UserId; }
  /// The computer's name.
  const CString& GetHostName() const { return m_HostName; }

  /// Sets the application's name.
  void SetAppName(const char* appName);
  /// Sets the application's version.
  void SetAppVersion(const char* appVersion);
  /// Sets the user's e-mail address.
  void SetUserEmail(const char* userEmail);
  /// Sets the user id.
  void SetUserId(const char* userId);
  /// Sets the computer's name.
  void SetHostName(const char* hostName);
  /// @}

  /// @name Numbers
  /// @{

  /// The process number.
  long GetPid() const { return m_Pid; }
  /// Sets the process number.
  void SetPid(long pid) { m_Pid = pid; }
  /// The share id taken unsigned: a share id of -2 reads 18446744073709551614.
  ULONGLONG GetShareId() const { return static_cast<ULONGLONG>(m_ShareId); }
  /// Sets the share id, stored as given.
  void SetShareId(long long shareId) { m_ShareId = shareId; }
  /// @}

  /// Every live record, oldest first.
  static CObList& GetUsers() { return m_Users; }

  // The class's message map: no entries, chained to CCmdTarget's.
  DECLARE_MESSAGE_MAP()

 protected:
  /// Every live record, oldest first (GetUsers).
  static CObList m_Users;

  /// The application's name (GetAppName).
  CString m_AppName;
  /// The application's version (GetAppVersion).
  CString m_AppVersion;
  /// The user id (GetUserId).
  CString m_UserId;
  /// The user's e-mail address (GetUserEmail).
  CString m_UserEmail;
  /// The process number (GetPid).
  long m_Pid;
  /// The computer's name (GetHostName).
  CString m_HostName;
  /// The share id (GetShareId reads it unsigned).
  long long m_ShareId;
};

/// The logon name of the user the process runs as, or "Unknown".
LINDQAR_API CString qevGetUserName();
/// The computer name (at most 15 characters), or "Unknown" (also when it is longer).
/// No network address is involved, whatever the name says.
LINDQAR_API CString qevGetMachineAdress();
/// @}

// =======================================================================================
/// @name Time stamps and unique file-name tails
/// Local time by the system's rules (time zone, daylight saving); the texts are always in
/// English, whatever the locale. Times are 32-bit: 2147483647 is 2038-01-19 03:14:07 UTC.
/// A time that local-time conversion rejects (negative, or past the 32-bit range) renders
/// as an empty text.
/// @{

/// `out` becomes the current local time as `"Wed Mar 07 10:04:09 2012\n"`.
/// That is 24 characters and a line feed; the day has two digits ("Mar 07").
LINDQAR_API void qevGetTime(CString& out);
/// The current local time as "2012-03-07 09:05:03"; empty when it cannot be converted.
LINDQAR_API std::string qevGetTimeString();
/// `time` (seconds since 1970 UTC) as local time in qevGetTime's form, without the line feed.
/// 0 in UTC gives "Thu Jan 01 00:00:00 1970". Empty when the time is rejected.
LINDQAR_API CString qevTimeToStr(long time);
/// `out` becomes `_user_host_YYYY_MM_DD_hh_mm_ss` from the logon name, the computer name
/// and the current local time.
/// "Unknown_User" and "Unknown_Host" stand in for names the system cannot give, and
/// `_user_host` is all when the time cannot be converted. In the names every character a
/// file name cannot hold (the backslash, `/ : * ? < > |`, the double quote and control
/// characters) becomes `_`, so the tail never turns a file name into a path; the tail
/// changes once a second. It is never longer than a file name (255 characters): longer
/// names are cut at the end, each keeping at least half of the room when both are long.
LINDQAR_API void qevGenerateUniqueFileNameTail(CString& out);
/// @}

/// @}

}  // namespace lindqar

#endif  // LINDQAR_IDENTITY_H
