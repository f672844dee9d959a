// SPDX-License-Identifier: MIT
/// @file
/// CString, the platform's string: 8-bit text with a length, copied by value.
///
/// @code
///   CString path("data\\vekt.ini");
///   path.MakeLower();
///   CString name = path.Mid(path.ReverseFind('\\') + 1);   // "vekt.ini"
/// @endcode
///
/// Comparisons take bytes unsigned; case folding (CompareNoCase, MakeLower, MakeUpper)
/// touches only the ASCII letters, whatever the locale. The guards of GetAt and SetAt throw
/// CInvalidArgException* (`<lindqar/platform/exceptions.h>`); a null `const char*` reads as
/// the empty text everywhere.
#ifndef LINDQAR_PLATFORM_CSTRING_H
#define LINDQAR_PLATFORM_CSTRING_H

#include <lindqar/export.h>
#include <lindqar/platform/types.h>

#include <string>

/// @addtogroup platform_cstring
/// @{

/// 8-bit text with a length.
///
/// Out-of-range GetAt/SetAt throw CInvalidArgException*; the part functions (Left, Mid,
/// Right) clip their arguments to the text instead.
class LINDQAR_API CString {
 public:
  /// The empty text.
  CString() = default;
  /// A copy of `text` up to its zero byte; null gives the empty text.
  CString(const char* text) : text_(text != nullptr ? text : "") {}
  /// The first `length` bytes of `text`, zero bytes included.
  /// Empty when `text` is null or `length` is not positive.
  CString(const char* text, int length);
  /// `repeat` copies of `ch`; empty when `repeat` is not positive.
  CString(char ch, int repeat = 1);
  /// A copy of the other text.
  CString(const CString&) = default;
  /// Takes the other text over; the source stays valid, its text unspecified.
  CString(CString&&) noexcept = default;
  /// The text becomes a copy of the other.
  CString& operator=(const CString&) = default;
  /// The text becomes the other's, taken over; the source stays valid, its text unspecified.
  CString& operator=(CString&&) noexcept = default;
  /// The text becomes a copy of `text`, which may point into this string; null empties it.
  CString& operator=(const char* text);
  /// The text becomes the one character `ch`.
  CString& operator=(char ch);

  /// @name Length and content
  /// @{

  /// The number of bytes in the text.
  int GetLength() const { return static_cast<int>(text_.size()); }
  /// TRUE when the text is empty.
  BOOL IsEmpty() const { return text_.empty(); }
  /// Makes the text empty.
  void Empty() { text_.clear(); }
  /// The byte at `index`.
  /// @throws CInvalidArgException* when `index` is outside 0 to GetLength() - 1.
  char GetAt(int index) const;
  /// Sets the byte at `index` to `ch`.
  /// @throws CInvalidArgException* when `index` is outside 0 to GetLength() - 1.
  void SetAt(int index, char ch);
  /// The byte at `index`, as GetAt (which throws the same way).
  char operator[](int index) const { return GetAt(index); }
  /// The text, zero-terminated; valid until the string next changes.
  operator const char*() const { return text_.c_str(); }
  /// The text, zero-terminated; valid until the string next changes.
  const char* GetString() const { return text_.c_str(); }
  /// @}

  /// @name Appending
  /// @{

  /// Appends the other text.
  CString& operator+=(const CString& text) {
    text_ += text.text_;
    return *this;
  }
  /// Appends `text` up to its zero byte; null appends nothing.
  CString& operator+=(const char* text) {
    if (text != nullptr) text_ += text;
    return *this;
  }
  /// Appends one character.
  CString& operator+=(char ch) {
    text_ += ch;
    return *this;
  }
  /// Appends `text` up to its zero byte; null appends nothing.
  void Append(const char* text) { *this += text; }
  /// Appends one character.
  void AppendChar(char ch) { text_ += ch; }
  /// @}

  /// @name Comparison
  /// @{

  /// 0 when the texts are equal, else -1 or 1 by the first differing byte taken unsigned.
  /// A shorter text that is a prefix of the other is less.
  int Compare(const char* text) const;
  /// As Compare, with both texts taken as lower case (ASCII letters only).
  int CompareNoCase(const char* text) const;
  /// @}

  /// @name Search
  /// Each gives the index of the hit, -1 when absent or when `start` is past the end; a
  /// negative `start` searches from the beginning.
  /// @{

  /// The first `ch` at or after `start`.
  int Find(char ch, int start = 0) const;
  /// The first occurrence of `sub` at or after `start`; -1 for a null `sub`.
  int Find(const char* sub, int start = 0) const;
  /// The last `ch`.
  int ReverseFind(char ch) const;
  /// The first byte that is one of `charSet`; -1 for a null or empty set.
  int FindOneOf(const char* charSet) const;
  /// @}

  /// @name Parts
  /// Parts are clipped to the text: Left(99) of `"abc"` is `"abc"`, Mid(-1) is the whole text.
  /// @{

  /// The first `count` bytes.
  CString Left(int count) const;
  /// The bytes from index `first` to the end.
  CString Mid(int first) const;
  /// `count` bytes from index `first`.
  CString Mid(int first, int count) const;
  /// The last `count` bytes.
  CString Right(int count) const;
  /// @}

  /// @name Trimming
  /// Trims take the whole run. White space is space, `\t`, `\n`, `\v`, `\f` and `\r`; a
  /// target of '\0', a null or an empty target set trims nothing. Each returns the string.
  /// @{

  /// Removes leading and trailing white space.
  CString& Trim();
  /// Removes leading and trailing `target` characters.
  CString& Trim(char target);
  /// Removes leading and trailing characters that are any of `targets`.
  CString& Trim(const char* targets);
  /// Removes leading white space.
  CString& TrimLeft();
  /// Removes leading `target` characters.
  CString& TrimLeft(char target);
  /// Removes leading characters that are any of `targets`.
  CString& TrimLeft(const char* targets);
  /// Removes trailing white space.
  CString& TrimRight();
  /// Removes trailing `target` characters.
  CString& TrimRight(char target);
  /// Removes trailing characters that are any of `targets`.
  CString& TrimRight(const char* targets);
  /// @}

  /// @name Editing
  /// @{

  /// Replaces every `oldChar` by `newChar`; the result is the number replaced.
  int Replace(char oldChar, char newChar);
  /// Replaces every occurrence of `oldText`, left to right, by `newText` (null: by nothing).
  /// The result is the number replaced; a null or empty `oldText` replaces nothing.
  int Replace(const char* oldText, const char* newText);
  /// Removes every `ch`; the result is the number removed.
  int Remove(char ch);
  /// Inserts `ch` before index `index`, clipped to the text; the result is the new length.
  int Insert(int index, char ch);
  /// Inserts `text` before index `index`, clipped to the text (null inserts nothing); the
  /// result is the new length.
  int Insert(int index, const char* text);
  /// Removes up to `count` bytes from `index` (a negative one reads as 0); the result is
  /// the new length.
  int Delete(int index, int count = 1);
  /// @}

  /// @name Case and order
  /// Case: only a-z and A-Z change, whatever the locale. Each returns the string.
  /// @{

  /// Turns a-z into A-Z.
  CString& MakeUpper();
  /// Turns A-Z into a-z.
  CString& MakeLower();
  /// Reverses the order of the bytes.
  CString& MakeReverse();
  /// @}

  /// @name Formatting
  /// printf-style formatting. A null format, or one the C library cannot render, gives
  /// the empty text.
  /// @{

  /// Replaces the text by the formatted text.
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  /// Appends the formatted text.
  void AppendFormat(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  /// @}

  /// @name Direct buffer access
  /// The buffer is the text's own storage: write into it, then call ReleaseBuffer before
  /// any other use of the string.
  /// @{

  /// The buffer, with room for at least `minLength` characters: a shorter text is first
  /// extended with zero bytes to that length.
  char* GetBuffer(int minLength = 0);
  /// The buffer, the text first made exactly `length` bytes long (a negative one reads as
  /// 0), extended with zero bytes or cut.
  char* GetBufferSetLength(int length);
  /// Ends direct access: the text ends at its first zero byte, or, with a `newLength` of 0
  /// or more, after `newLength` bytes (at most the current length).
  void ReleaseBuffer(int newLength = -1);
  /// @}

  /// The text as a standard string (a stand-in convenience).
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

/// @name Concatenation
/// Each gives a new text, the left operand's followed by the right's; a null `const char*`
/// adds nothing.
/// @{

/// Both texts joined.
LINDQAR_API CString operator+(const CString& a, const CString& b);
/// @copydoc operator+(const CString&, const CString&)
LINDQAR_API CString operator+(const CString& a, const char* b);
/// @copydoc operator+(const CString&, const CString&)
LINDQAR_API CString operator+(const char* a, const CString& b);
/// @copydoc operator+(const CString&, const CString&)
LINDQAR_API CString operator+(const CString& a, char b);
/// @copydoc operator+(const CString&, const CString&)
LINDQAR_API CString operator+(char a, const CString& b);
/// @}

/// @name Comparison operators
/// Texts are ordered as CString::Compare orders them (bytes taken unsigned); a null
/// `const char*` is the empty text.
/// @{

/// True when both texts are equal.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
/// @copydoc operator==(const CString&, const CString&)
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
/// @copydoc operator==(const CString&, const CString&)
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
/// True when the texts differ.
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
/// @copydoc operator!=(const CString&, const CString&)
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
/// @copydoc operator!=(const CString&, const CString&)
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
/// True when `a` sorts before `b`.
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
/// @copydoc operator<(const CString&, const CString&)
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
/// @copydoc operator<(const CString&, const CString&)
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
/// True when `a` sorts after `b`.
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
/// @copydoc operator>(const CString&, const CString&)
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
/// @copydoc operator>(const CString&, const CString&)
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
/// True when `a` sorts before `b` or equals it.
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
/// @copydoc operator<=(const CString&, const CString&)
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
/// @copydoc operator<=(const CString&, const CString&)
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
/// True when `a` sorts after `b` or equals it.
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
/// @copydoc operator>=(const CString&, const CString&)
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
/// @copydoc operator>=(const CString&, const CString&)
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }
/// @}

/// @}

#endif  // LINDQAR_PLATFORM_CSTRING_H
