// SPDX-License-Identifier: MIT
// Path text: separators, roots, parent and last component, drive/directory/name/extension,
// one level up or down, comparison and file-name-safe text.
//
// Pure text on every system: Windows path rules (drive designators, UNC, both separators
// where the contract says so), every byte one character, no file system, no state.
#include <lindqar/paths.h>

#include <cstring>
#include <string>

namespace lindqar {
namespace {

constexpr char kBackslash = '\\';
constexpr char kSlash = '/';

// Places of the run-time's path splitting, without the terminating zero.
constexpr std::size_t kMaxDrive = 2;
constexpr std::size_t kMaxDirectory = 259;
constexpr std::size_t kMaxName = 259;
constexpr std::size_t kMaxExtension = 255;

CString ToCString(const std::string& text) { return CString(text.data(), static_cast<int>(text.size())); }

// The root rule on a span of bytes, shared by the string and buffer forms.
bool IsRootText(const char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == kBackslash) --length;
  return length == 0 || text[length - 1] == ':';
}

// The normal form in place; returns the new length (the input's, or one less).
std::size_t ConvertInPlace(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == kSlash) text[i] = kBackslash;
  }
  if (length == 0 || IsRootText(text, length)) return length;
  // Only one trailing backslash goes: "a\\" keeps one.
  return text[length - 1] == kBackslash ? length - 1 : length;
}

struct PathParts {
  std::string drive, directory, name, extension;
};

// The run-time's split, every byte one character. False when a part overflows its place.
bool Split(const std::string& path, PathParts& parts) {
  std::size_t pos = 0;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    pos = 2;
  }
  const std::size_t lastSeparator = path.find_last_of("\\/");
  if (lastSeparator != std::string::npos && lastSeparator >= pos) {
    parts.directory = path.substr(pos, lastSeparator + 1 - pos);
    pos = lastSeparator + 1;
  }
  const std::size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot >= pos) {
    parts.name = path.substr(pos, dot - pos);
    parts.extension = path.substr(dot);
  } else {
    parts.name = path.substr(pos);
  }
  return parts.drive.size() <= kMaxDrive && parts.directory.size() <= kMaxDirectory && parts.name.size() <= kMaxName &&
         parts.extension.size() <= kMaxExtension;
}

// One part of qevMakePath after the drive: one leading backslash goes when text precedes.
void AppendPart(std::string& result, const char* part) {
  if (part == nullptr || *part == '\0') return;
  if (!result.empty() && *part == kBackslash) ++part;
  result += part;
}

void EndWithBackslash(std::string& result) {
  if (result.empty() || result.back() != kBackslash) result += kBackslash;
}

}  // namespace

// ---- separators and roots --------------------------------------------------------------

void qevConvertPath(CString& path) {
  std::string text = path.str();
  text.resize(ConvertInPlace(text.data(), text.size()));
  path = ToCString(text);
}

void qevConvertPath(char* path) {
  if (path == nullptr) return;
  const std::size_t length = ConvertInPlace(path, std::strlen(path));
  path[length] = '\0';
}

int qevIsRoot(const std::string& path) { return IsRootText(path.data(), path.size()) ? 1 : 0; }

void qevSplitPath(const std::string& path, std::string& parent, std::string& last) {
  // Computed into locals first: `parent` or `last` may be the very string `path`.
  std::string up;
  std::string component;
  const std::size_t end = path.find_last_not_of(kBackslash);
  if (end == std::string::npos) {
    up = path;
  } else {
    const std::size_t cut = path.rfind(kBackslash, end);  // path[end] itself is no backslash
    if (cut == std::string::npos) {
      component = path.substr(0, end + 1);
    } else {
      component = path.substr(cut + 1, end - cut);
      const std::size_t keep = path.find_last_not_of(kBackslash, cut);
      // A parent of backslashes only ("\", "\\") is kept whole: it names the root.
      up = keep == std::string::npos ? path.substr(0, cut + 1) : path.substr(0, keep + 1);
    }
  }
  parent = std::move(up);
  last = std::move(component);
}

// ---- parts of a path -------------------------------------------------------------------

void qevBreakPath(const CString& path, CString* drive, CString* directory, CString* name, CString* extension) {
  PathParts parts;
  if (!Split(path.str(), parts)) parts = PathParts();
  if (drive != nullptr) *drive = ToCString(parts.drive);
  if (directory != nullptr) *directory = ToCString(parts.directory);
  if (name != nullptr) *name = ToCString(parts.name);
  if (extension != nullptr) *extension = ToCString(parts.extension);
}

CString qevMakePath(const char* drive, const char* directory, const char* name, const char* extension) {
  std::string result;
  if (drive != nullptr && *drive != '\0') {
    result = drive;
    EndWithBackslash(result);
  }
  if (directory != nullptr && *directory != '\0') {
    AppendPart(result, directory);
    EndWithBackslash(result);
  }
  AppendPart(result, name);
  AppendPart(result, extension);
  return ToCString(result);
}

CString qevGetDir(CString& path) {
  CString drive;
  CString directory;
  qevBreakPath(path, &drive, &directory, nullptr, nullptr);
  return qevMakePath(drive, directory, nullptr, nullptr);
}

CString qevReplaceExt(CString& path, const char* extension) {
  CString drive;
  CString directory;
  CString name;
  qevBreakPath(path, &drive, &directory, &name, nullptr);
  return qevMakePath(drive, directory, name, extension);
}

// ---- one level down, one level up ------------------------------------------------------

void qevDnpath(CString& path, const char* name) {
  const int length = path.GetLength();
  if (length == 0 || path[length - 1] != kBackslash) path += kBackslash;
  path += name;
}

CString qevUppath(CString& path) {
  std::string text = path.str();
  const std::size_t end = text.find_last_not_of("\\/");
  text.resize(end == std::string::npos ? 0 : end + 1);
  // The slash is searched first and wins over a later backslash.
  std::size_t cut = text.rfind(kSlash);
  if (cut == std::string::npos) cut = text.rfind(kBackslash);
  if (cut != std::string::npos) text.resize(cut);
  return ToCString(text);
}

// ---- comparison and file-name-safe text ------------------------------------------------

int qevComparePaths(CString first, CString second) {
  for (CString* path : {&first, &second}) {
    path->TrimRight("\\/");
    path->Replace(kBackslash, kSlash);
    path->MakeUpper();
  }
  return first == second ? 1 : 0;
}

void qevReplaceReservedCharacters(CString& text) {
  if (text.IsEmpty()) return;
  static const char kReserved[] = " *./:<>?\\";
  std::string out = text.str();
  for (char& c : out) {
    if (c != '\0' && std::strchr(kReserved, c) != nullptr) c = '_';
  }
  text = ToCString(out);
}

}  // namespace lindqar
