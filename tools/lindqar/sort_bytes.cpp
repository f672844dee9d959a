// SPDX-License-Identifier: MIT
// lindqar sort in byte order: runs of lines in memory, sorted on several threads, and the
// runs that do not fit merged from temporary files. Byte order is total (lines that
// compare equal are the same bytes), so the result is exact however the work is split.
#include "output.h"
#include "sort.h"
#include "system.h"

#include <algorithm>
#include <memory>
#include <queue>
#include <system_error>
#include <thread>

namespace lindqar::tool {
namespace {

// What a line costs in a run beside its text: its view, and its view in the merged order
// of the run's shares.
constexpr std::uint64_t kViewBytes = 2 * sizeof(std::string_view);
// Reads of the input, and the blocks of each run read back while merging.
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
// Runs merged at once; more are merged in steps, kMergeWidth into one.
constexpr std::size_t kMergeWidth = 16;
// A thread gets a share of at least this many lines.
constexpr std::size_t kLinesPerThread = std::size_t{1} << 15;
// Lines of each share sampled for the bounds of the merge's ranges.
constexpr std::size_t kSamplesPerShare = 64;
// The smallest memory a run is given, whatever -S says.
constexpr std::uint64_t kLeastMemory = std::uint64_t{64} * 1024;

using Line = std::string_view;

struct Order {
  bool reverse;
  bool operator()(const Line& a, const Line& b) const { return reverse ? b < a : a < b; }
};

// Where sorted lines go, dropping exact repeats with -u.
class Emitter {
 public:
  Emitter(bool unique, std::function<void(Line)> out) : unique_(unique), out_(std::move(out)) {}
  void operator()(Line line) {
    if (unique_) {
      if (any_ && line == last_) return;
      last_.assign(line.data(), line.size());
      any_ = true;
    }
    out_(line);
  }

 private:
  bool unique_;
  std::function<void(Line)> out_;
  std::string last_;
  bool any_ = false;
};

// Runs task(0) .. task(count - 1), each on a thread of its own but the first, which runs
// here, as do those that no thread can be had for.
template <class Task>
void OnThreads(std::size_t count, const Task& task) {
  std::vector<std::thread> workers;
  for (std::size_t i = 1; i < count; ++i) {
    try {
      workers.emplace_back(task, i);
    } catch (const std::system_error&) {
      task(i);
    }
  }
  task(0);
  for (std::thread& worker : workers) worker.join();
}

// A range being merged: its next line and its end.
using Head = std::pair<std::size_t, std::size_t>;

// Merges the sorted ranges [from[i], to[i]) of `lines` into `out`, in order. `room`, empty
// with room for a head of each range, is made by the caller: on a thread of its own the
// merge allocates nothing, so that memory running out is an exception of the caller's.
void MergeShares(const std::vector<Line>& lines, const std::vector<std::size_t>& from,
                 const std::vector<std::size_t>& to, const Order& order, std::vector<Head>& room, Line* out) {
  const auto later = [&](const Head& a, const Head& b) { return order(lines[b.first], lines[a.first]); };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later, std::move(room));
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] < to[i]) heads.emplace(from[i], to[i]);
  }
  while (!heads.empty()) {
    Head head = heads.top();
    heads.pop();
    *out++ = lines[head.first];
    if (++head.first < head.second) heads.push(head);
  }
}

// Sorts `lines` in shares on several threads and hands them out merged, in order. The
// merge runs on the threads too, one range of the order each: bounds sampled from the
// shares cut every share where each range begins, and the ranges' outputs follow each
// other. (Merged on one thread, the merge of 15 shares took most of the time of a sort of
// 10^6 lines.) Lines equal to a bound all begin its range, so the cut is exact.
void SortAndEmit(std::vector<Line>& lines, const Order& order, unsigned threads, Emitter& emit) {
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, lines.size() / kLinesPerThread));
  std::vector<std::size_t> bounds(parts + 1);
  for (std::size_t i = 0; i <= parts; ++i) bounds[i] = lines.size() * i / parts;
  const auto begin = lines.begin();
  OnThreads(parts, [&](std::size_t i) {
    std::sort(
        begin + static_cast<std::ptrdiff_t>(bounds[i]), begin + static_cast<std::ptrdiff_t>(bounds[i + 1]), order);
  });
  if (parts == 1) {
    for (const Line line : lines) emit(line);
    return;
  }
  std::vector<Line> samples;
  for (std::size_t i = 0; i < parts; ++i) {
    for (std::size_t k = 0; k < kSamplesPerShare; ++k)
      samples.push_back(lines[bounds[i] + (bounds[i + 1] - bounds[i]) * k / kSamplesPerShare]);
  }
  std::sort(samples.begin(), samples.end(), order);
  // cuts[r][i]: where range r begins in share i; range `parts` is the shares' ends.
  std::vector<std::vector<std::size_t>> cuts(parts + 1, std::vector<std::size_t>(parts));
  std::vector<std::size_t> starts(parts + 1, 0);
  for (std::size_t r = 0; r <= parts; ++r) {
    for (std::size_t i = 0; i < parts; ++i) {
      const auto first = begin + static_cast<std::ptrdiff_t>(bounds[i]);
      const auto last = begin + static_cast<std::ptrdiff_t>(bounds[i + 1]);
      const auto cut = r == 0       ? first
                       : r == parts ? last
                                    : std::lower_bound(first, last, samples[samples.size() * r / parts], order);
      cuts[r][i] = static_cast<std::size_t>(cut - begin);
      starts[r] += cuts[r][i] - bounds[i];
    }
  }
  std::vector<Line> merged(lines.size());
  std::vector<std::vector<Head>> rooms(parts);
  for (std::vector<Head>& room : rooms) room.reserve(parts);
  OnThreads(parts, [&](std::size_t r) {
    MergeShares(lines, cuts[r], cuts[r + 1], order, rooms[r], merged.data() + starts[r]);
  });
  for (const Line line : merged) emit(line);
}

// A sorted run in a temporary file, and reading it back line by line.
class Run {
 public:
  Run(const std::string& directory, char terminator) : terminator_(terminator) {
    int error = 0;
    const std::optional<FileHandle> file = OpenTemporary(directory, error);
    if (!file) throw SortFailure{"cannot make a temporary file in " + directory + ": " + ErrorText(error)};
    file_ = *file;
  }
  ~Run() {
    int ignored = 0;
    Close(file_, ignored);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void Write(Line line) {
    buffer_.append(line.data(), line.size());
    buffer_ += terminator_;
    if (buffer_.size() >= kReadBlock) FlushWrites();
  }

  // Ends the writing; reading starts at the first line.
  void StartReading(std::size_t block) {
    FlushWrites();
    int error = 0;
    if (!Rewind(file_, error)) throw SortFailure{"temporary file: " + ErrorText(error)};
    std::string().swap(buffer_);
    block_ = block;
  }

  // The next line; false at the end. The view holds until the next call.
  bool Next(Line& line) {
    for (;;) {
      const std::size_t stop = buffer_.find(terminator_, at_);
      if (stop != std::string::npos) {
        line = Line(buffer_.data() + at_, stop - at_);
        at_ = stop + 1;
        return true;
      }
      buffer_.erase(0, at_);
      at_ = 0;
      const std::size_t kept = buffer_.size();
      const std::size_t more = std::max(block_, kept);
      buffer_.resize(kept + more);
      std::size_t got = 0;
      int error = 0;
      if (!ReadFrom(file_, &buffer_[kept], more, got, error)) throw SortFailure{"temporary file: " + ErrorText(error)};
      buffer_.resize(kept + got);
      // Every line of a run ends with its terminator.
      if (got == 0) return false;
    }
  }

 private:
  void FlushWrites() {
    int error = 0;
    if (!WriteTo(file_, buffer_.data(), buffer_.size(), error)) {
      throw SortFailure{"write error: temporary file: " + ErrorText(error)};
    }
    buffer_.clear();
  }

  char terminator_;
  FileHandle file_ = -1;
  std::string buffer_;
  std::size_t at_ = 0;
  std::size_t block_ = kReadBlock;
};

// Merges `runs` into `emit`, each run read back in blocks of `block` bytes.
void Merge(std::vector<std::unique_ptr<Run>>& runs, const Order& order, std::size_t block,
           const std::function<void(Line)>& emit) {
  std::vector<Line> current(runs.size());
  const auto later = [&](std::size_t a, std::size_t b) { return order(current[b], current[a]); };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i]->StartReading(block);
    if (runs[i]->Next(current[i])) heads.push(i);
  }
  while (!heads.empty()) {
    const std::size_t i = heads.top();
    heads.pop();
    emit(current[i]);
    if (runs[i]->Next(current[i])) heads.push(i);
  }
}

// The text of a run's whole lines, read from the input until the run's memory is reached.
class RunReader {
 public:
  RunReader(InputStream& input, char terminator, std::uint64_t memory)
      : input_(input),
        terminator_(terminator),
        memory_(memory),
        readBlock_(static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, memory / 8))) {
    // A first block the size of the input (when it is known and fits) spares the copies
    // of a growing one.
    const std::uint64_t known = input.KnownSize();
    text_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(known > 0 ? known + 1 : readBlock_, memory)));
  }

  bool Ended() const { return ended_; }

  // The next run's lines, as views into the reader's text; they hold until the next call.
  std::vector<Line> Next() {
    text_.erase(0, whole_);
    std::size_t lines = 0;
    while (ReadBlock(lines) && !(lines > 0 && text_.size() + lines * kViewBytes >= memory_)) {
    }
    // The run ends after its last whole line; the rest begins the next one.
    whole_ = lines == 0 ? 0 : text_.rfind(terminator_) + 1;
    lineNumber_ += lines;
    std::vector<Line> views;
    views.reserve(lines);
    for (std::size_t start = 0; start < whole_;) {
      const std::size_t stop = text_.find(terminator_, start);
      views.emplace_back(text_.data() + start, stop - start);
      start = stop + 1;
    }
    return views;
  }

 private:
  // One block more of input into the text, its line ends counted into `lines`; false at
  // the end of the input.
  bool ReadBlock(std::size_t& lines) {
    const std::size_t kept = text_.size();
    if (kept + readBlock_ > text_.capacity()) {
      text_.reserve(static_cast<std::size_t>(
          std::max<std::uint64_t>(kept + readBlock_, std::min<std::uint64_t>(2 * text_.capacity(), memory_))));
    }
    text_.resize(kept + readBlock_);
    std::size_t got = 0;
    input_.Read(&text_[kept], readBlock_, got);
    text_.resize(kept + got);
    if (got == 0) {
      ended_ = true;
      return false;
    }
    const std::string_view block(text_.data() + kept, got);
    if (terminator_ != '\0') {
      const std::size_t nul = block.find('\0');
      if (nul != std::string_view::npos) {
        // The lines before the NUL: those of earlier runs and blocks, and of this block.
        RefuseNul(lineNumber_ + lines +
                  static_cast<std::uint64_t>(
                      std::count(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(nul), terminator_)) +
                  1);
      }
    }
    lines += static_cast<std::size_t>(std::count(block.begin(), block.end(), terminator_));
    return true;
  }

  InputStream& input_;
  char terminator_;
  std::uint64_t memory_;
  std::size_t readBlock_;
  std::string text_;
  std::size_t whole_ = 0;  // bytes of the text given out as the last run's lines
  std::uint64_t lineNumber_ = 0;
  bool ended_ = false;
};

// Merges the runs into `emit`, in steps while there are more than can be merged at once.
void MergeRuns(std::vector<std::unique_ptr<Run>>& runs, const Order& order, std::uint64_t memory,
               const std::string& directory, char terminator, const std::function<void(Line)>& emit) {
  const auto block = static_cast<std::size_t>(
      std::max<std::uint64_t>(4096, std::min<std::uint64_t>(kReadBlock, memory / (kMergeWidth + 1))));
  while (runs.size() > kMergeWidth) {
    std::vector<std::unique_ptr<Run>> group;
    for (std::size_t i = 0; i < kMergeWidth; ++i) group.push_back(std::move(runs[i]));
    runs.erase(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(kMergeWidth));
    auto merged = std::make_unique<Run>(directory, terminator);
    Run& into = *merged;
    Merge(group, order, block, [&](Line line) { into.Write(line); });
    group.clear();
    runs.push_back(std::move(merged));
  }
  Merge(runs, order, block, emit);
}

}  // namespace

void SortBytes(const SortOptions& options, InputStream& input, std::uint64_t memory, LineSink& sink) {
  const char terminator = options.zeroTerminated ? '\0' : '\n';
  const Order order{options.reverse};
  const unsigned threads = options.parallel > 0 ? options.parallel : UsableProcessors();
  memory = std::max(memory, kLeastMemory);
  const std::string directory = options.directory.empty() ? TemporaryDirectory() : options.directory;

  std::vector<std::unique_ptr<Run>> runs;
  {
    RunReader reader(input, terminator, memory);
    while (!reader.Ended()) {
      std::vector<Line> views = reader.Next();
      if (reader.Ended() && runs.empty()) {
        // Everything fitted: sorted straight to the output.
        Emitter emit(options.unique, [&](Line line) { sink.Add(line); });
        SortAndEmit(views, order, threads, emit);
        return;
      }
      if (!views.empty()) {
        runs.push_back(std::make_unique<Run>(directory, terminator));
        Run& run = *runs.back();
        Emitter emit(options.unique, [&](Line line) { run.Write(line); });
        SortAndEmit(views, order, threads, emit);
      }
    }
  }
  Emitter emit(options.unique, [&](Line line) { sink.Add(line); });
  MergeRuns(runs, order, memory, directory, terminator, [&](Line line) { emit(line); });
}

}  // namespace lindqar::tool
