// SPDX-License-Identifier: MIT
// The CRC-32 engine on texts and real files, its failures (entries that are no regular
// files among them), and copies sharing one table.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/process.h"
#include "tests/support/real_faults.h"
#include "tests/support/special_files.h"
#include "tests/support/word_size.h"

namespace {

using lindqar::CCrc32Dynamic;
using lindqar::test::TempDir;
using lindqar::test::WriteFile;

constexpr unsigned long kAbc = 0xCA6598D0ul;

// The engine's checksum of a text, from 0.
unsigned long StringSum(const std::string& text) {
  CCrc32Dynamic crc;
  crc.Init();
  unsigned long value = 0;
  EXPECT_EQ(crc.StringCrc32(text.c_str(), value), 0ul);
  return value;
}

// A file holding `content`, checksummed from `start`.
unsigned long FileSum(const TempDir& dir, const std::string& content, unsigned long start = 0) {
  const std::string path = dir / "f.cns";
  WriteFile(path, content);
  CCrc32Dynamic crc;
  crc.Init();
  unsigned long value = start;
  EXPECT_EQ(crc.FileCrc32Win32(path.c_str(), value), 0ul);
  return value;
}

// Exposes the engine's protected members.
struct EngineProbe : CCrc32Dynamic {
  using CCrc32Dynamic::CalcCrc32;
  using CCrc32Dynamic::GetFileSizeQW;
  using CCrc32Dynamic::m_table;
};

TEST(Crc32Engine, StringChecksumsStartFromZero) {
  struct Case {
    const char* text;
    unsigned long expected;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", kAbc},             // zlib's CRC-32 of "abc" is 0x352441C2: the register is never inverted
      {"abcdef", 0xFA4C984Cul},  // the body of the file H\nabcdef
  };
  CCrc32Dynamic crc;
  crc.Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned long value = 0x12345678ul;  // whatever it held before
    EXPECT_EQ(crc.StringCrc32(c.text, value), 0ul);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(Crc32Engine, ByteStepIsTheStandardTableStep) {
  EngineProbe crc;
  crc.Init();
  ASSERT_NE(crc.m_table, nullptr);
  EXPECT_EQ(crc.m_table[0], 0u);
  EXPECT_EQ(crc.m_table[1], 0x77073096u);
  EXPECT_EQ(crc.m_table[128], 0xEDB88320u);
  EXPECT_EQ(crc.m_table[255], 0x2D02EF8Du);
  unsigned long value = 0;
  for (unsigned char b : std::string("abc")) crc.CalcCrc32(b, value);
  EXPECT_EQ(value, kAbc);
  // Only the low 32 bits of the register take part (a long may be wider than the register).
  unsigned long wide = static_cast<unsigned long>(0xABCD000000000000ull);
  unsigned long plain = 0;
  crc.CalcCrc32('a', wide);
  crc.CalcCrc32('a', plain);
  EXPECT_EQ(wide, plain);
  // Without table the step does nothing.
  EngineProbe none;
  value = 5;
  none.CalcCrc32('a', value);
  EXPECT_EQ(value, 5ul);
}

TEST(Crc32Engine, HeaderRuleOfTheFirstBlock) {
  const std::string fill4094(4094, 'x');
  std::string comments = "H\n";
  while (comments.size() < 4096) comments += "#c\n";
  struct Case {
    const char* name;
    std::string content;
    std::string counted;  // the bytes that count
  };
  const std::vector<Case> cases = {
      {"first line skipped", "H\nabc", "abc"},
      {"comment lines skipped", "H\n#c1\n#c2\nabc", "abc"},
      {"first line skipped even when it is a comment", "#H\nabc", "abc"},
      {"carriage returns belong to their lines", "H\r\n#c\r\nabc", "abc"},
      {"no line feed", "abc", "abc"},
      {"empty line after the header counts", "H\n\nabc", "\nabc"},
      {"only line feed is the last byte", "abc\n", "abc\n"},
      {"no line after the comment", "H\n#c\n", "H\n#c\n"},
      {"a later header-like line is content", "H\nabc\n#x\nH\n", "abc\n#x\nH\n"},
      {"body begins at the last byte of the block", fill4094 + "\nyz", "yz"},
      {"line feed is the block's last byte", fill4094 + "x\nyz", fill4094 + "x\nyz"},
      {"header and comments fill the block", comments + "abc", comments + "abc"},
      {"header longer than the block", std::string(5000, 'H') + "\nabc", std::string(5000, 'H') + "\nabc"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileSum(dir, c.content), StringSum(c.counted));
  }
}

TEST(Crc32Engine, FileContinuesFromTheCallersValue) {
  TempDir dir;
  EXPECT_EQ(FileSum(dir, "H\nabc", StringSum("xyz")), StringSum("xyzabc"));
  // An empty file leaves the value as it was.
  EXPECT_EQ(FileSum(dir, "", 0xDEADBEEFul), 0xDEADBEEFul);
}

// A read that fails is reported as a failure (23), never as the checksum of the part that
// was read; the list checksum passes such a file over entirely.
TEST(Crc32Engine, FailedReadGives23AndTheListPassesTheFileOver) {
  const std::optional<std::string> unreadable = lindqar::test::UnreadableFile();
  if (!unreadable) GTEST_SKIP() << "this system has no file whose reads fail";
  CCrc32Dynamic crc;
  crc.Init();
  unsigned long value = 0x0BADF00Dul;
  EXPECT_EQ(crc.FileCrc32Win32(unreadable->c_str(), value), lindqar::kCrcDataError);
  EXPECT_EQ(value, 0x0BADF00Dul) << "nothing was read";

  TempDir dir;
  WriteFile(dir / "a.cns", "H\nabc");
  CStringList files;
  files.AddTail((dir / "a.cns").c_str());
  const unsigned long alone = lindqar::qevCheckSum(files);
  files.AddHead(unreadable->c_str());
  EXPECT_EQ(lindqar::qevCheckSum(files), alone);
}

TEST(Crc32Engine, FailedOpenGivesTheSystemsCodeAndLeavesTheValue) {
  TempDir dir;
  lindqar::test::MakeDir(dir / "sub");
  const std::string unreadable = dir / "unreadable.cns";
  WriteFile(unreadable, "H\nabc");
  std::filesystem::permissions(unreadable, std::filesystem::perms::all, std::filesystem::perm_options::remove);

  struct Case {
    const char* name;
    std::string path;
  };
  std::vector<Case> cases = {{"missing", dir / "missing.cns"}, {"directory", dir / "sub"}, {"empty name", ""}};
  // Windows has no unreadable-file bit, and privileged users read anything.
  if (!lindqar::test::IsWindows() && !lindqar::test::PermissionsIgnored()) cases.push_back({"unreadable", unreadable});

  CCrc32Dynamic crc;
  crc.Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned long value = 0x0BADF00Dul;
    const unsigned long result = crc.FileCrc32Win32(c.path.c_str(), value);
    EXPECT_NE(result, 0ul);
    EXPECT_NE(result, lindqar::kCrcDataError);
    EXPECT_EQ(value, 0x0BADF00Dul);
  }
  unsigned long value = 0;
  // ENOENT and ERROR_FILE_NOT_FOUND are both 2.
  EXPECT_EQ(crc.FileCrc32Win32((dir / "missing.cns").c_str(), value), 2ul);
}

// What the child of the special-file test found wrong, one bit each.
enum SpecialFileFault { kChecksummed = 1, kDataErrorCode = 2, kValueChanged = 4, kListTookIt = 8 };

TEST(Crc32Engine, OnlyRegularFilesAreRead) {
  TempDir dir;
  const lindqar::test::SpecialFiles special(dir.path());
  ASSERT_FALSE(special.entries().empty());
  WriteFile(dir / "a.cns", "H\nabc");
  for (const lindqar::test::SpecialFile& file : special.entries()) {
    SCOPED_TRACE(file.label);
    // A FIFO used to hold the open for ever, /dev/zero the read: a child with a deadline.
    const lindqar::test::ChildEnd end = lindqar::test::RunWithDeadline(
        [&] {
          CCrc32Dynamic crc;
          crc.Init();
          int faults = 0;
          unsigned long value = 0x0BADF00Dul;
          // Refused as a file that cannot be opened: the system's code, not the data error.
          const unsigned long result = crc.FileCrc32Win32(file.path.c_str(), value);
          if (result == 0) faults |= kChecksummed;
          if (result == lindqar::kCrcDataError) faults |= kDataErrorCode;
          if (value != 0x0BADF00Dul) faults |= kValueChanged;
          CStringList files;
          files.AddTail((dir / "a.cns").c_str());
          const unsigned long alone = lindqar::qevCheckSum(files);
          files.AddHead(file.path.c_str());
          if (lindqar::qevCheckSum(files) != alone) faults |= kListTookIt;
          return faults;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(end.started);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitCode, 0);
  }
}

TEST(Crc32Engine, WithoutTableEveryComputationGives23) {
  TempDir dir;
  const std::string missing = dir / "missing.cns";
  CCrc32Dynamic crc;
  unsigned long value = 7;
  EXPECT_EQ(crc.StringCrc32("abc", value), 23ul);
  EXPECT_EQ(value, 0ul);
  value = 7;
  // 23 rather than the missing file's code: nothing is opened.
  EXPECT_EQ(crc.FileCrc32Win32(missing.c_str(), value), 23ul);
  EXPECT_EQ(value, 7ul);

  crc.Init();
  crc.Init();  // a second Init replaces the table
  EXPECT_EQ(crc.StringCrc32("abc", value), 0ul);
  EXPECT_EQ(value, kAbc);
  crc.Free();
  crc.Free();  // harmless
  EXPECT_EQ(crc.StringCrc32("abc", value), 23ul);
  value = 7;
  EXPECT_EQ(crc.FileCrc32Win32(missing.c_str(), value), 23ul);
  crc.Init();
  EXPECT_EQ(crc.StringCrc32("abc", value), 0ul);
  EXPECT_EQ(value, kAbc);
}

// Each table must outlive every engine that uses it and be released once (the asan preset
// checks the releases).
TEST(Crc32Engine, CopiesShareTheTableSafely) {
  unsigned long value = 0;

  auto source = std::make_unique<EngineProbe>();
  source->Init();
  EngineProbe copy(*source);
  EXPECT_EQ(copy.m_table, source->m_table) << "a copy uses the same table";
  source->Free();
  source.reset();
  EXPECT_EQ(copy.StringCrc32("abc", value), 0ul) << "the copy outlives its source";
  EXPECT_EQ(value, kAbc);

  CCrc32Dynamic empty;
  CCrc32Dynamic copyOfEmpty(empty);
  EXPECT_EQ(copyOfEmpty.StringCrc32("abc", value), 23ul);

  CCrc32Dynamic assigned;
  assigned.Init();
  assigned = empty;
  EXPECT_EQ(assigned.StringCrc32("abc", value), 23ul) << "assigning an engine without table drops ours";
  assigned = copy;
  EXPECT_EQ(assigned.StringCrc32("abc", value), 0ul);
  const CCrc32Dynamic& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.StringCrc32("abc", value), 0ul) << "self-assignment keeps the table";

  EngineProbe other(copy);
  other.Init();
  EXPECT_NE(other.m_table, copy.m_table) << "Init gives an engine a table of its own";
  copy.Free();
  EXPECT_EQ(other.StringCrc32("abc", value), 0ul);
  EXPECT_EQ(assigned.StringCrc32("abc", value), 0ul) << "the old shared table lives on in `assigned`";
  EXPECT_EQ(value, kAbc);
  EXPECT_EQ(copy.StringCrc32("abc", value), 23ul);
}

TEST(Crc32Engine, CopiesDestroyedInOtherThreads) {
  CCrc32Dynamic source;
  source.Init();
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&source, &good] {
      for (int i = 0; i < 1000; ++i) {
        CCrc32Dynamic copy(source);
        unsigned long value = 0;
        if (copy.StringCrc32("abc", value) == 0 && value == kAbc) ++good;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 8000);
}

TEST(Crc32Engine, FileSizeOfAnOpenFile) {
  TempDir dir;
  const std::string path = dir / "sized.cns";
  WriteFile(path, std::string(5000, 'z'));
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  long long size = -1;
  EXPECT_TRUE(EngineProbe::GetFileSizeQW(reinterpret_cast<void*>(file.m_hFile), size));
  EXPECT_EQ(size, 5000);
  file.Close();

  size = -1;
  EXPECT_FALSE(EngineProbe::GetFileSizeQW(reinterpret_cast<void*>(CFile::hFileNull), size));
  EXPECT_EQ(size, 0);
}

// Past 4 GiB (a sparse file: nothing is written but its last byte) the size is whole in
// every build, the 32-bit one too, which could not hold such a file in memory.
TEST(Crc32Engine, FileSizePast4GiB) {
  TempDir dir;
  const std::string path = dir / "large.cns";
  constexpr long long kSize = (1ll << 32) + 5;
  WriteFile(path, "");
  std::error_code error;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(kSize), error);
  if (error) GTEST_SKIP() << "no 4 GiB file here: " << error.message();
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  long long size = -1;
  EXPECT_TRUE(EngineProbe::GetFileSizeQW(reinterpret_cast<void*>(file.m_hFile), size));
  EXPECT_EQ(size, kSize);
  if (!lindqar::test::AddressesHold64Bits()) {
    EXPECT_GT(static_cast<unsigned long long>(size), static_cast<unsigned long long>(SIZE_MAX));
  }
  file.Close();
}

TEST(Crc32Engine, ListChecksumJoinsTheBodiesAndPassesOverMissingFiles) {
  TempDir dir;
  const std::string a = dir / "a.cns";
  const std::string b = dir / "b.cns";
  const std::string missing = dir / "missing.cns";
  WriteFile(a, "H\nabc");
  WriteFile(b, "H\ndef");
  struct Case {
    const char* name;
    std::vector<std::string> files;
    unsigned long expected;
  };
  const Case cases[] = {
      {"two files", {a, b}, 0xFA4C984Cul},
      {"missing at the head", {missing, a, b}, 0xFA4C984Cul},
      {"missing in the middle", {a, missing, b}, 0xFA4C984Cul},
      {"missing at the tail", {a, b, missing}, 0xFA4C984Cul},
      {"order counts", {b, a}, StringSum("defabc")},
      {"only missing files", {missing, missing}, 0},
      {"empty list", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList list;
    for (const std::string& f : c.files) list.AddTail(f.c_str());
    EXPECT_EQ(lindqar::qevCheckSum(list), c.expected);
  }
  EXPECT_EQ(FileSum(dir, "H\nabcdef"), 0xFA4C984Cul);
}

// A file that changes while it is read is read up to its end as it then stands. While it
// grows, the value is the checksum of some prefix of what it came to hold. While it
// shrinks, only the end can be checked: a read that races a truncation may see zero bytes
// where the cut is being made (Linux hands them out), so the bytes are the system's.
TEST(Crc32Engine, FileChangingWhileReadStopsAtItsEnd) {
  const std::size_t kSize = 4 << 20;
  std::string content(kSize, '\0');
  for (std::size_t i = 0; i < kSize; ++i) content[i] = static_cast<char>('a' + i % 23);  // no line feed

  // Checksums of every prefix of `bytes`, byte by byte.
  const auto prefixSums = [](const std::string& bytes) {
    EngineProbe step;
    step.Init();
    std::vector<unsigned long> sums(bytes.size() + 1);
    unsigned long value = 0;
    sums[0] = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      step.CalcCrc32(static_cast<unsigned char>(bytes[i]), value);
      sums[i + 1] = value;
    }
    return sums;
  };
  const std::vector<unsigned long> sums = prefixSums(content);

  for (const bool grow : {true, false}) {
    SCOPED_TRACE(grow ? "grows" : "shrinks");
    TempDir dir;
    const std::string path = dir / "moving.cns";
    WriteFile(path, grow ? content.substr(0, kSize / 4) : content);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      if (grow) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        for (std::size_t at = kSize / 4; at < kSize && !stop; at += 4096) {
          out.write(content.data() + at, 4096);
          out.flush();
        }
      } else {
        std::error_code ec;
        for (std::size_t size = kSize; size > 0 && !stop; size -= 4096) std::filesystem::resize_file(path, size, ec);
      }
    });
    CCrc32Dynamic crc;
    crc.Init();
    unsigned long value = 0;
    const unsigned long result = crc.FileCrc32Win32(path.c_str(), value);
    stop = true;
    writer.join();
    EXPECT_EQ(result, 0ul);
    if (!grow) continue;
    bool isPrefix = false;
    for (unsigned long s : sums) isPrefix = isPrefix || s == value;
    EXPECT_TRUE(isPrefix) << "the value is not the checksum of a prefix of the file";
  }
}

}  // namespace
