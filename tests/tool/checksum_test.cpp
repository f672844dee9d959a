// lindqar checksum prints the library's own numbers: FileCrc32Win32 from 0 per file and
// qevCheckSum of them all.
#include "tool/tool_runner.h"

#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lindqar::test {
namespace {

using ToolChecksum = ToolTest;

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", value & 0xFFFFFFFFul);
  return text;
}

TEST_F(ToolChecksum, SameNumbersAsTheLibrary) {
  TempDir dir;
  const std::vector<std::string> files = {dir / "header.cns", dir / "comments.cns", dir / "plain.txt",
                                          dir / "empty.txt", dir / "big.bin"};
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

  CCrc32Dynamic engine;
  engine.Init();
  CStringList list;
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    unsigned long crc = 0;
    ASSERT_EQ(engine.FileCrc32Win32(file.c_str(), crc), 0u);
    expected.push_back(Hex(crc) + "  " + file);
    list.AddTail(CString(file.c_str()));
  }
  expected.push_back(Hex(qevCheckSum(list)) + "  total");
  EXPECT_EQ(Lines(result.out), expected);
  EXPECT_EQ(Lines(result.out)[0], "CA6598D0  " + files[0]);  // "abc" after the header line
}

TEST_F(ToolChecksum, MissingFileOrDirectoryIsReportedAndTheRestGoesOn) {
  TempDir dir;
  const std::string good = dir / "good.cns";
  WriteFile(good, "H\nabc");
  const std::string missing = dir / "missing.cns";
  const ProcessResult result = Run({"checksum", "--total", missing, good, dir.path()});
  EXPECT_EQ(result.exitCode, 1);
  // The list checksum passes over what cannot be read.
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{"CA6598D0  " + good, "CA6598D0  total"}));
  const std::vector<std::string> errors = Lines(result.err);
  ASSERT_EQ(errors.size(), 2u) << result.err;
  EXPECT_EQ(errors[0].rfind("lindqar: " + missing + ": ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "lindqar: " + dir.path() + ": is a directory");
}

}  // namespace
}  // namespace lindqar::test
