// SPDX-License-Identifier: MIT
// A digest of a file's bytes, so that a test and the child it starts can tell whether they
// saw the same content without sending it across: FNV-1a over every byte, 64 bits wide.
#ifndef LINDQAR_TESTS_SUPPORT_CONTENT_DIGEST_H
#define LINDQAR_TESTS_SUPPORT_CONTENT_DIGEST_H

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lindqar::test {

struct ContentDigest {
  std::uint64_t size = 0;
  std::uint64_t fnv = 0xcbf29ce484222325ull;  // FNV-1a offset basis

  void Add(const char* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      fnv = (fnv ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;  // FNV-1a prime
    }
    size += count;
  }
  // "SIZE HASH", as the child prints it.
  std::string Text() const { return std::to_string(size) + " " + std::to_string(fnv); }
};

inline ContentDigest DigestOf(const std::string& content) {
  ContentDigest digest;
  digest.Add(content.data(), content.size());
  return digest;
}

// The digest of the file at `path` (system form); nullopt when it cannot be read.
inline std::optional<ContentDigest> DigestOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) return std::nullopt;
  ContentDigest digest;
  std::vector<char> block(1 << 20);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    digest.Add(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return digest;
}

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_CONTENT_DIGEST_H
