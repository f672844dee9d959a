// SPDX-License-Identifier: MIT
// The checksum lines of lindqar checksum, written and read back.
#include "checksum.h"

#include <cstdio>

namespace lindqar::tool {
namespace {

bool NeedsEscape(const std::string& name) { return name.find_first_of("\\\n\r") != std::string::npos; }

std::string Escaped(const std::string& name) {
  std::string out;
  out.reserve(name.size() + 8);
  for (const char c : name) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string CrcText(unsigned long crc) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lX", crc & 0xFFFFFFFFul);
  return hex;
}

std::string SumLine(unsigned long crc, const std::string& name, bool zero) {
  return !zero && NeedsEscape(name) ? "\\" + CrcText(crc) + "  " + Escaped(name) : CrcText(crc) + "  " + name;
}

std::string TotalLine(unsigned long crc) { return "# total " + CrcText(crc); }

std::string ShownName(const std::string& name, bool zero) {
  return !zero && NeedsEscape(name) ? "\\" + Escaped(name) : name;
}

std::optional<ListedSum> ParseSumLine(std::string line, bool zero) {
  // A list written on Windows in text mode ends its lines with CR LF; a carriage return of
  // a name itself is always escaped.
  if (!zero && !line.empty() && line.back() == '\r') line.pop_back();
  // A name ends at no NUL: one inside a line makes it no checksum line.
  if (line.find('\0') != std::string::npos) return std::nullopt;
  const bool escaped = !zero && !line.empty() && line[0] == '\\';
  const std::size_t start = escaped ? 1 : 0;
  // Two blanks before the name, or a blank and the binary marker "*" (which changes
  // nothing here: every file is read as bytes).
  if (line.size() < start + 11 || line[start + 8] != ' ' || (line[start + 9] != ' ' && line[start + 9] != '*')) {
    return std::nullopt;
  }
  ListedSum sum;
  for (std::size_t i = start; i < start + 8; ++i) {
    const int digit = HexDigit(line[i]);
    if (digit < 0) return std::nullopt;
    sum.crc = sum.crc << 4 | static_cast<unsigned long>(digit);
  }
  std::string name = line.substr(start + 10);
  if (escaped) {
    std::optional<std::string> plain = Unescaped(name);
    if (!plain) return std::nullopt;
    name = std::move(*plain);
  }
  sum.name = std::move(name);
  return sum;
}

}  // namespace lindqar::tool
