// SPDX-License-Identifier: MIT
// lindqar sort: the lines of files or stdin in the library's byte or natural order.
// Input is read whole in large blocks before anything is written (so `-o` may name an
// input), each line becomes one entry of the library's list, and the result goes out in
// large blocks.
#include "commands.h"
#include "input.h"
#include "output.h"
#include "system.h"

#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace lindqar::tool {
namespace {

// Output is handed on in blocks of this size.
constexpr std::size_t kWriteBlock = 1 << 20;

struct SortOptions {
  std::vector<std::string> files;
  bool natural = false;
  bool reverse = false;
  bool ignoreCase = false;
  bool unique = false;
  bool zeroTerminated = false;
  std::string output;
};

// The lines of `data`, each without its terminator; the last may lack one. A line that
// holds a NUL byte where lines end at line feeds cannot go into the library's texts: its
// number (from 1) is the failure.
bool SplitLines(const std::string& data, char terminator, std::vector<std::string_view>& lines, std::size_t& badLine) {
  for (std::size_t start = 0; start < data.size();) {
    std::size_t end = data.find(terminator, start);
    if (end == std::string::npos) end = data.size();
    const std::string_view line(data.data() + start, end - start);
    if (terminator != '\0' && line.find('\0') != std::string_view::npos) {
      badLine = lines.size() + 1;
      return false;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return true;
}

// The lines without repeats, each kept where it first came: a duplicate is an exact copy
// of a line, whatever the order sorts by.
std::vector<std::string_view> FirstOfEach(const std::vector<std::string_view>& lines) {
  std::vector<std::pair<std::string_view, std::size_t>> sorted;
  sorted.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) sorted.emplace_back(lines[i], i);
  std::sort(sorted.begin(), sorted.end());
  std::vector<bool> repeated(lines.size(), false);
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].first == sorted[i - 1].first) repeated[sorted[i].second] = true;
  }
  std::vector<std::string_view> kept;
  kept.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!repeated[i]) kept.push_back(lines[i]);
  }
  return kept;
}

// Where the sorted lines go: standard output, or the file of -o, opened only once all
// input is in.
class Sink {
 public:
  explicit Sink(const std::string& file) : name_(file) {
    buffer_.reserve(kWriteBlock);
    if (name_.empty()) {
      UseBinaryOutput();
      return;
    }
    CFileException failure;
    if (!file_.Open(name_.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &failure)) {
      failure_ = FailureText(failure);
    }
  }

  void Add(const CString& line, char terminator) {
    buffer_.append(line.GetString(), static_cast<std::size_t>(line.GetLength()));
    buffer_ += terminator;
    if (buffer_.size() >= kWriteBlock) Flush();
  }

  // The reason the output failed, after the last block; nullopt when all is written.
  std::optional<std::string> Finish() {
    Flush();
    if (!failure_ && !name_.empty()) {
      try {
        file_.Close();
      } catch (CFileException* failure) {
        failure_ = FailureText(*failure);
        failure->Delete();
      }
    }
    return failure_;
  }

 private:
  void Flush() {
    if (!failure_ && !buffer_.empty()) {
      if (name_.empty()) {
        Print(buffer_);
      } else {
        try {
          file_.Write(buffer_.data(), static_cast<UINT>(buffer_.size()));
        } catch (CFileException* failure) {
          failure_ = FailureText(*failure);
          failure->Delete();
        }
      }
    }
    buffer_.clear();
  }

  std::string name_;
  CFile file_;
  std::string buffer_;
  std::optional<std::string> failure_;
};

int RunSort(const SortOptions& given) {
  std::vector<std::string> files = given.files;
  if (files.empty()) files.push_back("-");
  const char terminator = given.zeroTerminated ? '\0' : '\n';

  std::string data;
  std::vector<std::string_view> lines;
  for (const std::string& file : files) {
    const std::size_t start = data.size();
    if (const std::optional<std::string> failure = ReadAll(file, data)) {
      PrintError(file + ": " + *failure);
      return kExitTrouble;
    }
    // A last line without its terminator still ends where the next input begins.
    if (data.size() > start && data.back() != terminator) data += terminator;
  }
  std::size_t badLine = 0;
  if (!SplitLines(data, terminator, lines, badLine)) {
    PrintError("line " + std::to_string(badLine) + " holds a NUL byte; lines that hold one are sorted with -z");
    return kExitTrouble;
  }
  if (given.unique) lines = FirstOfEach(lines);

  CStringList list;
  for (const std::string_view line : lines) list.AddTail(CString(line.data(), static_cast<int>(line.size())));
  std::string().swap(data);
  if (given.natural) {
    // Natural order weighs letters without regard to case already; the flag is the direction.
    qevAlphaSortStrings(&list, given.reverse ? 0 : 1);
  } else {
    qevSortStrings(&list, given.ignoreCase ? 0 : 1);
  }

  Sink sink(given.output);
  const bool backwards = given.reverse && !given.natural;
  for (POSITION pos = backwards ? list.GetTailPosition() : list.GetHeadPosition(); pos != nullptr;) {
    sink.Add(backwards ? list.GetPrev(pos) : list.GetNext(pos), terminator);
  }
  if (const std::optional<std::string> failure = sink.Finish()) {
    PrintError("write error: " + (given.output.empty() ? *failure : given.output + ": " + *failure));
    return kExitTrouble;
  }
  return kExitSuccess;
}

}  // namespace

void AddSortCommand(CLI::App& app, Action& run) {
  Command* sort =
      AddCommand(app,
                 "sort",
                 "Sort the lines of files or stdin, in byte or natural order",
                 "Byte order compares unsigned bytes; natural order compares digit runs by value and letters "
                 "regardless of case: item2 before item10. Every input is read before anything is written, so "
                 "-o may name one of the inputs. A line holding a NUL byte is refused unless lines end at NUL "
                 "(-z).");
  SortOptions& options = OptionsOf(sort, run, RunSort);
  sort->List("FILE", "Files to sort together (none, or \"-\": stdin)", options.files, false);
  sort->add_flag("--natural", options.natural, "Natural order: digit runs by value, letters regardless of case");
  sort->add_flag("-r,--reverse,--descending", options.reverse, "Largest first");
  sort->add_flag("-f,--ignore-case", options.ignoreCase, "Byte order without regard to case (natural order always is)");
  sort->add_flag("-u,--unique", options.unique, "Print each line once: exact copies of a line are left out");
  sort->add_flag("-z,--zero-terminated", options.zeroTerminated, "Lines end at NUL bytes, not at line feeds");
  sort->add_option("-o,--output", options.output, "Write the result to FILE (after all input is read)")
      ->type_name("FILE");
}

}  // namespace lindqar::tool
