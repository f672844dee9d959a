// SPDX-License-Identifier: MIT
// CString: the stand-in platform string over std::string.
#include <lindqar/platform/cstring.h>
#include <lindqar/platform/exceptions.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

namespace {

namespace ascii = lindqar::ascii;

// string_view::compare promises only the sign of its result, so Compare passes it through here to
// give exactly -1, 0 or 1, as CompareNoCase does.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Results shorter than this are formatted once, into a buffer on the stack, and copied
// into the string; longer ones are formatted again into a string of their size. (Formatting
// into the string's own storage would be wrong when an argument points into it.)
constexpr std::size_t kFormatBuffer = 512;

// The formatted text of `format` and `args`, handed to `take` as a pointer and a length;
// nothing for a null format or one the C library cannot render.
template <typename Take>
void FormatV(const char* format, va_list args, const Take& take) {
  if (format == nullptr) return;
  char buffer[kFormatBuffer];
  va_list copy;
  // vsnprintf uses up the list it is given. The first pass therefore runs on a copy, and `args`
  // stays fresh for the second pass that long results need.
  va_copy(copy, args);
  const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  // A negative count is a rendering failure and zero is empty output. Neither reaches `take`, so
  // Format has to clear the string itself and AppendFormat leaves it unchanged.
  if (needed <= 0) return;
  const auto size = static_cast<std::size_t>(needed);
  // The count leaves out the terminating zero: 511 characters just fit the 512 bytes, while 512
  // were cut short and go on to the second pass.
  if (size < sizeof buffer) {
    take(buffer, size);
    return;
  }
  std::string out(size + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  take(out.data(), size);
}

}  // namespace

// Built in place rather than assigned: the splitting functions make one of these per item.
CString::CString(const char* text, int length)
    : text_(text != nullptr && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}

CString::CString(char ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
  if (text == nullptr) {
    text_.clear();
  } else {
    text_.assign(text);  // safe when `text` points into this string
  }
  return *this;
}

CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  return text_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  text_[static_cast<std::size_t>(index)] = ch;
}

// Both compare bytes unsigned: string_view compares as memcmp does.
int CString::Compare(const char* text) const {
  // A null text counts as empty. The view spans the full length, so a zero byte inside this string
  // is compared as well, whereas `text` ends at its first zero.
  return Sign(std::string_view(text_).compare(text != nullptr ? text : ""));
}

int CString::CompareNoCase(const char* text) const {
  if (text == nullptr) text = "";
  return ascii::CompareFolded(text_.data(), text_.size(), text, std::strlen(text));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  const std::size_t at = text_.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  if (sub == nullptr) return -1;
  if (start < 0) start = 0;
  // Unlike the single-character search, this one lets `start` equal the length, where an empty
  // `sub` is still found: on "abc", Find("", 3) gives 3 and Find("", 4) gives -1.
  if (start > GetLength()) return -1;
  const std::size_t at = text_.find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const std::size_t at = text_.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* charSet) const {
  if (charSet == nullptr || *charSet == '\0') return -1;
  const std::size_t at = text_.find_first_of(charSet);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.data(), count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// `first` is clamped before `count`, because the room left depends on it: on "abcdef", Mid(4, 10)
// keeps `first` at 4, cuts `count` to 2 and gives "ef". A `first` beyond the end gives an empty
// string.
CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(text_.data() + first, count);
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.data() + (GetLength() - count), count);
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(ascii::kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(ascii::kWhiteSpace); }

CString& CString::TrimLeft(char target) {
  const char set[2] = {target, '\0'};
  return target == '\0' ? *this : TrimLeft(set);
}

CString& CString::TrimRight(char target) {
  const char set[2] = {target, '\0'};
  return target == '\0' ? *this : TrimRight(set);
}

CString& CString::TrimLeft(const char* targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  const std::size_t first = text_.find_first_not_of(targets);
  text_.erase(0, first == std::string::npos ? text_.size() : first);
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  const std::size_t last = text_.find_last_not_of(targets);
  // npos means the string holds nothing but targets, so all of it goes. Otherwise the cut falls
  // just behind the last byte to keep, and removes nothing when that byte is the last one.
  text_.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& c : text_) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

// The result grows in `out` while `text_` stays as it is until the scan is over, so inserted text
// is not searched again and matches do not overlap: replacing "aa" by "b" in "aaa" hits at 0,
// resumes at 2 and gives "ba" with a count of 1. A null `newText` deletes the matches.
int CString::Replace(const char* oldText, const char* newText) {
  // An empty search text would be found at `pos` again and again without moving it on, and the
  // loop below would not end.
  if (oldText == nullptr || *oldText == '\0') return 0;
  const std::string from(oldText);
  const std::string to(newText != nullptr ? newText : "");
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text_.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(text_, pos, hit - pos);
    out += to;
    ++count;
  }
  if (count > 0) {
    out.append(text_, pos, std::string::npos);
    text_.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  const std::size_t before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
  return static_cast<int>(before - text_.size());
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  text_.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (text == nullptr) return GetLength();
  index = std::clamp(index, 0, GetLength());
  // The copy is complete before any byte moves, so `text` may point into this string.
  text_.insert(static_cast<std::size_t>(index), std::string(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  // std::string::erase throws for an index past the end, hence the test. A count that reaches
  // beyond the end removes just the tail.
  if (count > 0 && index < GetLength()) {
    text_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

CString& CString::MakeUpper() {
  std::transform(text_.begin(), text_.end(), text_.begin(), ascii::ToUpper);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(text_.begin(), text_.end(), text_.begin(), ascii::ToLower);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool taken = false;
  // The old text stays until the result is ready, since an argument may point into it; clearing it
  // first would destroy that argument. `taken` stays false for a null format, a failure or empty
  // output, and the string is then emptied below.
  FormatV(format, args, [this, &taken](const char* text, std::size_t size) {
    text_.assign(text, size);
    taken = true;
  });
  va_end(args);
  if (!taken) text_.clear();
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args, [this](const char* text, std::size_t size) { text_.append(text, size); });
  va_end(args);
}

// Growth is filled with zeros and counts in the length until ReleaseBuffer cuts it: GetBuffer(260)
// on "abc" makes the length 260, and once "xy" and a zero are written there, ReleaseBuffer(-1)
// brings it to 2. A later change that reallocates the string leaves the pointer dangling.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<std::size_t>(minLength));
  return text_.data();
}

char* CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text_.data();
}

// A negative `newLength` ends the string at its first zero byte. Any other value can only shorten
// it, since one above the current length is cut to that length.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    text_.resize(std::strlen(text_.c_str()));
  } else {
    text_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
  }
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
