// Path resolution: environment references inside path texts.
#include <lindqar/paths.h>

#include <cstddef>
#include <string>

#include "os/os.h"

namespace lindqar {
namespace {

// The value of the variable a reference names, read on every call as qevGetEnv reads it:
// empty when the name is empty, the variable unset or unreadable. An empty value leaves
// the reference as written, so a variable set to "" behaves as an unset one.
std::string ValueOf(const std::string& name) { return os::environmentVariable(name.c_str()).valueOr(std::string()); }

// A value that refers back to itself after its first character would otherwise expand
// without end, since each pass rescans inserted text from its second character on. Each
// pass therefore makes at most kMaxReplacementsPerPass replacements, and none that would
// grow the text beyond kMaxResolvedLength (the longest path Windows accepts); a reference
// refused by either bound stays as written. Both are far above any real path.
constexpr int kMaxReplacementsPerPass = 256;
constexpr std::size_t kMaxResolvedLength = 32767;

// The working copy both functions start from: trailing white space removed (leading
// white space stays), then every slash made a backslash, before anything is expanded.
std::string Prepare(const char* path) {
  CString copy(path);
  copy.TrimRight();
  copy.Replace('/', '\\');
  return copy.str();
}

// How a pass recognises a reference starting at an opening character.
struct ReferenceForm {
  char open;          // the character that starts a reference
  char afterOpen;     // must follow `open` directly ('\0': no such rule)
  char close;         // the first of these after the opening ends the reference
  bool closeIsKept;   // the closing character stays in the text (the dollar form)
};

constexpr ReferenceForm kBrace{'{', '$', '}', false};
constexpr ReferenceForm kDollar{'$', '\0', '\\', true};
constexpr ReferenceForm kPercent{'%', '\0', '%', false};

// One left-to-right pass. After each reference, replaced or not, the search goes on one
// character after the place where it started, so the rest of an inserted value is scanned
// by the same pass, and the closing "%" of an unset pair can open the next one.
void ExpandPass(std::string& text, const ReferenceForm& form) {
  int replacements = 0;
  for (std::size_t at = text.find(form.open); at != std::string::npos; at = text.find(form.open, at + 1)) {
    std::size_t nameStart = at + 1;
    if (form.afterOpen != '\0') {
      if (nameStart >= text.size() || text[nameStart] != form.afterOpen) continue;
      ++nameStart;
    }
    const std::size_t close = text.find(form.close, at + 1);
    if (close == std::string::npos || close < nameStart) continue;
    if (replacements >= kMaxReplacementsPerPass) break;

    const std::string value = ValueOf(text.substr(nameStart, close - nameStart));
    if (value.empty()) continue;  // an unset or empty variable leaves the reference as written
    const std::size_t restStart = form.closeIsKept ? close : close + 1;
    const std::size_t newLength = at + value.size() + (text.size() - restStart);
    if (newLength > kMaxResolvedLength && newLength > text.size()) continue;
    text.replace(at, restStart - at, value);
    ++replacements;
  }
}

}  // namespace

CString qevResolvePath(const char* path) {
  std::string text = Prepare(path);
  if (text.empty() || text[0] != '$') return CString(text.c_str());
  const std::size_t backslash = text.find('\\');
  if (backslash == std::string::npos) return CString(text.c_str());
  const std::string value = ValueOf(text.substr(1, backslash - 1));
  if (value.empty()) return CString(text.c_str());
  return CString((value + text.substr(backslash)).c_str());
}

CString qevResolvePath2(const char* path) {
  std::string text = Prepare(path);
  ExpandPass(text, kBrace);
  ExpandPass(text, kDollar);
  ExpandPass(text, kPercent);
  return CString(text.c_str());
}

}  // namespace lindqar
