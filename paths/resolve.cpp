// SPDX-License-Identifier: MIT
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
std::string ValueOf(const char* name) { return os::environmentVariable(name).valueOr(std::string()); }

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
  char open;         // the character that starts a reference
  char afterOpen;    // must follow `open` directly ('\0': no such rule)
  char close;        // the first of these after the opening ends the reference
  bool closeIsKept;  // the closing character stays in the text (the dollar form)
};

constexpr ReferenceForm kBrace{'{', '$', '}', false};
constexpr ReferenceForm kDollar{'$', '\0', '\\', true};
constexpr ReferenceForm kPercent{'%', '\0', '%', false};

constexpr std::size_t kNone = std::string::npos;

// The text of one pass, held in two parts so that no step copies the text behind the place
// it works at: `done_`, everything before the last replacement, which the pass never
// changes again, and the rest, the tail of `rest_` from `restAt_` on. A replacement moves
// the text before the reference into `done_` and writes the value into the room in front
// of what follows the reference; only when that room is too small does `rest_` grow, by
// at least its own length. Positions count from the start of the whole text; only those
// from the last replacement on can be read.
class PassText {
 public:
  explicit PassText(std::string text) : rest_(std::move(text)) {}

  std::size_t Size() const { return done_.size() + (rest_.size() - restAt_); }
  char operator[](std::size_t pos) const { return rest_[Index(pos)]; }

  // The first `c` at or after `from`; kNone when there is none.
  std::size_t Find(char c, std::size_t from) const {
    if (from >= Size()) return kNone;
    const std::size_t index = rest_.find(c, Index(from));
    return index == kNone ? kNone : Position(index);
  }

  // The value of the variable named by the text [from, to), read in place: the character
  // at `to` is a zero for the time of the look-up, so the name is not copied.
  std::string VariableNamed(std::size_t from, std::size_t to) {
    struct Terminated {
      char& at;
      const char kept;
      ~Terminated() { at = kept; }
    } end{rest_[Index(to)], rest_[Index(to)]};
    end.at = '\0';
    return ValueOf(rest_.data() + Index(from));
  }

  // Replaces the `count` characters at `at` by `value`.
  void Replace(std::size_t at, std::size_t count, const std::string& value) {
    const std::size_t index = Index(at);
    done_.append(rest_, restAt_, index - restAt_);
    std::size_t tail = index + count;  // where the text after the reference starts
    if (value.size() > tail) {
      std::string grown(value.size() + (rest_.size() - tail), '\0');
      const std::size_t room = grown.size();
      grown.append(rest_, tail, kNone);
      rest_.swap(grown);
      tail = room;
    }
    restAt_ = tail - value.size();
    value.copy(&rest_[restAt_], value.size());
  }

  std::string Take() && {
    done_.append(rest_, restAt_, kNone);
    return std::move(done_);
  }

 private:
  std::size_t Index(std::size_t pos) const { return restAt_ + (pos - done_.size()); }
  std::size_t Position(std::size_t index) const { return done_.size() + (index - restAt_); }

  std::string done_;
  std::string rest_;
  std::size_t restAt_ = 0;
};

// One left-to-right pass. After each reference, replaced or not, the search goes on one
// character after the place where it started, so the rest of an inserted value is scanned
// by the same pass, and the closing "%" of an unset pair can open the next one.
//
// Each pass is linear in the text and the values it inserts. The closing character found
// for one opening serves every later opening before it (it is sought again only once the
// scan has passed it or a replacement changed the text), and a name at least as long as
// `longestEntry`, the longest entry of the environment, cannot be set and is not looked
// up: a long run of openings before one distant closing character ("$$$...$\") costs one
// step each.
void ExpandPass(std::string& text, const ReferenceForm& form, std::size_t longestEntry) {
  PassText pass(std::move(text));
  int replacements = 0;
  std::size_t close = kNone;
  bool closeKnown = false;
  for (std::size_t at = pass.Find(form.open, 0); at != kNone; at = pass.Find(form.open, at + 1)) {
    std::size_t nameStart = at + 1;
    if (form.afterOpen != '\0') {
      if (nameStart >= pass.Size() || pass[nameStart] != form.afterOpen) continue;
      ++nameStart;
    }
    // The first closing character after the opening one.
    if (!closeKnown || close < at + 1) {
      close = pass.Find(form.close, at + 1);
      closeKnown = true;
    }
    if (close == kNone || close < nameStart) continue;
    if (replacements >= kMaxReplacementsPerPass) break;

    if (close - nameStart >= longestEntry) continue;
    const std::string value = pass.VariableNamed(nameStart, close);
    if (value.empty()) continue;  // an unset or empty variable leaves the reference as written
    const std::size_t restStart = form.closeIsKept ? close : close + 1;
    const std::size_t newLength = at + value.size() + (pass.Size() - restStart);
    if (newLength > kMaxResolvedLength && newLength > pass.Size()) continue;
    pass.Replace(at, restStart - at, value);
    closeKnown = false;
    ++replacements;
  }
  text = std::move(pass).Take();
}

}  // namespace

CString qevResolvePath(const char* path) {
  std::string text = Prepare(path);
  if (text.empty() || text[0] != '$') return CString(text.c_str());
  const std::size_t backslash = text.find('\\');
  if (backslash == std::string::npos) return CString(text.c_str());
  const std::string value = ValueOf(text.substr(1, backslash - 1).c_str());
  if (value.empty()) return CString(text.c_str());
  return CString((value + text.substr(backslash)).c_str());
}

CString qevResolvePath2(const char* path) {
  std::string text = Prepare(path);
  const std::size_t longestEntry = os::longestEnvironmentEntry();
  ExpandPass(text, kBrace, longestEntry);
  ExpandPass(text, kDollar, longestEntry);
  ExpandPass(text, kPercent, longestEntry);
  return CString(text.c_str());
}

}  // namespace lindqar
