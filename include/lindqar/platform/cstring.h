// CString, the platform's string: 8-bit text with a length, copied by value.
//
//   CString path("data\\vekt.ini");
//   path.MakeLower();
//   CString name = path.Mid(path.ReverseFind('\\') + 1);   // "vekt.ini"
//
// Comparisons take bytes unsigned; case folding (CompareNoCase, MakeLower, MakeUpper)
// touches only the ASCII letters, whatever the locale. The guards of GetAt and SetAt throw
// CInvalidArgException* (<lindqar/platform/exceptions.h>); a null `const char*` reads as
// the empty text everywhere.
#ifndef LINDQAR_PLATFORM_CSTRING_H
#define LINDQAR_PLATFORM_CSTRING_H

#include <lindqar/export.h>
#include <lindqar/platform/types.h>

#include <string>

// 8-bit text with a length. Out-of-range GetAt/SetAt throw CInvalidArgException*; the
// part functions (Left, Mid, Right) clip their arguments to the text instead.
class LINDQAR_API CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text != nullptr ? text : "") {}
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  // Length and content
  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return text_.c_str(); }
  const char* GetString() const { return text_.c_str(); }

  // Appending
  CString& operator+=(const CString& text) {
    text_ += text.text_;
    return *this;
  }
  CString& operator+=(const char* text) {
    if (text != nullptr) text_ += text;
    return *this;
  }
  CString& operator+=(char ch) {
    text_ += ch;
    return *this;
  }
  void Append(const char* text) { *this += text; }
  void AppendChar(char ch) { text_ += ch; }

  // Comparison: 0 when equal, else -1 or 1 by the first differing byte taken unsigned
  // (a shorter text that is a prefix of the other is less).
  int Compare(const char* text) const;
  // As Compare, with both texts taken as lower case (ASCII letters only).
  int CompareNoCase(const char* text) const;

  // Search: the index of the hit, -1 when absent or when `start` is past the end.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  // Parts, clipped to the text: Left(99) of "abc" is "abc", Mid(-1) is the whole text.
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Trims take the whole run: white space is space, \t, \n, \v, \f and \r.
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  // Replace every occurrence; the result is the number replaced (an empty `old` replaces nothing).
  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  // Case: only a-z and A-Z change, whatever the locale.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // printf-style formatting; the text is replaced (Format) or extended (AppendFormat).
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void AppendFormat(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  // Direct buffer access: GetBuffer gives room for at least `minLength` characters; the
  // text ends at the first zero (or at `newLength`) after ReleaseBuffer.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // The text as a standard string (a stand-in convenience).
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

LINDQAR_API CString operator+(const CString& a, const CString& b);
LINDQAR_API CString operator+(const CString& a, const char* b);
LINDQAR_API CString operator+(const char* a, const CString& b);
LINDQAR_API CString operator+(const CString& a, char b);
LINDQAR_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

#endif  // LINDQAR_PLATFORM_CSTRING_H
