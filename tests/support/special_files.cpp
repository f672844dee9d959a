// SPDX-License-Identifier: MIT
// Entries that are not regular files; the system-specific part of the test support, with
// fixtures.cpp, real_faults.cpp and process.cpp.
#include "tests/support/special_files.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tests/support/fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <sys/un.h>
#include <unistd.h>
#endif

namespace lindqar::test {

#ifdef _WIN32

namespace {
// Server ends of the pipe made at once: each open by a client takes one, and no test opens
// the pipe more often than this.
constexpr int kPipeInstances = 16;
}  // namespace

// Owns the server ends of the pipe. They must stay open as long as the object lives, since the
// pipe's name exists only while an instance of it does.
struct SpecialFiles::Resources {
  std::vector<HANDLE> pipes;
};

SpecialFiles::SpecialFiles(const std::string&) : resources_(new Resources) {
  static std::atomic<unsigned> counter{0};
  // The process number keeps test processes running side by side apart, the counter several
  // objects within one process.
  const std::string pipe =
      "\\\\.\\pipe\\lindqar-test-" + std::to_string(ProcessNumber()) + "-" + std::to_string(counter++);
  for (int i = 0; i < kPipeInstances; ++i) {
    const HANDLE server = ::CreateNamedPipeA(
        pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    // A failure ends the loop but keeps the instances made so far; one is enough for the entry to
    // be listed.
    if (server == INVALID_HANDLE_VALUE) break;
    resources_->pipes.push_back(server);
  }
  // A client that connects finds a pipe on which nobody writes: its reads wait.
  if (!resources_->pipes.empty()) entries_.push_back({"named pipe with a silent server", pipe, ""});
  entries_.push_back({"NUL device", "NUL", ""});
}

SpecialFiles::~SpecialFiles() {
  for (const HANDLE pipe : resources_->pipes) ::CloseHandle(pipe);
}

bool MakeFifo(const std::string&) { return false; }

bool MakeNullDevice(const std::string&) { return false; }

bool UnnamedFilesIn(const std::string&) { return false; }

#else

struct SpecialFiles::Resources {
  // -1 means no socket was opened, and the destructor then closes nothing.
  int socket = -1;
};

SpecialFiles::SpecialFiles(const std::string& directory) : resources_(new Resources) {
  const std::string fifo = directory + "/fifo";
  if (MakeFifo(fifo)) entries_.push_back({"FIFO without a writer", fifo, "fifo"});

  const std::string socket = directory + "/socket";
  struct sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The strict comparison leaves room for the terminating null that the copy of size() + 1 bytes
  // brings along: a sun_path of 108 bytes takes at most 107 characters. A longer path gives no
  // socket entry.
  if (socket.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    resources_->socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind makes the entry in the directory. When it fails, the descriptor stays in resources_ for
    // the destructor and nothing is listed.
    if (resources_->socket >= 0 &&
        ::bind(resources_->socket, reinterpret_cast<const struct sockaddr*>(&address), sizeof address) == 0) {
      entries_.push_back({"socket", socket, "socket"});
    }
  }

  for (const char* device : {"/dev/zero", "/dev/null"}) {
    std::error_code ec;
    if (!std::filesystem::exists(device, ec)) continue;
    entries_.push_back({device, device, ""});
    // Adding 5 skips "/dev/", so "/dev/zero" gives "link-to-zero".
    const std::string name = std::string("link-to-") + (device + 5);
    std::filesystem::create_symlink(device, directory + "/" + name, ec);
    if (!ec) entries_.push_back({std::string("link to ") + device, directory + "/" + name, name});
  }
}

// Closing the descriptor does not remove the socket's entry; it stays in the directory, as do the
// FIFO and the links, until the directory's owner deletes them.
SpecialFiles::~SpecialFiles() {
  if (resources_->socket >= 0) ::close(resources_->socket);
}

bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

bool MakeNullDevice(const std::string& path) {
#ifdef __linux__
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // the numbers of /dev/null
#else
  static_cast<void>(path);
  return false;
#endif
}

bool UnnamedFilesIn(const std::string& directory) {
#ifdef O_TMPFILE
  // Tries it for real, because a defined O_TMPFILE does not mean this file system supports it. The
  // file has no name, so closing it leaves nothing behind.
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
#else
  static_cast<void>(directory);
  return false;
#endif
}

#endif

}  // namespace lindqar::test
