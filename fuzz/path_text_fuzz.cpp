// SPDX-License-Identifier: MIT
// Path text: the properties paths.h gives each function, on any text. qevBreakPath's parts
// rebuild the path, the two forms of qevConvertPath agree, one level down and up again keep
// the text before, comparison and file-name-safe text keep their rules.
//
// Input: a path, then after a zero byte a name for the functions that take one.
#include <lindqar/paths.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace {

using lindqar::fuzz::Require;

void CheckConvert(const std::string& path) {
  CString converted(path.c_str());
  lindqar::qevConvertPath(converted);
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  lindqar::qevConvertPath(buffer.data());
  Require(converted.str() == buffer.data(), "both forms of ConvertPath agree");
  std::string slashless = path;
  for (char& c : slashless) {
    if (c == '/') c = '\\';
  }
  // Only one trailing backslash goes, and only when the text is not a root.
  const bool cut = !slashless.empty() && slashless.back() == '\\' && lindqar::qevIsRoot(slashless) == 0;
  Require(converted.str() == (cut ? slashless.substr(0, slashless.size() - 1) : slashless), "ConvertPath");
}

void CheckRootAndSplit(const std::string& path) {
  const std::size_t end = path.find_last_not_of('\\');
  const bool root = end == std::string::npos || path[end] == ':';
  Require(lindqar::qevIsRoot(path) == (root ? 1 : 0), "IsRoot");

  // The cut is the last backslash before the last component; the parent loses the
  // backslashes before the cut too, unless nothing else precedes it.
  std::string parent, last;
  lindqar::qevSplitPath(path, parent, last);
  if (end == std::string::npos) {
    Require(parent == path && last.empty(), "SplitPath of backslashes only");
  } else {
    const std::size_t cut = path.rfind('\\', end);
    const std::size_t from = cut == std::string::npos ? 0 : cut + 1;
    Require(last == path.substr(from, end + 1 - from), "SplitPath's last component");
    std::string expected;
    if (cut != std::string::npos) {
      const std::size_t keep = path.find_last_not_of('\\', cut);
      expected = path.substr(0, keep == std::string::npos ? cut + 1 : keep + 1);
    }
    Require(parent == expected, "SplitPath's parent");
  }
  // The results may be the very string split.
  std::string inPlace = path, inPlaceLast;
  lindqar::qevSplitPath(inPlace, inPlace, inPlaceLast);
  Require(inPlace == parent && inPlaceLast == last, "SplitPath in place");
}

void CheckParts(const std::string& path) {
  CString drive, directory, name, extension;
  lindqar::qevBreakPath(path.c_str(), &drive, &directory, &name, &extension);
  const std::string joined = drive.str() + directory.str() + name.str() + extension.str();
  // The parts are the path cut in four, unless one overflows its place: then all are empty.
  Require(joined == path || (joined.empty() && path.size() > 255), "BreakPath's parts rebuild the path");
  Require(drive.IsEmpty() || (drive.GetLength() == 2 && drive[1] == ':'), "the drive");
  Require(directory.IsEmpty() || directory.str().find_last_of("\\/") == directory.str().size() - 1,
          "the directory ends at a separator");
  Require(name.str().find_first_of("\\/") == std::string::npos, "the name holds no separator");
  Require(extension.IsEmpty() || (extension[0] == '.' && extension.str().find_first_of("\\/.", 1) == std::string::npos),
          "the extension is the last dot on");

  // The directory of a path, and its extension replaced, go through the same parts.
  CString copy(path.c_str());
  Require(lindqar::qevGetDir(copy) == lindqar::qevMakePath(drive, directory, nullptr, nullptr), "GetDir");
  Require(lindqar::qevReplaceExt(copy, ".x") == lindqar::qevMakePath(drive, directory, name, ".x"), "ReplaceExt");
  Require(copy.str() == path, "the argument is not changed");
  // Without a drive and with a directory that starts afresh, joining gives the text back.
  if (drive.IsEmpty() && !directory.IsEmpty() && directory[0] != '\\' && directory.str().back() == '\\') {
    Require(lindqar::qevMakePath(nullptr, directory, name, extension).str() == joined, "MakePath rebuilds");
  }
}

void CheckLevels(const std::string& path, const std::string& name) {
  CString down(path.c_str());
  lindqar::qevDnpath(down, name.c_str());
  const bool endsInBackslash = !path.empty() && path.back() == '\\';
  Require(down.str() == path + (endsInBackslash ? "" : "\\") + name, "Dnpath");

  // Trailing separators go, then the text up to the last slash, or, only when there is no
  // slash at all, the last backslash.
  CString up(path.c_str());
  std::string trimmed = path;
  while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  std::size_t cut = trimmed.rfind('/');
  if (cut == std::string::npos) cut = trimmed.rfind('\\');
  Require(lindqar::qevUppath(up).str() == trimmed.substr(0, cut), "Uppath");

  // One level down and up again gives the path (less the one backslash it ended in), when
  // neither holds a slash and the name holds no backslash.
  if (!name.empty() && name.find_first_of("\\/") == std::string::npos && path.find('/') == std::string::npos) {
    const std::string back = lindqar::qevUppath(down).str();
    Require(back == (endsInBackslash ? path.substr(0, path.size() - 1) : path), "Dnpath then Uppath");
  }
}

void CheckCompareAndReserved(const std::string& path, const std::string& name) {
  Require(lindqar::qevComparePaths(path.c_str(), path.c_str()) == 1, "a path is itself");
  Require(lindqar::qevComparePaths((path + "\\").c_str(), (path + "/").c_str()) == 1, "trailing separators");
  Require(lindqar::qevComparePaths(path.c_str(), name.c_str()) == lindqar::qevComparePaths(name.c_str(), path.c_str()),
          "ComparePaths is symmetric");

  CString safe(name.c_str());
  lindqar::qevReplaceReservedCharacters(safe);
  Require(safe.GetLength() == static_cast<int>(name.size()), "the length never changes");
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool reserved = std::strchr(" *./:<>?\\", name[i]) != nullptr;
    Require(safe[static_cast<int>(i)] == (reserved ? '_' : name[i]), "ReplaceReservedCharacters");
  }

  const std::string native = lindqar::qevGetNativePath(path.c_str()).str();
  Require(native.size() == path.size(), "the native path keeps its length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lindqar::fuzz::Input input(data, size);
  const std::string path = input.text('\0');
  const std::string name = input.rest();
  CheckConvert(path);
  CheckRootAndSplit(path);
  CheckParts(path);
  CheckLevels(path, name);
  CheckCompareAndReserved(path, name);
  return 0;
}
