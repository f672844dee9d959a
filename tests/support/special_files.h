// SPDX-License-Identifier: MIT
// Entries that are not regular files, for the tests that only regular files are read: a
// FIFO with no writer (an open for reading waits for one), a socket and devices on POSIX;
// a named pipe and the NUL device on Windows. A read of any of them may wait for ever or
// never end (/dev/zero).
//
//   SpecialFiles special(dir.path());
//   for (const SpecialFile& f : special.entries()) EXPECT_EQ(qevCopyFile(f.path.c_str(), ...), 0);
#ifndef LINDQAR_TESTS_SUPPORT_SPECIAL_FILES_H
#define LINDQAR_TESTS_SUPPORT_SPECIAL_FILES_H

#include <memory>
#include <string>
#include <vector>

namespace lindqar::test {

struct SpecialFile {
  std::string label;  // what it is, for SCOPED_TRACE
  std::string path;   // its path in the system's own form
  std::string name;   // its name inside the directory given, empty when it lies elsewhere
};

// Makes the special entries this system has, in `directory` where they can be made there
// (POSIX: a FIFO, a socket, links to /dev/zero and /dev/null; also /dev/zero and /dev/null
// themselves). On Windows a named pipe of this process, served while the object lives, and
// the NUL device, none of them in `directory`.
class SpecialFiles {
 public:
  explicit SpecialFiles(const std::string& directory);
  ~SpecialFiles();
  SpecialFiles(const SpecialFiles&) = delete;
  SpecialFiles& operator=(const SpecialFiles&) = delete;

  const std::vector<SpecialFile>& entries() const { return entries_; }

 private:
  struct Resources;
  std::unique_ptr<Resources> resources_;
  std::vector<SpecialFile> entries_;
};

// Makes a FIFO at `path` (system form): false where the system has none (Windows).
bool MakeFifo(const std::string& path);

// Makes a character device at `path` (system form) that works as /dev/null does: false
// where the process may not (POSIX without root) or the system has none (Windows).
bool MakeNullDevice(const std::string& path);

// True where a file made in `directory` can have no name until it is linked in (Linux:
// O_TMPFILE, which the file system may refuse); false elsewhere.
bool UnnamedFilesIn(const std::string& directory);

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_SPECIAL_FILES_H
