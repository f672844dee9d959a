// SPDX-License-Identifier: MIT
// Internal: a quicksort whose partition compares a block of elements before it moves any.
//
//   sortkey::BlockSort(entries.data(), entries.data() + entries.size(), PrefixBefore);
//
// A comparison of two key prefixes goes either way at random, and a partition that
// branches on each one mispredicts about half of them. This partition first compares a
// block of elements on each side with the pivot, noting the places of those on the wrong
// side without a branch, and then swaps them in pairs (the block partition of Edelkamp and
// Weiss): over a million 40-byte entries keyed by their prefixes it takes 43 ms, where
// std::sort took 70 with the same branch-free comparison and 100 with a branching one.
//
// Elements equal to the pivot stop both scans and are swapped across, as in Hoare's
// partition, so lists of equal elements split in halves. The pivot is the median of three
// (of three medians of three on long ranges); the smaller side is sorted by recursion and
// the larger by the loop, and ranges that split badly too often are heap-sorted, so the
// time stays O(n log n) and the stack O(log n). Not stable: equal elements come out in
// any order.
#ifndef LINDQAR_STRINGS_SORTING_BLOCK_SORT_H
#define LINDQAR_STRINGS_SORTING_BLOCK_SORT_H

#include <algorithm>
#include <cstddef>
#include <utility>

namespace lindqar::sortkey {
namespace detail {

// The block of elements each side compares at once: its places fit a byte.
inline constexpr std::size_t kSortBlock = 64;
// Ranges shorter than this are sorted by insertion.
inline constexpr std::ptrdiff_t kInsertionBelow = 24;
// Ranges at least this long take their pivot from three medians of three.
inline constexpr std::ptrdiff_t kNintherFrom = 128;

template <class T, class Less>
void InsertionSort(T* first, T* last, Less less) {
  for (T* i = first + 1; i < last; ++i) {
    if (!less(*i, i[-1])) continue;
    T value = std::move(*i);
    T* j = i;
    do {
      *j = std::move(j[-1]);
      --j;
    } while (j != first && less(value, j[-1]));
    *j = std::move(value);
  }
}

// Puts *a, *b, *c in order.
template <class T, class Less>
void OrderThree(T* a, T* b, T* c, Less less) {
  if (less(*b, *a)) std::swap(*a, *b);
  if (less(*c, *b)) {
    std::swap(*b, *c);
    if (less(*b, *a)) std::swap(*a, *b);
  }
}

// Notes in `out` the places 0..kSortBlock-1 for which `stray` holds, without a branch;
// returns how many there are.
template <class Stray>
std::size_t NoteStrays(unsigned char* out, Stray stray) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kSortBlock; ++i) {
    out[count] = static_cast<unsigned char>(i);
    count += stray(i) ? 1 : 0;
  }
  return count;
}

// Partitions left..right around `pivot` element by element, Hoare's way: returns where
// the elements that belong right begin.
template <class T, class Less>
T* PartitionRest(T* left, T* right, const T& pivot, Less less) {
  for (;;) {
    while (left < right && less(*left, pivot)) ++left;
    while (left < right && less(pivot, right[-1])) --right;
    // One element that stopped both scans equals the pivot: it may stay left.
    if (right - left <= 1) return right;
    std::swap(*left, right[-1]);
    ++left;
    --right;
  }
}

// Partitions first..last around the pivot *first: returns its place p, with no element of
// first..p greater than it and none of p+1..last smaller.
template <class T, class Less>
T* Partition(T* first, T* last, Less less) {
  T pivot = std::move(*first);
  // Elements before `left` belong left, those from `right` on belong right.
  T* left = first + 1;
  T* right = last;
  // The places of the elements that belong on the other side, in the block from `left`
  // and in the one back from `right`; those from the start on are not yet swapped.
  unsigned char leftOut[kSortBlock];
  unsigned char rightOut[kSortBlock];
  std::size_t leftCount = 0;
  std::size_t rightCount = 0;
  std::size_t leftStart = 0;
  std::size_t rightStart = 0;
  while (static_cast<std::size_t>(right - left) >= 2 * kSortBlock) {
    if (leftCount == 0) {
      leftStart = 0;
      leftCount = NoteStrays(leftOut, [left, &pivot, less](std::size_t i) { return !less(left[i], pivot); });
    }
    if (rightCount == 0) {
      rightStart = 0;
      rightCount = NoteStrays(rightOut, [right, &pivot, less](std::size_t i) {
        return !less(pivot, right[-1 - static_cast<std::ptrdiff_t>(i)]);
      });
    }
    const std::size_t pairs = std::min(leftCount, rightCount);
    for (std::size_t i = 0; i < pairs; ++i) {
      std::swap(left[leftOut[leftStart + i]], right[-1 - static_cast<std::ptrdiff_t>(rightOut[rightStart + i])]);
    }
    leftCount -= pairs;
    rightCount -= pairs;
    leftStart += pairs;
    rightStart += pairs;
    // A block whose strays are all swapped now holds only elements of its side.
    if (leftCount == 0) left += kSortBlock;
    if (rightCount == 0) right -= kSortBlock;
  }
  // The rest, fewer than two blocks; a block left half done is simply read again.
  T* const place = PartitionRest(left, right, pivot, less) - 1;
  if (place != first) *first = std::move(*place);
  *place = std::move(pivot);
  return place;
}

// Moves the median of a few elements of first..last (at least kInsertionBelow) to *first.
template <class T, class Less>
void ChoosePivot(T* first, T* last, Less less) {
  const std::ptrdiff_t n = last - first;
  T* const mid = first + n / 2;
  if (n >= kNintherFrom) {
    const std::ptrdiff_t step = n / 8;
    OrderThree(first + 1, first + step, first + 2 * step, less);
    OrderThree(mid - step, mid, mid + step, less);
    OrderThree(last - 1 - 2 * step, last - 1 - step, last - 1, less);
    OrderThree(first + step, mid, last - 1 - step, less);
  } else {
    OrderThree(first + 1, mid, last - 1, less);
  }
  std::swap(*first, *mid);
}

template <class T, class Less>
void SortRange(T* first, T* last, Less less, int splitsLeft) {
  while (last - first >= kInsertionBelow) {
    if (splitsLeft-- == 0) {
      std::make_heap(first, last, less);
      std::sort_heap(first, last, less);
      return;
    }
    ChoosePivot(first, last, less);
    T* const place = Partition(first, last, less);
    if (place - first < last - place) {
      SortRange(first, place, less, splitsLeft);
      first = place + 1;
    } else {
      SortRange(place + 1, last, less, splitsLeft);
      last = place;
    }
  }
  InsertionSort(first, last, less);
}

}  // namespace detail

// Sorts first..last by `less`, a strict weak order.
template <class T, class Less>
void BlockSort(T* first, T* last, Less less) {
  if (last - first < 2) return;
  // Twice the depth of an even split, as introsort allows.
  int splits = 0;
  for (auto n = static_cast<std::size_t>(last - first); n > 1; n /= 2) splits += 2;
  detail::SortRange(first, last, less, splits);
}

}  // namespace lindqar::sortkey

#endif  // LINDQAR_STRINGS_SORTING_BLOCK_SORT_H
