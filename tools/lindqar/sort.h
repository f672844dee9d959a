// SPDX-License-Identifier: MIT
// lindqar sort's parts. Every FILE operand is read as a stream by its system name, the
// inputs one after the other as one stream of lines. How the lines are held:
//
//  - byte order: the text of the lines in one block, and a list of (start, length) views
//    over it, 16 bytes a line. When block and views would pass the memory of -S, the
//    views are sorted (on several threads, each its share, merged as they are written) and
//    written to a temporary file as a sorted run, and the next run starts; at the end the
//    runs are merged, at most kMergeWidth at a time.
//  - -f and --natural: the library's own list (CStringList) is the only copy of the lines,
//    since those orders' ties depend on the whole list; it must fit in memory.
#ifndef LINDQAR_TOOL_SORT_H
#define LINDQAR_TOOL_SORT_H

#include "input.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lindqar::tool {

struct SortOptions {
  std::vector<std::string> files;
  bool natural = false;
  bool reverse = false;
  bool ignoreCase = false;
  bool unique = false;
  bool zeroTerminated = false;
  std::string output;
  std::string memory;     // -S as given; empty: DefaultSortMemory
  std::string directory;  // -T; empty: TemporaryDirectory
  unsigned parallel = 0;  // threads of the byte order; 0: one per processor
};

// A failure that ends the sort: its message, after "lindqar: ".
struct SortFailure {
  std::string message;
};

// The inputs one after the other as one stream in which every input ends with the
// terminator (one is supplied where the last line lacks it).
class InputStream {
 public:
  InputStream(std::vector<std::string> names, char terminator);

  // Up to `size` bytes; `got` 0 at the end of the last input. Throws SortFailure when an
  // input cannot be opened or read.
  void Read(char* buffer, std::size_t size, std::size_t& got);
  // The bytes of the inputs that are regular files, to size the first block; 0 when one
  // is a stream.
  std::uint64_t KnownSize() const;

 private:
  std::vector<std::string> names_;
  char terminator_;
  std::size_t next_ = 0;
  std::optional<InputFile> file_;
  char last_ = '\0';
  bool any_ = false;
};

// Where the sorted lines go: standard output, or the file of -o, opened only once all
// input is in. Written in large blocks; the first failure is kept.
class LineSink {
 public:
  LineSink(std::string file, char terminator);
  ~LineSink();
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;

  void Add(std::string_view line);
  // The reason the output failed, after the last block; nullopt when all is written.
  std::optional<std::string> Finish();

 private:
  void Flush();

  std::string name_;
  char terminator_;
  std::optional<FileHandle> file_;
  std::string buffer_;
  std::optional<std::string> failure_;
};

// Bytes of memory from the text of -S: a number and a unit b, K, M, G, T (K when none,
// as GNU sort reads it). nullopt when it is no such size.
std::optional<std::uint64_t> ParseMemorySize(const std::string& text);

// Byte order (reversed with options.reverse), with runs on disk when the memory of -S is
// not enough; writes to `sink`. Throws SortFailure.
void SortBytes(const SortOptions& options, InputStream& input, std::uint64_t memory, LineSink& sink);

// Throws SortFailure for line `number` (from 1) when it holds a NUL byte and lines end at
// line feeds: the library's texts end at a NUL.
void RefuseNul(std::uint64_t number);

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_SORT_H
