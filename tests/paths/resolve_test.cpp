// SPDX-License-Identifier: MIT
// Variable references in paths expanded from real environment variables, self-reference bounded.
#include <lindqar/paths.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "tests/paths/reference_paths.h"
#include "tests/support/fixtures.h"

namespace {

using lindqar::test::RefResolvePath2;
using lindqar::test::ScopedEnv;

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

struct ResolveCase {
  const char* name;
  const char* input;
  std::string expected;
};

// ROOT = D:\tools, EMPTY set to "" (which reads as unset), UNSET not set.
class Resolve : public ::testing::Test {
 protected:
  ScopedEnv root_{"ROOT", std::string("D:\\tools")};
  ScopedEnv empty_{"EMPTY", std::string()};
  ScopedEnv unset_{"UNSET", std::nullopt};
};

TEST_F(Resolve, ResolvePathExpandsOnlyALeadingDollarReference) {
  const ResolveCase cases[] = {
      {"leading reference", "$ROOT\\bin", "D:\\tools\\bin"},
      {"slashes are converted first", "$ROOT/bin", "D:\\tools\\bin"},
      {"trailing white space goes", "$ROOT\\bin  \t\r\n", "D:\\tools\\bin"},
      {"no backslash after the name", "$ROOT", "$ROOT"},
      {"not at the first character", "x\\$ROOT\\bin", "x\\$ROOT\\bin"},
      {"a leading blank stays and hides the reference", " $ROOT\\bin", " $ROOT\\bin"},
      {"empty variable", "$EMPTY\\bin", "$EMPTY\\bin"},
      {"unset variable", "$UNSET\\bin", "$UNSET\\bin"},
      {"empty name", "$\\bin", "$\\bin"},
      {"the other forms are not known", "%ROOT%\\bin", "%ROOT%\\bin"},
      {"only the first reference", "$ROOT\\$ROOT\\x", "D:\\tools\\$ROOT\\x"},
      {"separators are otherwise kept", "$ROOT\\\\a//b/", "D:\\tools\\\\a\\\\b\\"},
      {"no reference", "C:/plain/", "C:\\plain\\"},
      {"empty", "", ""},
      {"blanks only", "   ", ""},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lindqar::qevResolvePath(c.input).str(), c.expected);
  }
  EXPECT_EQ(lindqar::qevResolvePath(nullptr).str(), "");
}

TEST_F(Resolve, ResolvePath2ExpandsBraceThenDollarThenPercentReferences) {
  ScopedEnv p("P", std::string("pv"));
  ScopedEnv slashed("SLASHED", std::string("D:/x"));
  ScopedEnv nested("NESTED", std::string("a%P%b"));
  ScopedEnv braced("BRACED", std::string("x{$P}"));
  ScopedEnv leading("LEADING", std::string("{$P}"));
  ScopedEnv later("LATER", std::string("%P%"));
  const ResolveCase cases[] = {
      {"brace", "{$ROOT}\\bin", "D:\\tools\\bin"},
      {"dollar anywhere", "C:\\x\\$ROOT\\bin", "C:\\x\\D:\\tools\\bin"},
      {"percent", "%ROOT%\\bin", "D:\\tools\\bin"},
      {"brace twice", "{$ROOT}{$ROOT}", "D:\\toolsD:\\tools"},
      {"all three forms", "{$P}\\$P\\%P%", "pv\\pv\\pv"},
      {"slashes in a value stay", "%SLASHED%/y", "D:/x\\y"},
      {"trailing white space goes, leading stays", " %ROOT%\\bin \t", " D:\\tools\\bin"},
      // Unclosed and empty references stay as written.
      {"brace without $", "{ROOT}\\bin", "{ROOT}\\bin"},
      {"unclosed brace", "{$ROOT", "{$ROOT"},
      {"unclosed percent", "%ROOT", "%ROOT"},
      {"dollar at the end", "C:\\$ROOT", "C:\\$ROOT"},
      {"empty brace", "{$}\\x", "{$}\\x"},
      {"empty percent", "%%\\x", "%%\\x"},
      {"empty variable", "%EMPTY%\\x", "%EMPTY%\\x"},
      {"administrative share", "\\\\server\\c$\\dir", "\\\\server\\c$\\dir"},
      // An unset brace reference is then tried as a dollar one up to the next backslash.
      {"unset brace", "{$UNSET}\\dir", "{$UNSET}\\dir"},
      // The closing "%" of an unset pair opens the next attempt.
      {"unset percent pair", "%UNSET%P%", "%UNSETpv"},
      // Inserted values are rescanned from their second character by the same pass ...
      {"nested percent", "%NESTED%", "apvb"},
      {"nested brace", "{$BRACED}", "xpv"},
      // ... so a reference that starts a value is left alone by that pass,
      {"reference at the start of a value", "{$LEADING}", "{$P}"},
      // while a later pass still sees it.
      {"percent inside a brace value", "{$LATER}", "pv"},
      {"empty", "", ""},
      {"blanks only", " \t ", ""},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lindqar::qevResolvePath2(c.input).str(), c.expected);
  }
  EXPECT_EQ(lindqar::qevResolvePath2(nullptr).str(), "");
}

TEST_F(Resolve, SelfReferringValuesStopAtTheBound) {
  // Each pass makes at most 256 replacements: the reference is left once they are used up.
  ScopedEnv self("SELF", std::string("x%SELF%"));
  EXPECT_EQ(lindqar::qevResolvePath2("%SELF%").str(), std::string(256, 'x') + "%SELF%");
  ScopedEnv dollar("SELFD", std::string("y$SELFD\\"));
  EXPECT_EQ(lindqar::qevResolvePath2("$SELFD\\").str(), std::string(256, 'y') + "$SELFD\\" + std::string(256, '\\'));

  // Through another variable, and growing twice per step: the text never passes 32767
  // characters.
  ScopedEnv ping("PING", std::string("a{$PONG}{$PONG}"));
  ScopedEnv pong("PONG", std::string("b{$PING}{$PING}"));
  const std::string grown = lindqar::qevResolvePath2("{$PING}").str();
  EXPECT_LE(grown.size(), 32767u);
  EXPECT_EQ(grown.substr(0, 4), "abab");

  ScopedEnv wide("WIDE", std::string(10000, 'w') + "%WIDE%");
  const std::string wider = lindqar::qevResolvePath2("%WIDE%").str();
  EXPECT_EQ(wider, std::string(30000, 'w') + "%WIDE%");
}

// Long and crafted texts give what the first form of the passes gave (each reference
// searched to the end of the text, each name copied: quadratic, so the texts stay at a few
// ten thousand characters here).
TEST_F(Resolve, LongTextsResolveAsTheQuadraticFormDid) {
  ScopedEnv dollars("LQ_DOLLARS", std::string(4000, '$'));
  ScopedEnv one("LQ_X", std::string("x"));
  ScopedEnv grows("LQ_GROW", std::string(20000, 'g'));
  ScopedEnv spans("LQ_SPAN", std::string("v%LQ_"));  // a reference begun in a value, ended after it
  ScopedEnv self("LQ_SELF", std::string(10000, 'w') + "%LQ_SELF%");
  ScopedEnv equals("LQ_EQ", std::string("v=w"));  // "LQ_EQ=v" is a name some systems find
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"dollars before one backslash", std::string(40000, '$') + "\\"},
      {"brace openings before one close", Repeat("{$", 20000) + "}"},
      {"a value of dollars, eight times", Repeat("{$LQ_DOLLARS}", 8) + "\\"},
      {"percent signs only", std::string(40000, '%')},
      {"more replacements than a pass makes", Repeat("%LQ_X%", 20000)},
      {"dollar references past the bound", Repeat("$LQ_X\\", 10000)},
      {"openings without a name", Repeat("{$}%%$\\", 5000)},
      {"values that grow past the room before them", Repeat("%LQ_GROW%", 4) + std::string(30000, 'r')},
      {"a reference across a value's end", Repeat("%LQ_SPAN%X%", 3000)},
      {"a self-referring value", "%LQ_SELF%" + std::string(20000, '$') + "\\"},
      {"a name holding an equals sign", "{$LQ_EQ=v}\\$LQ_EQ=v\\%LQ_EQ=v%"},
      {"unset names of every length", Repeat("$LQ_UNSET", 3000) + "\\" + Repeat("%LQ_UNSET", 3000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lindqar::qevResolvePath2(c.input.c_str()).str(), RefResolvePath2(c.input.c_str()));
  }
}

// Random texts of the characters that matter, with short variable names that refer to
// each other, against the first form.
TEST_F(Resolve, RandomTextsResolveAsTheQuadraticFormDid) {
  ScopedEnv a("A", std::string("a"));
  ScopedEnv b("B", std::string("%A%{$C}"));
  ScopedEnv c("C", std::string("$B\\c"));
  ScopedEnv ab("AB", std::string("{$AB}%"));
  ScopedEnv long_("L", std::string(3000, 'l') + "$A\\");
  const char alphabet[] = "{$}%\\/ ABCL";
  std::mt19937 random(13);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t length = random() % (round < 2900 ? 40 : 4000);
    std::string input;
    for (std::size_t i = 0; i < length; ++i) input += alphabet[random() % (sizeof alphabet - 1)];
    SCOPED_TRACE(input);
    ASSERT_EQ(lindqar::qevResolvePath2(input.c_str()).str(), RefResolvePath2(input.c_str()));
  }
}

// The texts of the report, at their full size: nothing in them names a variable, and
// they come back as written.
TEST_F(Resolve, MegabyteTextsOfOpeningsComeBackUnchanged) {
  const std::string dollars = std::string(1 << 20, '$') + "\\";
  EXPECT_EQ(lindqar::qevResolvePath2(dollars.c_str()).str(), dollars);
  const std::string braces = Repeat("{$", 1 << 19) + "}";
  EXPECT_EQ(lindqar::qevResolvePath2(braces.c_str()).str(), braces);
}

}  // namespace
