// Text that goes into a file name as a part of it, never as a path.
#ifndef LINDQAR_IDENTITY_FILE_NAME_TEXT_H
#define LINDQAR_IDENTITY_FILE_NAME_TEXT_H

#include <string>

namespace lindqar::internal {

// `text` with every character that no file name may hold made "_": the separators "\" and
// "/", the drive colon, the wildcards, "<", ">", '"', "|" and the control characters.
// Names that a file name can hold (dots, blanks and letters of any code page included)
// come back unchanged. A user name read from the environment could otherwise turn a
// file-name tail into a path to another folder ("_../../x").
inline std::string FileNamePart(std::string text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      c = '_';
      continue;
    }
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        c = '_';
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace lindqar::internal

#endif  // LINDQAR_IDENTITY_FILE_NAME_TEXT_H
