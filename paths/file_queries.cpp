// SPDX-License-Identifier: MIT
// File-system queries and directories: existence, attributes, writability, directory
// creation, file deletion and the current directory. Everything goes through the
// platform file class or the OS layer; paths are handed over as the caller wrote them.
#include <lindqar/paths.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "os/os.h"

namespace lindqar {
namespace {

constexpr char kProbeStem[] = "qoxxtest";
constexpr char kProbeExtension[] = ".999";
// Unique probe names tried when "qoxxtest.999" is taken; each one that is also taken
// (by another prober, most likely) costs one more attempt.
constexpr int kUniqueProbeAttempts = 64;

// The size the buffer form of qevGetCWD declares, terminator included.
constexpr std::size_t kCwdBufferSize = 512;

enum class Probe { Writable, NotCreated, NameTaken, NotDeleted };

// Creates `path` exclusively and deletes it again: Writable when both succeeded. A file of
// that name that was already there is neither truncated nor deleted (NameTaken).
Probe ProbeOnce(const std::string& path) {
  CFile file;
  CFileException error;  // failure is reported by the result, not thrown
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeCreateNew, &error)) {
    return os::fileAttributes(path) ? Probe::NameTaken : Probe::NotCreated;
  }
  file.Abort();
  // The probe is ours, so it goes even when it came out read-only (under a umask of
  // 0222). One that cannot be deleted stays behind, and the directory counts as read-only.
  return os::removeCreatedFile(path) ? Probe::Writable : Probe::NotDeleted;
}

std::string UniqueProbeName(const std::string& prefix) {
  static std::atomic<unsigned long> sequence{0};
  return prefix + kProbeStem + "-" + std::to_string(os::processId()) + "-" + std::to_string(sequence.fetch_add(1)) +
         kProbeExtension;
}

bool IsWritable(const std::string& directory) {
  std::string prefix = directory;
  if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
  const Probe first = ProbeOnce(prefix + kProbeStem + kProbeExtension);
  if (first == Probe::Writable || first == Probe::NotDeleted) return first == Probe::Writable;
  // The fixed name is taken, or was taken just now and freed again before we looked
  // (another thread's probe): a unique name decides. A read-only directory refuses it too.
  for (int attempt = 0; attempt < kUniqueProbeAttempts; ++attempt) {
    const Probe result = ProbeOnce(UniqueProbeName(prefix));
    if (result != Probe::NameTaken) return result == Probe::Writable;
  }
  return false;
}

bool IsDirectory(const std::string& path) {
  const os::Result<std::uint32_t> attributes = os::fileAttributes(path);
  return attributes && (*attributes & os::kAttrDirectory) != 0;
}

// qevCreateDir on a path whose trailing backslash, if any, is already gone: an existing
// directory is success; an existing file of that name is not.
int CreateDirectoryText(const std::string& directory) {
  const os::Result<os::MadeDirectory> made = os::makeDirectory(directory);
  if (!made) return 0;
  if (*made == os::MadeDirectory::Created) return 1;
  return IsDirectory(directory) ? 1 : 0;
}

// The length of qevSplitPath's parent of `path`, which is a prefix of it: the cut is the
// last backslash before the last component (trailing backslashes ignored), and the
// backslashes before the cut go too, unless nothing else precedes it. 0 when no backslash
// precedes the last component, or when there is nothing but backslashes (a root, whose
// parent qevSplitPath gives as itself). Only the text from the last component on is read.
std::size_t ParentLength(const std::string& path) {
  const std::size_t end = path.find_last_not_of('\\');
  if (end == std::string::npos) return 0;
  const std::size_t cut = path.rfind('\\', end);
  if (cut == std::string::npos) return 0;
  const std::size_t keep = path.find_last_not_of('\\', cut);
  return keep == std::string::npos ? cut + 1 : keep + 1;
}

}  // namespace

// ---- existence and attributes ----------------------------------------------------------

int qevDirectoryExists(const CString& path) { return IsDirectory(path.str()) ? 1 : 0; }

int qevFileExists(const CString& path) {
  CFileStatus status;
  return CFile::GetStatus(path, status) ? 1 : 0;
}

int qevGetFileAttribute(const CString& path, unsigned char& attribute) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return 0;
  attribute = status.m_attribute;
  return 1;
}

int qevIsReadOnlyFileSystem(const CString& directory) {
  // No system dialog may ask for a missing medium during the probe; the mode is the
  // system's default (0) afterwards, as callers expect.
  os::setErrorMode(1);
  const bool writable = IsWritable(directory.str());
  os::setErrorMode(0);
  return writable ? 0 : 1;
}

// ---- directories and files -------------------------------------------------------------

int qevCreateDir(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return CreateDirectoryText(path.substr(0, path.size() - 1));
  return CreateDirectoryText(path);
}

int qevCreatePath(const std::string& path) {
  // Walk up until a root or an existing directory, then create downwards, parents first.
  // Every level is a prefix of the path, so one buffer serves them all: cut to the parent
  // on the way up, grown again on the way down. Time and memory stay linear in the path's
  // length however many levels it has, besides the system's own work on each level (a
  // query on the way up, a creation on the way down).
  std::vector<std::size_t> missing;  // lengths of the levels to create, deepest first
  std::string level = path;
  for (;;) {
    if (qevIsRoot(level) || IsDirectory(level)) break;
    missing.push_back(level.size());
    const std::size_t parent = ParentLength(level);
    if (parent == 0) break;
    level.resize(parent);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // Only the deepest level (the whole path) can end in a backslash; qevCreateDir ignores one.
    std::size_t length = *it;
    if (path[length - 1] == '\\') --length;
    if (level.size() > length) {
      level.resize(length);
    } else {
      level.append(path, level.size(), length - level.size());
    }
    if (!CreateDirectoryText(level)) return 0;
  }
  return 1;
}

int qevDeleteFile(const CString& path) {
  try {
    CFile::Remove(path);
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

// ---- current directory -----------------------------------------------------------------

void qevGetCWD(CString& directory) {
  const os::Result<std::string> current = os::currentDirectory();
  directory = current ? CString(current->data(), static_cast<int>(current->size())) : CString();
}

void qevGetCWD(char* buffer) {
  if (buffer == nullptr) return;
  const os::Result<std::string> current = os::currentDirectory();
  if (!current || current->size() >= kCwdBufferSize) {
    buffer[0] = '\0';
    return;
  }
  std::memcpy(buffer, current->c_str(), current->size() + 1);
}

}  // namespace lindqar
