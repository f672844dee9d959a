// SPDX-License-Identifier: MIT
// CString: comparison, search, parts, trims, replacement, case, formatting and the guards.
#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collapses a result to -1, 0 or 1, so the comparison tests pin the sign of Compare and not its
// size: Sign(-32) and Sign(-1) both give -1.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(CString, ValueSemantics) {
  CString a("abc");
  // The appends below go to the copy. The check on a shows that b's growth does not reach the
  // string it was copied from.
  CString b = a;
  b += "def";
  b += 'g';
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "abcdefg");
  EXPECT_EQ(b.GetLength(), 7);

  // The null is held in a typed variable so that construction and assignment both pick the
  // overload taking const char*.
  const char* none = nullptr;
  CString fromNull(none);
  EXPECT_TRUE(fromNull.IsEmpty());
  fromNull = "x";
  fromNull = none;  // assigning null empties
  EXPECT_TRUE(fromNull.IsEmpty());

  CString repeated('z', 3);
  EXPECT_STREQ(repeated, "zzz");
  // The chain runs left to right and mixes a char, a literal and another CString. The two lines
  // after it cover the forms where the CString stands on the right.
  EXPECT_STREQ(CString("ab") + 'c' + "d" + CString("e"), "abcde");
  EXPECT_STREQ('x' + CString("y"), "xy");
  EXPECT_STREQ("x" + CString("y"), "xy");

  b.Empty();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.GetLength(), 0);

  CString self("loop");
  // The source pointer is the string's own text, so an assignment that emptied its storage before
  // copying would lose "loop".
  self = self.GetString();  // assigning its own text keeps it
  EXPECT_STREQ(self, "loop");
}

TEST(CString, CompareTakesBytesUnsignedAndFoldsOnlyAscii) {
  struct Case {
    const char* a;
    const char* b;
    // Both expected results are signs, matched against Sign() of what the call returns.
    int compare;
    int compareNoCase;
  };
  // The last two rows fix the direction of folding. Against "A", the plain comparison has 0x5B
  // above 0x41 and gives 1, while the folded one compares 0x5B with 'a' (0x61) and gives -1.
  // Folding to upper case instead would turn both folded results to 1.
  const std::vector<Case> cases = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"abd", "abc", 1, 1},
      {"ab", "abc", -1, -1},  // a prefix is less
      {"abc", "ab", 1, 1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"ABC", "abc", -1, 0},  // 'A' (0x41) < 'a' (0x61)
      {"a_", "A_", 1, 0},
      {"\xE9", "e", 1, 1},  // 0xE9 is above every ASCII byte when taken unsigned
      {"\x80", "\x7F", 1, 1},
      {"\xC9", "\xE9", -1, -1},  // no folding outside A-Z
      {"[", "a", -1, -1},        // '[' (0x5B) < 'a'; folding compares lower case
      {"[", "A", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.a + "\" vs \"" + c.b + "\"");
    EXPECT_EQ(Sign(CString(c.a).Compare(c.b)), c.compare);
    EXPECT_EQ(Sign(CString(c.a).CompareNoCase(c.b)), c.compareNoCase);
    // The operators must agree with Compare: == holds exactly when it gives 0, and < exactly when
    // it is negative. Case therefore counts for both of them.
    EXPECT_EQ(CString(c.a) == c.b, c.compare == 0);
    EXPECT_EQ(CString(c.a) < CString(c.b), c.compare < 0);
  }
  const char* none = nullptr;
  EXPECT_EQ(CString("").Compare(none), 0);  // null reads as empty
}

TEST(CString, FindGivesTheIndexOrMinusOne) {
  // Positions used below: a is 0, the semicolons are 1 and 3, b is 2 and c is 4.
  const CString s("a;b;c");
  struct Case {
    const char* name;
    int got;
    int want;
  };
  // The searches run while this table is built, and the loop only compares results. The start
  // index is inclusive: from 3 the semicolon at 3 is found, from 4 there is none left.
  // FindOneOf("cb") gives 2 because b comes first in the text, whatever the order of the set.
  const std::vector<Case> cases = {
      {"char from 0", s.Find(';'), 1},
      {"char from 2", s.Find(';', 2), 3},
      {"char from the hit", s.Find(';', 3), 3},
      {"char past the last hit", s.Find(';', 4), -1},
      {"char from past the end", s.Find(';', 99), -1},
      {"char from a negative index", s.Find('a', -5), 0},
      {"absent char", s.Find('x'), -1},
      {"text", s.Find("b;c"), 2},
      {"text from an index", s.Find(";", 2), 3},
      {"absent text", s.Find("c;"), -1},
      {"text from past the end", s.Find("a", 99), -1},
      {"null text", s.Find(static_cast<const char*>(nullptr)), -1},
      {"last char", s.ReverseFind(';'), 3},
      {"last absent char", s.ReverseFind('x'), -1},
      {"in empty text", CString().Find('a'), -1},
      {"one of a set", s.FindOneOf("cb"), 2},
      {"none of a set", s.FindOneOf("xyz"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(CString, PartsAreClippedToTheText) {
  const CString s("abcdef");
  struct Case {
    const char* name;
    CString got;
    const char* want;
  };
  // A negative start is moved to 0 and the count is kept, so Mid(-2, 3) gives "abc" and not the
  // single character that counting from -2 would leave. A count that is too large stops at the
  // end: Mid(4, 99) has two characters to give. Negative counts give empty text.
  const std::vector<Case> cases = {
      {"Left(2)", s.Left(2), "ab"},
      {"Left(99)", s.Left(99), "abcdef"},
      {"Left(-1)", s.Left(-1), ""},
      {"Right(2)", s.Right(2), "ef"},
      {"Right(99)", s.Right(99), "abcdef"},
      {"Right(-3)", s.Right(-3), ""},
      {"Mid(2)", s.Mid(2), "cdef"},
      {"Mid(-1)", s.Mid(-1), "abcdef"},
      {"Mid(6)", s.Mid(6), ""},
      {"Mid(99)", s.Mid(99), ""},
      {"Mid(1, 2)", s.Mid(1, 2), "bc"},
      {"Mid(4, 99)", s.Mid(4, 99), "ef"},
      {"Mid(-2, 3)", s.Mid(-2, 3), "abc"},
      {"Mid(2, -1)", s.Mid(2, -1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.got, c.want);
  }
}

TEST(CString, TrimsTakeTheWholeRun) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each takes its
    // string by value, so the trim edits a copy.
    CString (*trim)(CString);
    const char* text;
    const char* want;
  };
  // A set is matched character by character, not as a word: trimming "ab" from the left of
  // "abbacab" takes a, b, b, a and stops at c, leaving "cab". Characters inside the text stay, as
  // the x in "axb" does. An empty set trims nothing and does not fall back to white space.
  const std::vector<Case> cases = {
      {"Trim white space", [](CString s) { return s.Trim(); }, " \t\n\v\f\rab c\r\n \t", "ab c"},
      {"TrimLeft white space", [](CString s) { return s.TrimLeft(); }, "  ab  ", "ab  "},
      {"TrimRight white space", [](CString s) { return s.TrimRight(); }, "  ab  ", "  ab"},
      {"Trim all white", [](CString s) { return s.Trim(); }, " \t ", ""},
      {"Trim a char", [](CString s) { return s.Trim('x'); }, "xxaxbxx", "axb"},
      {"TrimLeft a char", [](CString s) { return s.TrimLeft('\\'); }, "\\\\a\\", "a\\"},
      {"TrimRight a char", [](CString s) { return s.TrimRight('\\'); }, "\\a\\\\\\", "\\a"},
      {"Trim a char, nothing to do", [](CString s) { return s.Trim('x'); }, "abc", "abc"},
      {"Trim a set", [](CString s) { return s.Trim("/\\"); }, "\\/a/b\\/", "a/b"},
      {"TrimLeft a set", [](CString s) { return s.TrimLeft("ab"); }, "abbacab", "cab"},
      {"TrimRight a set", [](CString s) { return s.TrimRight("ab"); }, "abbacab", "abbac"},
      {"Trim a set, all of it", [](CString s) { return s.Trim("ab"); }, "abab", ""},
      {"Trim an empty set", [](CString s) { return s.Trim(""); }, " a ", " a "},
      {"Trim the empty text", [](CString s) { return s.Trim(); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.trim(CString(c.text)), c.want);
  }
}

TEST(CString, ReplaceChangesEveryOccurrence) {
  CString s("a\\b\\\\c");
  // The text holds three backslashes, one alone and two side by side. Each is replaced by itself,
  // so the count is 3 and the pair becomes "//".
  EXPECT_EQ(s.Replace('\\', '/'), 3);
  EXPECT_STREQ(s, "a/b//c");
  EXPECT_EQ(s.Replace('x', 'y'), 0);
  EXPECT_STREQ(s, "a/b//c");

  struct Case {
    const char* text;
    const char* from;
    const char* to;
    int count;
    const char* want;
  };
  // In "aaaa" the matches are at 0 and 2, which gives two replacements and "aa". The row turning
  // "." into ".." shows why the search must go on after the inserted text: scanning it again would
  // find a new dot each time and not end.
  const std::vector<Case> cases = {
      {"aXbXc", "X", "--", 2, "a--b--c"},
      {"aaaa", "aa", "a", 2, "aa"},  // not re-scanned: replaced text is not matched again
      {"abab", "ab", "", 2, ""},
      {"abc", "x", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},  // an empty old text replaces nothing
      {"a.b", ".", "..", 1, "a..b"},
      {"", "a", "b", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + ": " + c.from + " -> " + c.to);
    CString t(c.text);
    EXPECT_EQ(t.Replace(c.from, c.to), c.count);
    EXPECT_STREQ(t, c.want);
  }
}

TEST(CString, CaseChangesOnlyAsciiLetters) {
  // The punctuation sits right next to the letter ranges: '@' (0x40) and '[' (0x5B) around A-Z,
  // '`' (0x60) and '{' (0x7B) around a-z. A range check that is off by one would change one of
  // them.
  CString s("aZ09_\xE9\xC9[`{@");
  s.MakeUpper();
  EXPECT_STREQ(s, "AZ09_\xE9\xC9[`{@");
  s.MakeLower();
  EXPECT_STREQ(s, "az09_\xE9\xC9[`{@");
}

TEST(CString, FormatReplacesTheText) {
  CString s("old text");
  // Covers text, zero padding (7 becomes 007), a character, rounding to two places and hexadecimal
  // (255 becomes ff). The old text must be gone afterwards.
  s.Format("%s-%03d-%c-%.2f-%x", "id", 7, 'q', 1.5, 255u);
  EXPECT_STREQ(s, "id-007-q-1.50-ff");
  // An empty result is a valid one and must replace the previous text, not leave it standing.
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  const std::string longText(5000, 'w');
  s.Format("<%s>", longText.c_str());
  // The 5000 letters plus the two angle brackets.
  EXPECT_EQ(s.GetLength(), 5002);
  s.AppendFormat("%d", 12);
  EXPECT_STREQ(s.Right(4), "w>12");
}

// Results are formatted into a buffer of 512 bytes first and again when they do not fit:
// lengths on both sides of that size, and arguments that point into the string itself,
// which must be read before the string changes.
TEST(CString, FormatOfEveryLengthAndOfTheStringItself) {
  // With the terminator, 511 characters fill 512 bytes exactly and 512 characters no longer fit.
  // The formats that add two characters move that edge: at 510 they produce 512.
  for (std::size_t length : {0u, 1u, 510u, 511u, 512u, 513u, 4096u}) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string text(length, 'k');
    // Starting from other text makes any leftover of it show up in the comparison.
    CString s("before");
    s.Format("%s", text.c_str());
    EXPECT_EQ(std::string(s), text);
    // Only the appended part is formatted, while the text already held must survive. For length 1
    // the string goes from "k" to "kk|5".
    s.AppendFormat("%s|%d", text.c_str(), 5);
    EXPECT_EQ(std::string(s), text + text + "|5");

    CString self(text.c_str());
    // The cast hands the variadic call a plain pointer, and that pointer leads into the string
    // about to be overwritten.
    self.Format("[%s]", static_cast<const char*>(self));
    EXPECT_EQ(std::string(self), "[" + text + "]");
    // The string is both the target and the argument: with length 1, "[k]" becomes "[k][k]".
    self.AppendFormat("%s", static_cast<const char*>(self));
    EXPECT_EQ(std::string(self), "[" + text + "][" + text + "]");
  }
}

TEST(CString, CharacterAccessInsideTheTextAndGuardsOutside) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[2], 'c');
  s.SetAt(1, 'X');
  EXPECT_STREQ(s, "aXc");
  // Valid indexes are 0 to 2. Index 3 equals the length, so the place just behind the text is
  // refused like the far ones.
  for (int index : {-1, 3, 100}) {
    SCOPED_TRACE(index);
    try {
      s.GetAt(index);
      // Reached only when the call returns normally, so a missing exception fails the test.
      ADD_FAILURE() << "GetAt did not throw";
    } catch (CInvalidArgException* e) {
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
      // The exception is caught by pointer, so the handler has to release it with Delete.
      e->Delete();
    }
    try {
      s.SetAt(index, 'y');
      ADD_FAILURE() << "SetAt did not throw";
    } catch (CException* e) {
      // Caught through the base class here, so the exact kind has to come from the run-time class.
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
      e->Delete();
    }
  }
  // The refused SetAt calls must not have changed the text.
  EXPECT_STREQ(s, "aXc");
}

TEST(CString, EditingHelpers) {
  CString s("abc");
  // Insert and Delete return the new length: "a-bc" has 4 characters, and the two appended marks
  // make 6.
  EXPECT_EQ(s.Insert(1, '-'), 4);
  EXPECT_EQ(s.Insert(99, "!!"), 6);  // past the end appends
  EXPECT_STREQ(s, "a-bc!!");
  EXPECT_EQ(s.Delete(1), 5);
  // Starting at 3, only the two exclamation marks are left, so the count of 99 is clipped and 3
  // characters remain.
  EXPECT_EQ(s.Delete(3, 99), 3);
  EXPECT_STREQ(s, "abc");
  // Remove returns how many characters it took out, unlike Insert and Delete.
  EXPECT_EQ(s.Remove('b'), 1);
  EXPECT_STREQ(s, "ac");
  EXPECT_STREQ(s.MakeReverse(), "ca");

  // The text is written straight into the buffer, so the string cannot know its new length until
  // ReleaseBuffer. Called without a length, that finds the terminator, which is why buffer[3] has
  // to be set.
  char* buffer = s.GetBuffer(10);
  buffer[0] = 'x';
  buffer[1] = 'y';
  buffer[2] = 'z';
  buffer[3] = '\0';
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "xyz");
  EXPECT_EQ(s.GetLength(), 3);
  s.GetBufferSetLength(2);
  // The length is passed in here, so it does not depend on a terminator; the first two characters
  // of "xyz" remain.
  s.ReleaseBuffer(2);
  EXPECT_STREQ(s, "xy");
}

}  // namespace
