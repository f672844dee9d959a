// SPDX-License-Identifier: MIT
// Reading a fuzzer's input as the parts a target needs: single bytes, and texts that end at
// a separator byte or at the end of the input. Every text is free of zero bytes, since the
// library's interface takes zero-terminated texts.
#ifndef LINDQAR_FUZZ_FUZZ_INPUT_H
#define LINDQAR_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lindqar::fuzz {

// Stops the run as a finding when a property does not hold: libFuzzer keeps the input.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }

  // The next byte; 0 once the input is used up.
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }

  // The next four bytes as a number, low byte first; missing bytes read as 0.
  std::uint32_t word() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(byte()) << shift;
    return value;
  }

  // The bytes up to the next `separator` (which is consumed) or the end, zero bytes left out.
  std::string text(char separator) {
    std::string out;
    while (!empty()) {
      const char c = static_cast<char>(data_[at_++]);
      if (c == separator) break;
      if (c != '\0') out += c;
    }
    return out;
  }

  // Everything left, zero bytes left out.
  std::string rest() {
    std::string out;
    for (; !empty(); ++at_) {
      if (data_[at_] != 0) out += static_cast<char>(data_[at_]);
    }
    return out;
  }

  // Up to `most` texts, each ended by `separator`.
  std::vector<std::string> texts(char separator, std::size_t most) {
    std::vector<std::string> out;
    while (!empty() && out.size() < most) out.push_back(text(separator));
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace lindqar::fuzz

#endif  // LINDQAR_FUZZ_FUZZ_INPUT_H
