// SPDX-License-Identifier: MIT
// lindqar checksum prints the library's own numbers: FileCrc32Win32 from 0 per file (or of
// stdin) and qevCheckSum of them all; --check reads such lines back as sha256sum -c does.
#include "tests/tool/tool_runner.h"

#include "tests/support/real_faults.h"

#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolChecksum = ToolTest;

unsigned long FileSum(const std::string& file) {
  CCrc32Dynamic engine;
  engine.Init();
  unsigned long crc = 0;
  EXPECT_EQ(engine.FileCrc32Win32(file.c_str(), crc), 0u) << file;
  return crc;
}

// A name as checksum lines show it: escaped behind a leading backslash when it holds a
// backslash or a line end, as sha256sum writes it (on Windows every path).
std::string Shown(const std::string& file) {
  if (file.find_first_of("\\\n\r") == std::string::npos) return file;
  std::string escaped = "\\";
  for (const char c : file) {
    escaped += c == '\\'   ? std::string("\\\\")
               : c == '\n' ? std::string("\\n")
               : c == '\r' ? std::string("\\r")
                           : std::string(1, c);
  }
  return escaped;
}

// The checksum line of a file.
std::string SumLine(const std::string& file) {
  const std::string shown = Shown(file);
  return shown[0] == '\\' ? "\\" + Hex(FileSum(file)) + "  " + shown.substr(1) : Hex(FileSum(file)) + "  " + file;
}

TEST_F(ToolChecksum, SameNumbersAsTheLibrary) {
  TempDir dir;
  const std::vector<std::string> files = {
      dir / "header.cns", dir / "comments.cns", dir / "plain.txt", dir / "empty.txt", dir / "big.bin"};
  WriteFile(files[0], "H\nabc");
  WriteFile(files[1], "H\n#c1\n#c2\nabc");
  WriteFile(files[2], "abc\n");
  WriteFile(files[3], "");
  std::string big;
  for (int i = 0; i < 20000; ++i) big += static_cast<char>(i * 7 % 251);
  WriteFile(files[4], big);

  std::vector<std::string> args = {"checksum", "--total"};
  args.insert(args.end(), files.begin(), files.end());
  const ProcessResult result = Run(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");  // no progress bar: stderr is no terminal

  CStringList list;
  std::vector<std::string> expected;
  nlohmann::json entries = nlohmann::json::array();
  for (const std::string& file : files) {
    expected.push_back(SumLine(file));
    entries.push_back({{"name", file}, {"crc32", Hex(FileSum(file))}, {"error", nullptr}});
    list.AddTail(CString(file.c_str()));
  }
  expected.push_back("# total " + Hex(qevCheckSum(list)));
  EXPECT_EQ(Lines(result.out), expected);
  EXPECT_EQ(Hex(FileSum(files[0])), "CA6598D0");  // "abc" after the header line
  // However many files are read at once, the lines come in argument order.
  for (const std::string jobs : {"1", "2", "64"}) {
    SCOPED_TRACE("-j " + jobs);
    std::vector<std::string> withJobs = args;
    withJobs.insert(withJobs.begin() + 1, {"-j", jobs});
    EXPECT_EQ(Lines(Run(withJobs).out), expected);
  }

  args.push_back("--json");
  EXPECT_EQ(JsonOf(Run(args).out),
            (nlohmann::json{{"version", 1}, {"files", entries}, {"total", Hex(qevCheckSum(list))}}));
}

// Large files are read in two halves at once and the two checksums joined: the value is
// the library's all the same, from 0 and continued (--total), whatever the halves' lengths
// and wherever their line feeds fall (the library's header rule must not touch the second).
TEST_F(ToolChecksum, LargeFilesGiveTheSameNumbersAsTheLibrary) {
  TempDir dir;
  const std::vector<std::string> files = {dir / "lines.cns", dir / "odd.bin"};
  std::string lines = "H\n#c\n";
  for (int i = 0; lines.size() < (std::size_t{17} << 20); ++i) lines += "line " + std::to_string(i) + "\n";
  WriteFile(files[0], lines);
  std::string odd((std::size_t{33} << 20) + 4097, '\0');
  for (std::size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<char>((i * 131 + i / 4093) % 256);
  WriteFile(files[1], odd);

  CStringList list;
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    expected.push_back(SumLine(file));
    list.AddTail(CString(file.c_str()));
  }
  expected.push_back("# total " + Hex(qevCheckSum(list)));
  for (const std::string jobs : {"1", "2"}) {
    SCOPED_TRACE("-j " + jobs);
    const ProcessResult result = Run({"checksum", "-j", jobs, "--total", files[0], files[1]});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Lines(result.out), expected);
  }
}

TEST_F(ToolChecksum, StandardInputWithoutFileOrAsDash) {
  const std::string input = "H\n#c\nabc";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"checksum"}, {"checksum", "-"}}) {
    SCOPED_TRACE(args.size());
    const ProcessResult result = Run(args, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "CA6598D0  -\n");
  }
  // Bytes pass unchanged, a carriage return and a Ctrl-Z too.
  const std::string binary = std::string("x\r\n\x1a") + "tail";
  TempDir dir;
  WriteFile(dir / "binary", binary);
  EXPECT_EQ(Run({"checksum", "-"}, binary).out, Hex(FileSum(dir / "binary")) + "  -\n");
}

TEST_F(ToolChecksum, UnreadableEntriesAreReportedAndTheRestGoesOn) {
  TempDir dir;
  const std::string good = dir / "good.cns";
  WriteFile(good, "H\nabc");
  const std::string missing = dir / "missing.cns";
  const ProcessResult result = Run({"checksum", "--total", missing, good, dir.path()});
  EXPECT_EQ(result.exitCode, 1);
  // The list checksum passes over what cannot be read.
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{SumLine(good), "# total CA6598D0"}));
  const std::vector<std::string> errors = Lines(result.err);
  ASSERT_EQ(errors.size(), 2u) << result.err;
  // The system's sentence after the name, as for every other failure.
  EXPECT_EQ(errors[0], "lindqar: " + missing + ": " + std::strerror(ENOENT));
  EXPECT_EQ(errors[1].rfind("lindqar: " + dir.path() + ": ", 0), 0u) << errors[1];
  if (!IsWindows()) {
    EXPECT_EQ(errors[1], "lindqar: " + dir.path() + ": " + std::strerror(EISDIR));
  }
}

// A failed read gives the system's reason, and no checksum of the part read before.
TEST_F(ToolChecksum, ReadFailureGivesTheReason) {
  const std::optional<std::string> unreadable = UnreadableFile();
  if (!unreadable) GTEST_SKIP() << "this system has no file whose reads fail";
  const ProcessResult result = Run({"checksum", *unreadable});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  const std::string prefix = "lindqar: " + *unreadable + ": ";
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  EXPECT_GT(Lines(result.err).at(0).size(), prefix.size()) << "no reason given";
}

TEST_F(ToolChecksum, CheckReadsItsOwnLinesBack) {
  TempDir dir;
  const std::string same = dir / "same.cns", changed = dir / "changed.cns", gone = dir / "gone.cns";
  // Escaped in the lines: a name with a line feed (POSIX; the library reads a backslash
  // as a separator there), and on Windows every path, whose separator is the backslash.
  const std::string odd = dir / "new\nline.cns";
  std::vector<std::string> files = {same, changed, gone};
  if (!IsWindows()) files.push_back(odd);
  for (const std::string& file : files) WriteFile(file, "H\n" + file);
  std::vector<std::string> args = {"checksum"};
  args.insert(args.end(), files.begin(), files.end());
  const ProcessResult listed = Run(args);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  std::string expectedLines;
  for (const std::string& file : files) expectedLines += SumLine(file) + "\n";
  EXPECT_EQ(listed.out, expectedLines);
  const std::string sums = dir / "sums.txt";
  WriteFile(sums, listed.out + "not a checksum line\n");

  // All as listed.
  ProcessResult result = Run({"checksum", "--check", sums});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> ok;
  for (const std::string& file : files) ok.push_back(Shown(file) + ": OK");
  EXPECT_EQ(Lines(result.out), ok);
  EXPECT_EQ(result.err, "lindqar: warning: 1 line is improperly formatted\n");

  WriteFile(changed, "H\nother");
  WriteFile(gone, "");
  std::filesystem::remove(gone);
  result = Run({"checksum", "-c", sums});
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> out = Lines(result.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], Shown(same) + ": OK");
  EXPECT_EQ(out[1], Shown(changed) + ": FAILED");
  EXPECT_EQ(out[2], Shown(gone) + ": FAILED open or read");
  const std::vector<std::string> err = Lines(result.err);
  ASSERT_EQ(err.size(), 4u) << result.err;
  EXPECT_EQ(err[0].rfind("lindqar: " + gone + ": ", 0), 0u) << err[0];
  EXPECT_EQ(err[1], "lindqar: warning: 1 line is improperly formatted");
  EXPECT_EQ(err[2], "lindqar: warning: 1 listed file could not be read");
  EXPECT_EQ(err[3], "lindqar: warning: 1 computed checksum did not match");

  // --quiet leaves out the OK lines, --status everything but the reason a file is
  // unreadable; the list may come on stdin.
  result = Run({"checksum", "--check", "--quiet", "-"}, ReadFile(sums).value_or(""));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Lines(result.out),
            (std::vector<std::string>{Shown(changed) + ": FAILED", Shown(gone) + ": FAILED open or read"}));
  result = Run({"checksum", "--check", "--status", sums});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;

  // A list without one checksum line fails by itself.
  WriteFile(sums, "nothing here\n");
  result = Run({"checksum", "--check", sums});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("lindqar: " + sums + ": no properly formatted checksum lines found"), std::string::npos)
      << result.err;
}

// The bar follows the bytes and says how much there is in all; whatever it drew is wiped
// to its last character, and no frame is wider than the line it is drawn on.
TEST_F(ToolChecksum, ProgressBarOnRequest) {
  TempDir dir;
  const std::string file = dir / (std::string(150, 'n') + ".bin");
  WriteFile(file, std::string(3 << 20, 'x'));
  const ProcessResult result = Run({"checksum", "--progress", file});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, SumLine(file) + "\n");
  std::vector<std::string> frames;
  for (std::size_t start = 0; start < result.err.size();) {
    const std::size_t end = result.err.find('\r', start + 1);
    frames.push_back(result.err.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end;
  }
  ASSERT_GE(frames.size(), 3u) << result.err;  // a frame, the wipe, the final return
  EXPECT_EQ(frames.back(), "\r");
  const std::string wipe = frames[frames.size() - 2];
  EXPECT_EQ(wipe.find_first_not_of(' ', 1), std::string::npos) << "a wipe is blanks only";
  for (std::size_t i = 0; i + 2 < frames.size(); ++i) {
    SCOPED_TRACE(frames[i]);
    EXPECT_EQ(frames[i].rfind("\r[", 0), 0u);
    EXPECT_NE(frames[i].find("of 3.0 MiB"), std::string::npos);
    EXPECT_LE(frames[i].size(), 80u);
    EXPECT_LE(frames[i].size(), wipe.size());
  }
}

}  // namespace
}  // namespace lindqar::test
