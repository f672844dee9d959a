// SPDX-License-Identifier: MIT
// The block sort against std::stable_sort: every size around its block and insertion
// thresholds, on the shapes that break quicksorts (sorted, reversed, equal, few values,
// organ pipes), must give the same keys in order and keep every element once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "strings/sorting/block_sort.h"

namespace {

struct Element {
  int key;
  int id;
};

bool KeyBefore(const Element& a, const Element& b) { return a.key < b.key; }

using Shape = std::function<int(int i, int n, std::mt19937& rng)>;

struct NamedShape {
  const char* name;
  Shape key;
};

const NamedShape kShapes[] = {
    {"random", [](int, int, std::mt19937& rng) { return static_cast<int>(rng() % 1000000); }},
    {"sorted", [](int i, int, std::mt19937&) { return i; }},
    {"reversed", [](int i, int n, std::mt19937&) { return n - i; }},
    {"all equal", [](int, int, std::mt19937&) { return 7; }},
    {"two values", [](int, int, std::mt19937& rng) { return static_cast<int>(rng() % 2); }},
    {"few values", [](int, int, std::mt19937& rng) { return static_cast<int>(rng() % 5); }},
    {"organ pipe", [](int i, int n, std::mt19937&) { return std::min(i, n - i); }},
    {"sawtooth", [](int i, int, std::mt19937&) { return i % 97; }},
    {"sorted, one out of place", [](int i, int n, std::mt19937&) { return i == n / 3 ? -1 : i; }},
};

std::vector<Element> Make(const NamedShape& shape, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Element> elements(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) elements[static_cast<std::size_t>(i)] = Element{shape.key(i, n, rng), i};
  return elements;
}

// The keys in order, and each element once.
void ExpectSortedPermutation(const std::vector<Element>& input, const std::vector<Element>& sorted,
                             const std::string& what) {
  std::vector<Element> expected = input;
  std::stable_sort(expected.begin(), expected.end(), KeyBefore);
  ASSERT_EQ(sorted.size(), expected.size()) << what;
  std::vector<bool> seen(input.size(), false);
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    ASSERT_EQ(sorted[k].key, expected[k].key) << what << ", place " << k;
    const auto id = static_cast<std::size_t>(sorted[k].id);
    ASSERT_TRUE(id < input.size() && !seen[id] && input[id].key == sorted[k].key) << what << ", place " << k;
    seen[id] = true;
  }
}

TEST(BlockSort, GivesTheKeysInOrderOnEveryShapeAndSize) {
  const int sizes[] = {0, 1, 2, 3, 23, 24, 25, 127, 128, 129, 130, 200, 255, 256, 257, 1000, 4099, 50000};
  for (const NamedShape& shape : kShapes) {
    for (const int n : sizes) {
      const std::vector<Element> input = Make(shape, n, static_cast<unsigned>(n) + 1);
      std::vector<Element> sorted = input;
      lindqar::sortkey::BlockSort(sorted.data(), sorted.data() + sorted.size(), KeyBefore);
      ExpectSortedPermutation(input, sorted, std::string(shape.name) + ", " + std::to_string(n));
    }
  }
}

// Ranges that split badly too often are heap-sorted: forced here from the first split.
TEST(BlockSort, FallsBackToAHeapSortThatIsAsExact) {
  for (const NamedShape& shape : kShapes) {
    const std::vector<Element> input = Make(shape, 3000, 5);
    std::vector<Element> sorted = input;
    lindqar::sortkey::detail::SortRange(sorted.data(), sorted.data() + sorted.size(), KeyBefore, 0);
    ExpectSortedPermutation(input, sorted, shape.name);
  }
}

// Elements that own their storage move through the sort without loss.
TEST(BlockSort, MovesElementsThatOwnStorage) {
  std::mt19937 rng(11);
  std::vector<std::string> texts(5000);
  for (std::string& s : texts) s = std::string(1 + rng() % 40, static_cast<char>('a' + rng() % 3));
  std::vector<std::string> sorted = texts;
  lindqar::sortkey::BlockSort(sorted.data(), sorted.data() + sorted.size(), std::less<>());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(sorted, texts);
}

}  // namespace
