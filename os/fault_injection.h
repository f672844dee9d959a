// SPDX-License-Identifier: MIT
// Fault injection at the OS seam, for the tests of failure paths: a build made with
// LINDQAR_FAULT_INJECTION defined (the test-only copy of the library that the CMake option
// of that name adds; never the library that is installed) can make the n-th call of a
// chosen operation of os/os.h fail with a chosen error, and counts the handles the seam
// has open, so that a test can walk every point at which a function can fail:
//
//   for (unsigned long n = 1;; ++n) {
//     os::faults::arm(os::faults::Operation::Any, n, os::faults::Fault::DiskFull);
//     const int result = qevCopyFile(source, destination, 1);
//     if (!os::faults::fired()) break;        // the n-th call never came: all walked
//     check(result); EXPECT_EQ(os::faults::openHandles(), 0);
//   }
//
// Every call of os/os.h that touches the file system is a fault point; the environment,
// the clock, the names and the process number are not (none of them reads a disk). A
// fault strikes at the start of the call, before the system is asked, except for the
// calls that let go of a handle (closeFile, releaseDirectory): those let go first and then
// report the failure, as their contract says. createNewFile has two points (POSIX: the
// directory's open, then the file's creation), and discardNewFile's strikes the removal of
// a named file, whose handles go all the same. A fault at finishNewFile is a close that
// fails before the data is known to be on disk: nothing is finished, and the file must not
// be published.
//
// The same build has the hooks the tests of the new files' names and of the moment of
// publication need: the named files of the fallback path on any file system, values of
// the test's choosing from the random source (so that it knows the names tried), and an
// action run right before the publishing call. In a build without LINDQAR_FAULT_INJECTION
// the fault points and hooks are empty and the control functions are absent.
#ifndef LINDQAR_OS_FAULT_INJECTION_H
#define LINDQAR_OS_FAULT_INJECTION_H

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lindqar::os::faults {

// The fault points, one per call of os/os.h that touches the file system. Any stands for
// every one of them: its n-th call is the n-th fault point reached, whatever it is.
enum class Operation {
  Any,
  FileAttributes,
  FileStatus,
  FindFiles,
  MakeDirectory,
  RemoveFile,
  RemoveCreatedFile,
  OpenDirectory,
  CreateNewFile,
  FinishNewFile,
  PublishNewFile,
  DiscardNewFile,
  CurrentDirectory,
  SetCurrentDirectory,
  SaveCurrentDirectory,
  ReturnToDirectory,
  ReleaseDirectory,
  OpenFile,
  ReadFile,
  WriteFile,
  FileSize,
  CloseFile,
  FileIdentity,
  EntryIdentity,
};

// The errors a fault gives, each as the backend's own code: a full disk (ENOSPC,
// ERROR_DISK_FULL), an I/O error (EIO, ERROR_GEN_FAILURE), a refused permission (EACCES,
// ERROR_ACCESS_DENIED) and an interrupted call (EINTR, ERROR_OPERATION_ABORTED).
enum class Fault { DiskFull, IoError, PermissionDenied, Interrupted };

#ifdef LINDQAR_FAULT_INJECTION

// ---- the test's side ----------------------------------------------------------------

// From now on, the n-th call (counting from 1) of `operation` fails with `fault`, once;
// the count starts afresh with every arm.
void arm(Operation operation, unsigned long n, Fault fault);
// No call fails any more.
void disarm();
// True when the armed fault has struck.
bool fired();
// The operation the fault struck (meaningful when fired()).
Operation firedAt();
// The handles of files, saved directories and new files' directories that the seam has
// open now.
long openHandles();

// With `force`, createNewFile makes named files even where the system offers unnamed ones
// (POSIX: O_TMPFILE is not tried), as on a file system that refuses them.
void forceNamedNewFiles(bool force);
// The random source gives `values` first, in this order, then its own again.
void injectRandomValues(std::vector<std::uint64_t> values);
// `action` runs once, right before the next call that gives a new file the destination's
// name (within publishNewFile, after its checks); an empty action removes it.
void runBeforePublishing(std::function<void()> action);

// ---- the backends' side -------------------------------------------------------------

// Called at every fault point: the fault to give when this call is the armed one.
std::optional<Fault> strike(Operation operation);
// Called when a handle is made, and when one is let go.
void handleOpened();
void handleClosed();
// The hooks above, as the backends ask them.
bool namedNewFilesForced();
std::optional<std::uint64_t> injectedRandomValue();
void beforePublishing();

#endif

}  // namespace lindqar::os::faults

// In a backend: `LINDQAR_OS_FAULT_POINT(Operation::OpenFile);` returns the armed fault from
// the function, as Error{code} with the backend's code of the fault (its function
// faultCode). Empty without LINDQAR_FAULT_INJECTION.
#ifdef LINDQAR_FAULT_INJECTION
#define LINDQAR_OS_FAULT_POINT(operation)                                      \
  do {                                                                         \
    if (const std::optional<::lindqar::os::faults::Fault> fault_ =             \
            ::lindqar::os::faults::strike(::lindqar::os::faults::operation)) { \
      return Error{faultCode(*fault_)};                                        \
    }                                                                          \
  } while (false)
#define LINDQAR_OS_HANDLE_OPENED() ::lindqar::os::faults::handleOpened()
#define LINDQAR_OS_HANDLE_CLOSED() ::lindqar::os::faults::handleClosed()
#define LINDQAR_OS_BEFORE_PUBLISHING() ::lindqar::os::faults::beforePublishing()
#else
#define LINDQAR_OS_FAULT_POINT(operation) \
  do {                                    \
  } while (false)
#define LINDQAR_OS_HANDLE_OPENED() \
  do {                             \
  } while (false)
#define LINDQAR_OS_HANDLE_CLOSED() \
  do {                             \
  } while (false)
#define LINDQAR_OS_BEFORE_PUBLISHING() \
  do {                                 \
  } while (false)
#endif

#endif  // LINDQAR_OS_FAULT_INJECTION_H
