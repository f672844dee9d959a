// SPDX-License-Identifier: MIT
// lindqar sort: the lines of files or stdin in the library's byte or natural order, or
// without regard to case. Everything is read before anything is written (so -o may name
// an input); sort.h says how the lines are held.
#include "commands.h"
#include "output.h"
#include "sort.h"
#include "system.h"

#include <lindqar/strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace lindqar::tool {
namespace {

// Reads and writes of this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// The lines without repeats, each kept where it first came: a duplicate is an exact copy
// of a line, whatever the order sorts by.
void KeepFirstOfEach(CStringList& list) {
  // Each view points into the list's own string, so no line is copied; the list must stay
  // unchanged for as long as the views are compared.
  std::vector<std::pair<std::string_view, POSITION>> lines;
  lines.reserve(static_cast<std::size_t>(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on to the next line, so this line's own position is saved first.
    const POSITION at = pos;
    const CString& line = list.GetNext(pos);
    lines.emplace_back(std::string_view(line.GetString(), static_cast<std::size_t>(line.GetLength())), at);
  }
  // Equal lines stay in list order, so the first of each comes first in its group.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<POSITION> repeated;
  // For b, a, b at positions 0, 1, 2 the sorted pairs are a/1, b/0, b/2; only position 2 is a
  // repeat and b, a remain. With no line or one line the loop does not run.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].first == lines[i - 1].first) repeated.push_back(lines[i].second);
  }
  // The views go before the strings they point into do; the swap also gives the memory back.
  std::vector<std::pair<std::string_view, POSITION>>().swap(lines);
  for (const POSITION pos : repeated) list.RemoveAt(pos);
}

// -f and --natural: the lines straight into the library's list, which sorts them.
void SortWithLibrary(const SortOptions& options, InputStream& input, LineSink& sink) {
  const char terminator = options.zeroTerminated ? '\0' : '\n';
  CStringList list;
  std::string block;
  std::uint64_t number = 0;
  // A read can end inside a line. The unfinished part stays at the front of block and the next
  // read is put behind it: "ab\ncd" then "e\n" gives ab, then cde. Read ends every non-empty input
  // with the terminator, so no part of a line is left when got is 0.
  for (;;) {
    const std::size_t kept = block.size();
    block.resize(kept + kBlock);
    std::size_t got = 0;
    input.Read(&block[kept], kBlock, got);
    block.resize(kept + got);
    if (got == 0) break;
    std::size_t start = 0;
    for (std::size_t stop = 0; (stop = block.find(terminator, start)) != std::string::npos;) {
      ++number;
      const std::string_view line(block.data() + start, stop - start);
      // The count runs on across all inputs, so the number told is that of the line in the whole
      // input, not in its file. With -z a line cannot hold a NUL, as the NUL ends it.
      if (terminator != '\0' && line.find('\0') != std::string_view::npos) RefuseNul(number);
      list.AddTail(CString(line.data(), static_cast<int>(line.size())));
      start = stop + 1;
    }
    block.erase(0, start);
  }
  // A swap with an empty string frees the block before the sort; clear() would keep its capacity.
  std::string().swap(block);
  // This has to come before the sort, while the list is still in input order: afterwards the first
  // copy could no longer be told from later ones.
  if (options.unique) KeepFirstOfEach(list);
  // When -f and --natural are both given, natural order wins.
  if (options.natural) {
    // Natural order weighs letters without regard to case already; the flag is the direction.
    qevAlphaSortStrings(&list, options.reverse ? 0 : 1);
  } else {
    qevSortStrings(&list, 0);
  }
  // The library has already turned natural order round, so only -f is walked from the tail. That
  // mirrors the whole list, ties included: a b B x comes out as x B b a.
  const bool backwards = options.reverse && !options.natural;
  for (POSITION pos = backwards ? list.GetTailPosition() : list.GetHeadPosition(); pos != nullptr;) {
    const CString& line = backwards ? list.GetPrev(pos) : list.GetNext(pos);
    sink.Add(std::string_view(line.GetString(), static_cast<std::size_t>(line.GetLength())));
  }
}

int RunSort(const SortOptions& options) {
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  const char terminator = options.zeroTerminated ? '\0' : '\n';
  // The size of -S is checked in every mode, though only SortBytes uses it: a bad one ends the
  // command before any input is opened.
  std::uint64_t memory = DefaultSortMemory();
  if (!options.memory.empty()) {
    const std::optional<std::uint64_t> given = ParseMemorySize(options.memory);
    if (!given) {
      PrintError("invalid -S size: " + options.memory + " (see 'lindqar sort --help')");
      return kExitTrouble;
    }
    memory = *given;
  }
  // Nothing is opened here; each input is opened when Read gets to it.
  InputStream input(files, terminator);
  // Opened once the input is in; unused with a failure before.
  std::optional<LineSink> sink;
  try {
    sink.emplace(options.output, terminator);
    if (options.natural || options.ignoreCase) {
      SortWithLibrary(options, input, *sink);
    } else {
      SortBytes(options, input, memory, *sink);
    }
  } catch (const SortFailure& failure) {
    // Finish is skipped, so lines still in the sink's buffer are dropped. If no line had reached
    // the sink, the file of -o has not been opened and keeps its old content.
    PrintError(failure.message);
    return kExitTrouble;
  }
  // The sink remembers a failed open or write instead of throwing, so this is where it comes to
  // light.
  if (const std::optional<std::string> failure = sink->Finish()) {
    PrintError("write error: " + (options.output.empty() ? *failure : options.output + ": " + *failure));
    return kExitTrouble;
  }
  return kExitSuccess;
}

}  // namespace

void RefuseNul(std::uint64_t number) {
  throw SortFailure{"line " + std::to_string(number) + " holds a NUL byte; lines that hold one are sorted with -z"};
}

InputStream::InputStream(std::vector<std::string> names, char terminator)
    : names_(std::move(names)), terminator_(terminator) {}

// A sum of 0 means "not known": one stdin, stream or absent file is enough for that. Empty files
// give 0 too, so a caller cannot tell the two apart.
std::uint64_t InputStream::KnownSize() const {
  std::uint64_t size = 0;
  for (const std::string& name : names_) {
    const std::optional<std::uint64_t> bytes = name == "-" ? std::nullopt : RegularFileSizeAt(name);
    if (!bytes) return 0;
    size += *bytes;
  }
  return size;
}

// Hands out bytes of one input at a time, as soon as a read brings some. With a size above 0, got
// is 0 only when all inputs are used up. Inputs "a" and "b\n" come as "a", "\n", "b\n", so lines
// of two files never run together.
void InputStream::Read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (size > 0) {
    if (!file_) {
      if (next_ == names_.size()) return;
      file_.emplace();
      // Forgets the input before: an empty file must not get a terminator, which would add an
      // empty line.
      any_ = false;
      if (!file_->Open(names_[next_])) throw SortFailure{names_[next_] + ": " + file_->Failure()};
    }
    std::size_t n = 0;
    if (!file_->Read(buffer, size, n)) throw SortFailure{names_[next_] + ": " + file_->Failure()};
    if (n > 0) {
      last_ = buffer[n - 1];
      any_ = true;
      got = n;
      return;
    }
    // The end of this input: a last line without its terminator still ends here.
    file_.reset();
    ++next_;
    // The loop runs only with size above 0, so there is room for this one byte.
    if (any_ && last_ != terminator_) {
      buffer[0] = terminator_;
      got = 1;
      return;
    }
  }
}

LineSink::LineSink(std::string file, char terminator) : name_(std::move(file)), terminator_(terminator) {
  buffer_.reserve(kBlock);
  // The lines' bytes as they are: no CR LF of a text mode (Windows).
  if (name_.empty()) UseBinaryOutput();
}

// Closes the file when Finish was not reached. Buffered lines are not written, and a close error
// has nobody left to hear it.
LineSink::~LineSink() {
  int ignored = 0;
  if (file_) Close(*file_, ignored);
}

// After a failure the lines are still taken, and Flush throws them away, so the buffer stays
// bounded and the open is not tried again.
void LineSink::Add(std::string_view line) {
  if (!name_.empty() && !file_ && !failure_) {
    // The file of -o is opened with the first line out, after all input is read.
    int error = 0;
    file_ = OpenForWriting(name_, error);
    if (!file_) failure_ = ErrorText(error);
  }
  buffer_.append(line.data(), line.size());
  buffer_ += terminator_;
  if (buffer_.size() >= kBlock) Flush();
}

void LineSink::Flush() {
  if (!failure_ && !buffer_.empty()) {
    if (name_.empty()) {
      Print(buffer_);
    } else if (file_) {
      int error = 0;
      if (!WriteTo(*file_, buffer_.data(), buffer_.size(), error)) failure_ = ErrorText(error);
    }
  }
  buffer_.clear();
}

std::optional<std::string> LineSink::Finish() {
  if (!name_.empty() && !file_ && !failure_) {
    // No line at all: the output is still made, empty.
    int error = 0;
    file_ = OpenForWriting(name_, error);
    if (!file_) failure_ = ErrorText(error);
  }
  Flush();
  if (file_) {
    int error = 0;
    // file_ is emptied before the close, so the destructor cannot close the same handle twice. An
    // earlier failure is kept over one of the close.
    const FileHandle file = *file_;
    file_.reset();
    if (!Close(file, error) && !failure_) failure_ = ErrorText(error);
  }
  return failure_;
}

std::optional<std::uint64_t> ParseMemorySize(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Fifteen digits fit in 64 bits, so stoull cannot throw. At most one character may follow them:
  // "10M" passes, "10MB" does not.
  if (digits == 0 || digits > 15 || text.size() > digits + 1) return std::nullopt;
  std::uint64_t size = std::stoull(text.substr(0, digits));
  const char unit =
      digits < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[digits]))) : 'K';
  const char* const units = "BKMGT";
  // The unit's place in the string is the number of times to multiply by 1024: "2M" is 2 * 1024 *
  // 1024 = 2097152, and "512" counts as K, 524288. strchr also finds the closing NUL, hence the
  // second test below.
  const char* found = std::strchr(units, unit);
  if (found == nullptr || unit == '\0') return std::nullopt;
  for (const char* u = units; u != found; ++u) {
    // At most 2^53 goes into the multiplication, so the product is at most 2^63 and cannot wrap.
    if (size > (std::uint64_t{1} << 53)) return std::nullopt;
    size *= 1024;
  }
  return size;
}

void AddSortCommand(CLI::App& app, Action& run) {
  Command* sort = AddCommand(
      app,
      "sort",
      "Sort the lines of files or stdin, in byte or natural order",
      "Byte order compares unsigned bytes; natural order compares digit runs by value and letters regardless "
      "of case: item2 before item10. -f folds letters to lower case, as the library does (so \"_\" sorts "
      "before every letter, where GNU sort -f puts it after them), and leaves lines that differ only in case "
      "in the order of the library's exchange sort, which depends on the lines around them (B x b a gives a "
      "b B x). Every FILE is opened as the system names it and read as a stream (a FIFO, /dev/stdin, "
      "<(...) too); every input is read before anything is written, so -o may name one of the inputs. Byte "
      "order sorts input larger than the memory of -S in sorted runs in temporary files (in -T DIR, else "
      "TMPDIR, else the system's folder), removed on every exit, and merges them; -f and --natural sort "
      "in memory only, and exit 2 with \"out of memory\" when the input does not fit. A line holding a NUL "
      "byte is refused unless lines end at NUL (-z).");
  // The options below bind to fields of this object, so it must be a reference: a local copy would
  // be gone when the command line is parsed.
  SortOptions& options = OptionsOf(sort, run, RunSort);
  sort->List("FILE", "Files to sort together (none, or \"-\": stdin)", options.files, false);
  sort->add_flag("--natural", options.natural, "Natural order: digit runs by value, letters regardless of case");
  sort->add_flag("-r,--reverse,--descending", options.reverse, "Largest first");
  sort->add_flag("-f,--ignore-case",
                 options.ignoreCase,
                 "Byte order of the lines folded to lower case; case variants in the library's order");
  sort->add_flag("-u,--unique", options.unique, "Print each line once: exact copies of a line are left out");
  sort->add_flag("-z,--zero-terminated", options.zeroTerminated, "Lines end at NUL bytes, not at line feeds");
  sort->add_option("-o,--output", options.output, "Write the result to FILE (after all input is read)")
      ->type_name("FILE");
  // Kept as text here; RunSort has ParseMemorySize read it.
  sort->add_option("-S,--buffer-size",
                   options.memory,
                   "Memory for the lines of a byte-order run: a number and b, K, M, G or T (K when none)")
      ->type_name("SIZE");
  sort->add_option("-T,--temporary-directory", options.directory, "Temporary files in DIR (default: TMPDIR)")
      ->type_name("DIR");
  sort->add_option("--parallel", options.parallel, "Byte order on up to N threads (default: one per processor)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
}

}  // namespace lindqar::tool
