// lindqar70: string utilities — delimited lists, and (in their own sections) hierarchical
// names, lexical checks, ordering, versions, containers and matching.
//
//   CStringList items;
//   lindqar::qevBreakString("a;;b;", ';', items);   // appends "a", "b", ""
//
// Texts are 8-bit; characters compare byte for byte, with no case folding or locale.
// Pass '\0' (not a bare 0) as a zero delimiter: 0 would also convert to a list pointer.
#ifndef LINDQAR_STRINGS_H
#define LINDQAR_STRINGS_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

namespace lindqar {

// =======================================================================================
// Delimited strings and lists
// =======================================================================================
// A delimited string holds items separated by one delimiter character. A non-zero quote
// character toggles a quoted state in which the delimiter is ordinary text; the quotes
// themselves are dropped and need not be balanced. Items are never trimmed, and no item
// is ever cut, whatever its length. Splitting appends to the output; it never clears it.

// qevBreakString("a;;b", ';', list) appends "a", "b": a run of delimiters is one cut, but
// ";a" gives "", "a" and "a;" gives "a", "". A null or empty text appends nothing. The
// quote test comes first, so a quote equal to the delimiter means nothing is split.
LINDQAR_API void qevBreakString(const char* text, char delimiter, CStringList& out, char quote = '\0');
// As above into an array, except that an empty text appends one empty item.
LINDQAR_API void qevBreakString(const char* text, char delimiter, CStringArray& out, char quote = '\0');
// Splits at any of a set of one-character delimiters: empty items are dropped except the
// last (";a,,b;" with ";" and "," gives "a", "b", ""). Appends nothing when the set is
// null or any element is not exactly one character long.
LINDQAR_API void qevBreakString(const char* text, const CStringList* delimiters, CStringList& out,
                                char quote = '\0');

// Every delimiter cuts, runs included: "a;;b" gives "a", "", "b". No quotes. A null text
// appends nothing; an empty text appends one empty item to a list and nothing to an array.
LINDQAR_API void qevBreakString2(const char* text, char delimiter, CStringArray& out);
LINDQAR_API void qevBreakString2(const char* text, char delimiter, CStringList& out);

// Joins the non-empty items with the delimiter into `out` (replaced). With a non-zero quote
// each item is wrapped in it, unless the item already begins with it: "b", "c" with ';'
// and '\'' gives "'b';'c'". The delimiter inside an item is not escaped.
LINDQAR_API void qevMakeString(const CStringArray& items, char delimiter, CString& out, char quote = '\0');
LINDQAR_API void qevMakeString(const CStringList& items, char delimiter, CString& out, char quote = '\0');

// Removes the first item equal to `item`, rebuilding the string: every empty item goes too
// (removing "b" from ";a;;b;c;" gives "a;c"). An absent item leaves the string untouched.
LINDQAR_API void qevRemoveString(CString& delimited, char delimiter, const char* item);
// Appends `item` (after a delimiter unless the string is empty); null or empty does nothing.
LINDQAR_API void qevAppendString(CString& delimited, char delimiter, const char* item);
// Appends `item` unless qevIsStringInList finds it: "b" is not added to "ab".
LINDQAR_API void qevAddStringUnique(CString& delimited, char delimiter, const char* item);
// 1 when item+delimiter occurs in delimited+delimiter, a plain text search: "b" is found
// in "ab;c", and "a;b" in "x;a;b". 0 for a null or empty item.
LINDQAR_API int qevIsStringInList(const CString& delimited, char delimiter, const char* item);

// Splits every "key;value" entry into key and value ("key;" gives "key", "") into `out`,
// which is cleared first; an empty entry gives nothing.
LINDQAR_API void qevConvertListFromPref(const CStringList& prefs, CStringList& out, char delimiter);
// Joins entries two by two into "key;value" (an empty value leaves "key;") into `out`,
// cleared first. An odd count keeps the pairs made and throws CInvalidArgException*.
LINDQAR_API void qevConvertListToPref(const CStringList& flat, CStringList& out, char delimiter);

}  // namespace lindqar

#endif  // LINDQAR_STRINGS_H
