// SPDX-License-Identifier: MIT
/// @file
/// lindqar70: string utilities — delimited lists, and (in their own sections) hierarchical
/// names, lexical checks, ordering, versions, containers and matching.
///
/// @code
///   CStringList items;
///   lindqar::qevBreakString("a;;b;", ';', items);   // appends "a", "b", ""
/// @endcode
///
/// Texts are 8-bit; characters compare byte for byte, with no case folding or locale.
/// Pass '\0' (not a bare 0) as a zero delimiter: 0 would also convert to a list pointer.
#ifndef LINDQAR_STRINGS_H
#define LINDQAR_STRINGS_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

namespace lindqar {

/// @addtogroup strings
/// @{

// =======================================================================================
/// @name Delimited strings and lists
/// A delimited string holds items separated by one delimiter character. A non-zero quote
/// character toggles a quoted state in which the delimiter is ordinary text; the quotes
/// themselves are dropped and need not be balanced. Items are never trimmed, and no item
/// is ever cut, whatever its length. Splitting appends to the output; it never clears it.
/// A zero delimiter ('\0') never cuts, and is never written: joining with it concatenates.
/// @{

/// Splits `text` at `delimiter` into `out`, a run of delimiters making one cut.
/// qevBreakString("a;;b", ';', list) appends "a", "b"; but ";a" gives "", "a" and "a;"
/// gives "a", "". A null or empty text appends nothing. The quote test comes first, so a
/// quote equal to the delimiter means nothing is split.
LINDQAR_API void qevBreakString(const char* text, char delimiter, CStringList& out, char quote = '\0');
/// Splits `text` into an array as the list form does, except that an empty text appends one
/// empty item.
LINDQAR_API void qevBreakString(const char* text, char delimiter, CStringArray& out, char quote = '\0');
/// Splits `text` at any of a set of one-character delimiters.
/// Empty items are dropped except the last (";a,,b;" with ";" and "," gives "a", "b", "").
/// Appends nothing when the set is null or any element is not exactly one character long.
LINDQAR_API void qevBreakString(const char* text, const CStringList* delimiters, CStringList& out, char quote = '\0');

/// Splits `text` at every delimiter, runs included: "a;;b" gives "a", "", "b".
/// No quotes. A null or empty text appends nothing.
LINDQAR_API void qevBreakString2(const char* text, char delimiter, CStringArray& out);
/// Splits `text` into a list as the array form does, except that an empty text appends one
/// empty item.
LINDQAR_API void qevBreakString2(const char* text, char delimiter, CStringList& out);

/// Joins the non-empty items with the delimiter into `out`, which it replaces.
/// With a non-zero quote each item is wrapped in it, unless the item already begins with
/// it: "b", "c" with ';' and '\'' gives "'b';'c'". The delimiter inside an item is not
/// escaped.
LINDQAR_API void qevMakeString(const CStringArray& items, char delimiter, CString& out, char quote = '\0');
/// @copydoc qevMakeString(const CStringArray&, char, CString&, char)
LINDQAR_API void qevMakeString(const CStringList& items, char delimiter, CString& out, char quote = '\0');

/// Removes the first item equal to `item`, rebuilding the string.
/// Every empty item goes too (removing "b" from ";a;;b;c;" gives "a;c"). An absent item
/// leaves the string untouched.
LINDQAR_API void qevRemoveString(CString& delimited, char delimiter, const char* item);
/// Appends `item`, after a delimiter unless the string is empty; null or empty does nothing.
LINDQAR_API void qevAppendString(CString& delimited, char delimiter, const char* item);
/// Appends `item` unless qevIsStringInList finds it: "b" is not added to "ab".
LINDQAR_API void qevAddStringUnique(CString& delimited, char delimiter, const char* item);
/// 1 when item+delimiter occurs in delimited+delimiter, a plain text search.
/// "b" is found in "ab;c", and "a;b" in "x;a;b". 0 for a null or empty item.
LINDQAR_API int qevIsStringInList(const CString& delimited, char delimiter, const char* item);

/// Splits every "key;value" entry into key and value into `out`, which is cleared first.
/// "key;" gives "key", ""; an empty entry gives nothing.
LINDQAR_API void qevConvertListFromPref(const CStringList& prefs, CStringList& out, char delimiter);
/// Joins entries two by two into "key;value" into `out`, cleared first.
/// An empty value leaves "key;".
/// @throws CInvalidArgException* for an odd count, `out` keeping the pairs made.
LINDQAR_API void qevConvertListToPref(const CStringList& flat, CStringList& out, char delimiter);
/// @}

// =======================================================================================
/// @name Hierarchical names
/// A hierarchical name holds terms separated by a delimiter chosen on each call, such as
/// "a/b/c" with '/'. A null name reads as empty; two delimiters in a row enclose an empty
/// term; a name that begins with the delimiter is absolute. Pure text: no file system.
/// @{

/// The first term: qevFirstTerm("/a/b/c", '/') is "a".
/// A single term comes back unchanged, its leading delimiters included: "/a" gives "/a".
LINDQAR_API CString qevFirstTerm(const char* name, const char& delimiter);
/// The terms between the first and the last: "a/b/c/d" gives "b/c", "a" gives "".
/// A two-term name gives its first term ("a/b" gives "a"). Slashes and backslashes are
/// unified as by qevRemoveLastTerm.
LINDQAR_API CString qevMidTerms(const char* name, const char& delimiter);
/// The last term: qevLastTerm("a/b/c/", '/') is "c", trailing delimiters passed over.
LINDQAR_API CString qevLastTerm(const char* name, const char& delimiter);
/// The name without its first term: "a/b/c" gives "b/c", "/a/b/c" gives "/b/c".
/// An absolute name stays absolute. A single term is not removed: "/a" gives "a". Trailing
/// delimiters stay.
LINDQAR_API CString qevRemoveFirstTerm(const char* name, const char& delimiter);
/// The name without its last term: "a/b/c/" gives "a/b"; a single term gives "".
/// First unifies separators: towards the backslash when that is the delimiter, else towards
/// '/' (`"dir\file.ext"` with '.' gives "dir/file").
LINDQAR_API CString qevRemoveLastTerm(const char* name, const char& delimiter);
/// The name with its first term replaced: "/a/b/c" with "X" gives "/X/b/c".
/// A name without a delimiter keeps its term behind the new one: "a" gives "X/a", "" gives
/// "X/".
LINDQAR_API CString qevReplaceFirstTerm(const char* name, const char* newFirst, const char& delimiter);
/// The name with every middle term, none included, replaced by one: "a/b/c/d" with "M"
/// gives "a/M/d".
/// "a" gives "a/M/a" (its first and its last term are both "a"), "" gives "M/".
LINDQAR_API CString qevReplaceMidTerms(const char* name, const char* newMiddle, const char& delimiter);
/// The name with its last term replaced: "a/b/c/" with "Z" gives "a/b/Z/".
/// One trailing delimiter is kept.
LINDQAR_API CString qevReplaceLastTerm(const char* name, const char* newLast, const char& delimiter);
/// Joins the parts: ("a", "b", "c") gives "a/b/c", ("a", "b", null) "a/b".
/// ("a", "/b", null) gives "a/b". A null or empty prefix shifts the parts forward (("", "b",
/// "c") gives "b/c"); for the middle and the last part, null means absent but "" is an
/// empty term ("a", "", "c" gives "a//c").
LINDQAR_API CString qevHierName(const char* prefix, const char* middle, const char* last, const char& delimiter);
/// @}

// =======================================================================================
/// @name Tokens and lexical checks
/// Fixed ASCII classes, whatever the locale: letters a-z and A-Z, digits 0-9, signs + and -.
/// The number checks take a single character (allowed at most once, such as '.') and a free
/// character (allowed anywhere and ignored, such as ','); '\0' for either matches nothing.
/// @{

/// 1 when every character is a letter or a digit; the empty text gives 1.
LINDQAR_API int qevIsAlphaNum(CString& text);
/// 1 when every character is a letter; the empty text gives 1.
LINDQAR_API int qevIsAlpha(CString& text);
/// 1 for letters, digits and underscores not starting with a digit.
/// `_x` and "" give 1, "1a" gives 0.
LINDQAR_API int qevIsLegalIdent(CString& text);
/// 1 for a number: digits with an optional leading sign, any free and at most one single
/// character, and at least one digit.
/// "+.5" and "1,000.5" (with '.' and ',') give 1; "1-2" and "." 0.
LINDQAR_API int qevIsNum(CString& text, char single, char free);
/// As qevIsNum, with letters allowed anywhere: "10mm", "mm10" and "1.5e3" give 1.
/// "1.5e-3" gives 0 (a sign counts only at the start). A letter chosen as single may repeat.
LINDQAR_API int qevIsNumAndUnit(CString& text, char single, char free);
/// 1 for identifier, sign, number with unit: "W+0.5u", "VDD-1.2", "a++5" give 1.
/// The first '+' after the first character decides alone ("a+5-3" gives 0); else the first
/// '-'.
LINDQAR_API int qevIsConstanNum(CString& text, char single, char free);
/// Takes the first white-space separated token of `line` into `token`, the rest staying in
/// `line`.
/// Trims `line` first: "  abc  def" gives "abc" and leaves "  def". 1 with a token; 0 with
/// an empty token when the line holds nothing but white space.
LINDQAR_API int qevGetNextToken(CString& line, CString& token);
/// @}

// =======================================================================================
/// @name String ordering
/// Natural order compares runs of digits by value ("a2" before "a10"; "file007" ties with
/// "file7") and letters without regard to case; "/", "[" and the backslash weigh as the
/// string end, and bytes from 0x80 up count by their unsigned value. It comes in two
/// comparisons: the plain-text one (A) decides at the first byte that differs, where a case
/// variant or a separator is a tie ("Abc" and "abd" tie, yet "abd" is after "abc"); the
/// standard-string one (B) looks past such bytes. The list sorts leave tied texts in the
/// order of the exchange sort that defines them.
/// @{

/// Sorts the list ascending in place (texts move, the nodes stay); a null list is left alone.
/// A NON-ZERO flag sorts case-sensitively by unsigned bytes; zero ignores case, and case
/// variants then come out in the exchange sort's order: b, A, a, B, c gives A, a, b, B, c.
LINDQAR_API void qevSortStrings(CStringList* list, int caseSensitive);
/// Sorts elements 0 to `last` case-sensitively (`last` is normally GetSize() - 1).
/// A `last` below 1 sorts nothing.
/// @throws CInvalidArgException*, nothing moved, for a `last` at or past the size.
LINDQAR_API void qevQuickSortStrings(CStringArray& array, int last);
/// Natural comparison A: with a non-zero flag 1 when `first` sorts after `second`, else 0.
/// A zero flag gives the opposite, so two tied texts give 1. ("a10", "a2", 1) gives 1, and
/// ("Abc", "abd", 1) and ("abd", "Abc", 1) both give 0. A null text reads as "".
LINDQAR_API int qevAlphaSortStrings(const char* first, const char* second, int ascending);
/// Sorts the list in natural order (comparison A), ascending with a non-zero flag, else
/// descending: file10, file2, file1, file2b gives file1, file2, file2b, file10.
LINDQAR_API void qevAlphaSortStrings(CStringList* list, int ascending);
/// Natural comparison B: true when `first` sorts after `second`.
/// Unlike A, "ABC10" is after "abc9", and of two texts otherwise equal the longer is after
/// ("x/" after "x"). A text ends at its first zero byte.
LINDQAR_API bool CompareAlphaStrings(const std::string& first, const std::string& second);
/// Natural comparison B with a direction: the two-argument answer with a non-zero flag, its
/// negation with zero.
LINDQAR_API bool CompareAlphaStrings(const std::string& first, const std::string& second, int ascending);

/// A function object answering `!CompareAlphaStrings(first, second, m_ascending)`.
///
/// With 1 that is "first is not after second", true for equal texts too (not a strict
/// order, so not a comparator for std::sort); with 0 it is "first is after second", a
/// strict descending order.
struct LINDQAR_API ComparatorAlphaString {
  /// A comparator with that flag.
  explicit ComparatorAlphaString(int ascending);
  /// A comparator with the source's flag.
  ComparatorAlphaString(const ComparatorAlphaString& source) = default;
  /// `!CompareAlphaStrings(first, second, m_ascending)`.
  bool operator()(const std::string& first, const std::string& second) const;
  /// Takes the source's flag.
  ComparatorAlphaString& operator=(const ComparatorAlphaString& source);

  /// The flag handed to CompareAlphaStrings.
  int m_ascending;
};
/// @}

// =======================================================================================
/// @name Version comparison
/// @{

/// Compares dotted versions field by field by numeric value (atoi: "10rc2" is 10, "rc2" is 0).
/// Not just -1/0/1: the difference of the first differing field ("7.9.2" against "7.9.10"
/// gives -8), else the difference of the field counts ("1" against "1.0.0" gives -2). Equal
/// strings give 0; an empty (or null) first version -1, an empty second 1.
LINDQAR_API int qevCompareVersions(const char* first, const char* second);
/// @}

// =======================================================================================
/// @name Container copy and compare
/// Strings, keys and values compare exactly (case-sensitive); pointers and object values by
/// address, so a copy shares the objects: nothing is cloned, nothing deleted. Mind the order
/// of the arguments: the copies take the source first, the replaces the destination first.
/// @code
///   lindqar::qevCopyListUnique(source, destination);   // a, b, a into {b} gives b, a
///   lindqar::qevReplaceMap(destination, source);       // destination now equals source
/// @endcode
/// @{

/// 1 when both lists hold equal elements in the same order, else 0.
LINDQAR_API int qevCompareLists(const CStringList& first, const CStringList& second);
/// @copydoc qevCompareLists(const CStringList&, const CStringList&)
LINDQAR_API int qevCompareLists(const CPtrList& first, const CPtrList& second);
/// 1 when both maps hold the same entries, whatever order they are walked in, else 0.
/// Key and value are compared joined, so the key "ab" with the value "c" equals the key "a"
/// with "bc".
LINDQAR_API int qevCompareMaps(const CMapStringToString& first, const CMapStringToString& second);
/// 1 when both maps give the same keys the same objects (by address, not content), else 0.
LINDQAR_API int qevCompareMaps(const CMapStringToOb& first, const CMapStringToOb& second);

/// Appends the source's elements, in order, to what the destination holds.
/// Copying a list onto itself appends its elements once (a, b becomes a, b, a, b).
LINDQAR_API void qevCopyList(const CStringList& source, CStringList& destination);
/// @copydoc qevCopyList(const CStringList&, CStringList&)
LINDQAR_API void qevCopyList(const CPtrList& source, CPtrList& destination);
/// Appends each source element the destination lacks, counting those appended on the way.
/// a, b, a into an empty list gives a, b.
LINDQAR_API void qevCopyListUnique(const CStringList& source, CStringList& destination);
/// @copydoc qevCopyListUnique(const CStringList&, CStringList&)
LINDQAR_API void qevCopyListUnique(const CPtrList& source, CPtrList& destination);
/// Empties the destination, then appends the source; always 1.
/// The destination is cleared first, so replacing a list by itself leaves it empty.
LINDQAR_API int qevReplaceList(CStringList& destination, const CStringList& source);
/// @copydoc qevReplaceList(CStringList&, const CStringList&)
LINDQAR_API int qevReplaceList(CPtrList& destination, const CPtrList& source);

/// Merges the source into the destination, the source's value winning for a shared key.
/// Entries only the destination has stay. Always 1. A map copied onto itself is unchanged.
LINDQAR_API int qevCopyMap(const CMapStringToOb& source, CMapStringToOb& destination);
/// @copydoc qevCopyMap(const CMapStringToOb&, CMapStringToOb&)
LINDQAR_API int qevCopyMap(const CMapStringToPtr& source, CMapStringToPtr& destination);
/// @copydoc qevCopyMap(const CMapStringToOb&, CMapStringToOb&)
LINDQAR_API int qevCopyMap(const CMapStringToString& source, CMapStringToString& destination);
/// Empties the destination, then copies the source into it; always 1.
/// Replacing a map by itself leaves it empty.
LINDQAR_API int qevReplaceMap(CMapStringToOb& destination, const CMapStringToOb& source);
/// @copydoc qevReplaceMap(CMapStringToOb&, const CMapStringToOb&)
LINDQAR_API int qevReplaceMap(CMapStringToString& destination, const CMapStringToString& source);
/// @}

// =======================================================================================
/// @name Wildcard matching, list look-up and case conversion
/// Patterns know `*` (any run, the empty one included) and `?` (any one character); every
/// other byte, "[" and the backslash included, matches itself, case-sensitively. The
/// pattern comes first. Matching never recurses and takes at most pattern length times text
/// length steps.
/// @{

/// 1 when `text` matches `pattern`: `qevStrMat("*.txt", "a.txt")` is 1.
/// "" matches only "", `*` anything. Null matches only null.
LINDQAR_API int qevStrMat(const char* pattern, const char* text);
/// 0 on a match, else 1 or -1.
/// Before the first `*` by the first mismatch, the bytes taken signed ("abc" against "abd"
/// gives -1, "ab" against "abc" -1, "abc" against "ab" 1); once a `*` is reached, 1. A null
/// pattern gives -1 and a null text 1 (0 when both are null).
LINDQAR_API int qevStrCmp(const char* pattern, const char* text);
/// The 0-based position of the first item equal to `text`, -1 when none or null.
/// A NON-ZERO flag ignores case (the opposite sense of qevSortStrings' flag).
LINDQAR_API int qevGetStringIndex(CStringList& list, const char* text, int ignoreCase);
/// The position of the first item that begins with `prefix`, -1 when none or when the
/// prefix is empty. Only mode 1 ignores case; every other mode is exact.
LINDQAR_API int qevFindStringIndex(CStringList& list, const CString& prefix, int mode);
/// A lower-case copy through the C library's tolower, byte by byte.
/// In the default locale only A-Z change.
LINDQAR_API std::string qevMakeStringLower(const std::string& text);
/// An upper-case copy through the C library's toupper, byte by byte.
/// In the default locale only a-z change.
LINDQAR_API std::string qevMakeStringUpper(const std::string& text);
/// @}

/// @}

}  // namespace lindqar

#endif  // LINDQAR_STRINGS_H
