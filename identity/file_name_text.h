// SPDX-License-Identifier: MIT
// Text that goes into a file name as a part of it, never as a path, and never longer than
// a file name.
#ifndef LINDQAR_IDENTITY_FILE_NAME_TEXT_H
#define LINDQAR_IDENTITY_FILE_NAME_TEXT_H

#include <algorithm>
#include <cstddef>
#include <string>

namespace lindqar::internal {

// `text` with every character that no file name may hold made "_": the separators "\" and
// "/", the drive colon, the wildcards, "<", ">", '"', "|" and the control characters.
// Names that a file name can hold (dots, blanks and letters of any code page included)
// come back unchanged. A user name read from the environment could otherwise turn a
// file-name tail into a path to another folder ("_../../x").
inline std::string FileNamePart(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      c = '_';
      continue;
    }
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|': c = '_'; break;
      default: break;
    }
  }
  return text;
}

// The longest file name the file systems take: 255 bytes (NTFS counts 255 UTF-16 units,
// and an 8-bit name never needs more units than it has bytes).
inline constexpr std::size_t kMaxFileName = 255;

// Cuts the ends off `first` and `second` so that both fit in a file name beside `fixed`
// characters of other text. Names that fit stay whole; otherwise each keeps at least half
// of the room, and a name shorter than its half leaves the rest to the other: a user name
// of 100 KB beside "PC01" keeps all the room but PC01's four characters.
inline void FitInFileName(std::string& first, std::string& second, std::size_t fixed) {
  const std::size_t room = fixed < kMaxFileName ? kMaxFileName - fixed : 0;
  if (first.size() + second.size() <= room) return;
  const std::size_t half = room / 2;
  const std::size_t firstRoom = second.size() < room - half ? room - second.size() : half;
  const std::size_t firstKeeps = std::min(first.size(), firstRoom);
  first.resize(firstKeeps);
  if (second.size() > room - firstKeeps) second.resize(room - firstKeeps);
}

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_FILE_NAME_TEXT_H
