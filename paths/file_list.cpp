// SPDX-License-Identifier: MIT
// File lists: the names that match a search pattern, filtered by attributes or not.
#include <lindqar/paths.h>

#include <cstdint>

#include "os/os.h"

namespace lindqar {
namespace {

// What is not a normal file: hidden, system, volume label, directory, device (94).
constexpr std::uint32_t kNotNormal =
    os::kAttrHidden | os::kAttrSystem | os::kAttrVolume | os::kAttrDirectory | os::kAttrDevice;
constexpr std::uint32_t kEverything = 0xFFFFFFFF;

// The entries of a search; a directory that cannot be searched lists nothing.
std::vector<os::DirEntry> Search(const char* pattern) {
  if (pattern == nullptr || *pattern == '\0') return {};
  return os::findFiles(pattern).valueOr(std::vector<os::DirEntry>());
}

}  // namespace

CStringList* qevGetFileList(const char* pattern, unsigned long mask) {
  auto* list = new CStringList(10);
  // The mask is the system's 32-bit attribute set; 0 asks for the normal files, as 128 does.
  auto wanted = static_cast<std::uint32_t>(mask);
  if (wanted == 0) wanted = os::kAttrNormal;
  const bool normalFiles = wanted == os::kAttrNormal;
  for (const os::DirEntry& entry : Search(pattern)) {
    std::uint32_t attributes = entry.attributes;
    // A read-only or archive file without any of the other bits counts as normal.
    if (normalFiles && (attributes & kNotNormal) == 0) attributes = os::kAttrNormal;
    if (wanted == kEverything || (attributes & wanted) != 0) list->AddTail(entry.name.c_str());
  }
  return list;
}

void qevGetFileList(const char* pattern, CStringList& list) {
  for (const os::DirEntry& entry : Search(pattern)) list.AddTail(entry.name.c_str());
}

}  // namespace lindqar
